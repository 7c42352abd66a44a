/*
 * Runs animation clips frame by frame and reads the result from the local x position of the
 * animated object. Most clips move x linearly, so the position tells how far a clip has got. Clip
 * events go to a recording component on the same object. The fixture turns automatic play off, so
 * a test starts its clips itself. Values in the middle of a clip get a tolerance for the frame
 * step, while end poses are compared closely.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Clip events find their receiver by the registered message name, so both methods have to be
// registered in the constructor.
class EventSink : public Behaviour {
public:
    std::vector<std::string> calls;
    EventSink() {
        RegisterMessage("Hit", &EventSink::Hit);
        RegisterMessage("Named", &EventSink::Named);
    }
    // The game time is noted in rounded tenths of a second, so an event at 0.5 s gives "Hit@5"
    // even if the frame is slightly off.
    void Hit() { calls.push_back("Hit@" + std::to_string(static_cast<int>(std::lround(Time::time() * 10)))); }
    void Named(std::string s) { calls.push_back(s); }
};

std::shared_ptr<AnimationClip> MoveX(const std::string& name, float from, float to, float length) {
    auto c = std::make_shared<AnimationClip>();
    c->SetName(name);
    // The empty path means the animated object itself. From 0 to 10 over 2 seconds, x is 5 after
    // one second.
    c->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, from, length, to));
    return c;
}

class AnimLegacyTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        go = GameObject::Create("Animated");
        anim = go->AddComponent<Animation>();
        // Set before the first frame runs, so that no clip starts by itself.
        anim->playAutomatically = false;
        sink = go->AddComponent<EventSink>();
    }
    float X() const { return go->transform()->localPosition().x; }
    GameObject* go = nullptr;
    Animation* anim = nullptr;
    EventSink* sink = nullptr;
};

TEST_F(AnimLegacyTest, PlaysAClipAndStopsAtItsEnd) {
    anim->AddClip(MoveX("slide", 0, 10, 1), "slide");
    EXPECT_FLOAT_EQ((*anim)["slide"]->length(), 1.0f);
    anim->Play("slide");
    RunGameSeconds(0.5);
    EXPECT_NEAR(X(), 5.0f, 0.2f);
    EXPECT_TRUE(anim->IsPlaying("slide"));
    RunGameSeconds(0.6);
    EXPECT_FLOAT_EQ(X(), 10.0f);       // the end pose stays
    EXPECT_FALSE(anim->isPlaying());
    // Finishing puts the state's time back to 0 but does not move the object back.
    EXPECT_FLOAT_EQ((*anim)["slide"]->time(), 0.0f);
}

TEST_F(AnimLegacyTest, NegativeSpeedPlaysBackwardsFromTheEnd) {
    anim->AddClip(MoveX("slide", 0, 10, 2), "slide");
    AnimationState* s = (*anim)["slide"];
    s->speed = -1.0f;
    // A clip played backwards has to begin at its end, here at 2 seconds, so the time is set
    // before Play.
    s->SetNormalizedTime(1.0f);
    anim->Play("slide");
    // Sample applies the pose at once, without a frame.
    anim->Sample();
    EXPECT_FLOAT_EQ(X(), 10.0f);
    RunGameSeconds(1.0);
    EXPECT_NEAR(X(), 5.0f, 0.2f);
    EXPECT_NEAR(s->normalizedTime(), 0.5f, 0.02f);
    RunGameSeconds(1.1);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimLegacyTest, SpeedScalesAndTimeScaleZeroFreezes) {
    anim->AddClip(MoveX("slide", 0, 10, 1), "slide");
    (*anim)["slide"]->speed = 2.0f;
    anim->Play("slide");
    // A quarter of a second at double speed is half of the one-second clip, so x is about 5.
    RunGameSeconds(0.25);
    EXPECT_NEAR(X(), 5.0f, 0.4f);
    Time::SetTimeScale(0.0f);
    float frozen = X();
    // Game time stands still at time scale 0, so the wait is counted in unscaled seconds.
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(X(), frozen);
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimLegacyTest, EventsFireByNameWhenTheirTimePassesInEitherDirection) {
    auto clip = MoveX("hit", 0, 1, 1);
    clip->AddEvent({0.5f, "Hit", {}});
    clip->AddEvent({0.75f, "Named", Value(std::string("late"))});
    anim->AddClip(clip, "hit");
    (*anim)["hit"]->wrapMode = WrapMode::Loop;
    anim->Play("hit");
    // In 2.2 seconds the one-second loop passes 0.5 and 0.75 twice; the third round only gets to
    // 0.2, before the first event.
    RunGameSeconds(2.2, 0.05);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Hit@5", "late", "Hit@15", "late"}));

    sink->calls.clear();
    anim->Stop();
    AnimationState* s = (*anim)["hit"];
    s->wrapMode = WrapMode::Once;
    s->speed = -1.0f;
    s->SetNormalizedTime(1.0f);
    anim->Play("hit");
    RunGameSeconds(1.2, 0.05);
    EXPECT_EQ(sink->calls.size(), 2u);
    // Backwards the clip passes 0.75 before 0.5, so the order of the events is reversed.
    EXPECT_EQ(sink->calls[0], "late");
}

TEST_F(AnimLegacyTest, CrossFadeBlendsByWeightOverItsLength) {
    auto a = std::make_shared<AnimationClip>();
    // Both clips hold a constant value for 5 seconds, so neither ends during the test and x is ten
    // times the weight of "b".
    a->SetCurve("", "localPosition.x", AnimationCurve::Constant(0, 5, 0));
    auto b = std::make_shared<AnimationClip>();
    b->SetCurve("", "localPosition.x", AnimationCurve::Constant(0, 5, 10));
    anim->AddClip(a, "a");
    anim->AddClip(b, "b");
    anim->Play("a");
    RunGameSeconds(0.1);
    anim->CrossFade("b", 1.0f);
    RunGameSeconds(0.5);
    // Halfway through the fade both weigh one half: 0 * 0.5 + 10 * 0.5 = 5.
    EXPECT_NEAR(X(), 5.0f, 0.4f);
    RunGameSeconds(0.6);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_FALSE(anim->IsPlaying("a"));
    EXPECT_TRUE(anim->IsPlaying("b"));
}

TEST_F(AnimLegacyTest, QueuedClipStartsWhenTheOthersComplete) {
    anim->AddClip(MoveX("first", 0, 10, 1), "first");
    anim->AddClip(MoveX("second", 100, 110, 1), "second");
    anim->Play("first");
    anim->PlayQueued("second");
    RunGameSeconds(0.5);
    EXPECT_LT(X(), 10.0f);
    RunGameSeconds(1.0);
    // After 1.5 seconds the first clip has ended at 1 and the second is about halfway, near 105.
    // The ranges do not overlap, so x shows which clip is running.
    EXPECT_GT(X(), 100.0f);
    EXPECT_TRUE(anim->IsPlaying("second"));
    EXPECT_EQ(anim->GetClipCount(), 2);
}

TEST_F(AnimLegacyTest, DefaultClipPlaysAutomaticallyOnStart) {
    // A separate object is needed, because the fixture's own has automatic play turned off.
    auto* other = GameObject::Create("Auto");
    auto* a = other->AddComponent<Animation>();
    a->clip = MoveX("auto", 0, 4, 1);
    a->AddClip(a->clip, "auto");
    RunGameSeconds(0.5);
    EXPECT_GT(other->transform()->localPosition().x, 1.0f);
}

TEST_F(AnimLegacyTest, AnimatorPlaysStatesAndFollowsTriggeredTransitions) {
    auto ctrl = std::make_shared<RuntimeAnimatorController>();
    ctrl->states = {{"Idle", MoveX("idle", 0, 0, 1), 1.0f, true}, {"Exit", MoveX("exit", 0, 20, 1), 1.0f, false},
                    {"Done", MoveX("done", 50, 50, 1), 1.0f, false}};
    ctrl->parameters = {{"go", AnimatorControllerParameterType::Trigger, 0}, {"fast", AnimatorControllerParameterType::Bool, 0}};
    // "Idle" waits for the trigger, while "Exit" has no condition and moves on to "Done" when its
    // one-second clip is through.
    ctrl->transitions = {{"Idle", "Exit", {{AnimatorConditionMode::If, "go", 0}}, false, 1.0f, 0.0f},
                         {"Exit", "Done", {}, true, 1.0f, 0.0f}};
    auto* animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = ctrl;
    RunFrames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));

    animator->SetTrigger("go");
    RunFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Exit"));
    EXPECT_FALSE(animator->GetBool("go"));   // consumed
    RunGameSeconds(1.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Done"));
    EXPECT_FLOAT_EQ(X(), 50.0f);

    animator->Play("Exit");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Exit"));
    // Play applies the start of the state at once: x goes from 50 to 0 without a frame.
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // An unknown state name is logged instead of throwing.
    animator->Play("Nowhere");
    EXPECT_TRUE(log.Contains("Nowhere"));
    // Neither name is among the controller's declared parameters, yet the values can be set and
    // read back.
    animator->SetFloat("speed", 2.5f);
    animator->SetInteger("count", 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("count"), 3);
}

} // namespace
