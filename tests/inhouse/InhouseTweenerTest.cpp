/*
 * Exercises the shared tween base through a recording subclass, and the concrete position, alpha,
 * mixer, pose and rotation tweens through their Begin functions. Time moves by running frames or
 * by advancing the fixture's clock by hand, and the tests then compare the sampled factors, the
 * direction and the values written to the target. Many small cases sit in one table and share a
 * single fixture, so each one creates its own objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioMixer.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/InhouseTweenRotation.h"
#include "inhouse/InhouseTweens.h"
#include "support/CanvasFixture.h"

using namespace engine;
using QVStandardExt::UITweener;

namespace {

// Records the factors passed to OnUpdate and opens protected parts of the base, so a test can step
// the real-time clock or place the factor without waiting for frames.
class ProbeTween : public UITweener {
public:
    std::vector<float> factors;
    int finishedCalls = 0;
    float StepClock() { return UpdateRealTimeDelta(); }
    float amount() const { return mAmountPerDelta; }
    void SetFactor(float f) { mFactor = f; }

protected:
    void OnUpdate(float factor, bool isFinished) override {
        factors.push_back(factor);
        // Counting the finished flag separately shows whether the last update is reported more
        // than once.
        finishedCalls += isFinished ? 1 : 0;
    }
};

// Receives the finish notice by name: "Done" is registered when the component is created and
// matches the tween's callWhenFinished string.
class FinishedReceiver : public Behaviour {
public:
    std::vector<UITweener*> got;
    void OnCreate() override { RegisterMessage("Done", &FinishedReceiver::Done); }
    void Done(UITweener* t) { got.push_back(t); }
};

// The using lines make fixture members public, because the table's lambdas are not members of the
// class and reach it through a reference.
class InhouseTweenerTest : public CanvasFixture {
public:
    using CanvasFixture::AddRect;
    using CanvasFixture::RunFrames;
    using CanvasFixture::RunGameSeconds;
    using CanvasFixture::RunSeconds;
    using CanvasFixture::clock;
    GameObject* Obj(const std::string& name = "Tweened") { return AddRect(name, {10, 10})->gameObject(); }
};

struct EdgeCase {
    const char* name;
    std::function<void(InhouseTweenerTest&)> run;
};

TEST_F(InhouseTweenerTest, EdgeCasesOfTheTweeners) {
    const std::vector<EdgeCase> cases = {
        {"zero duration lands at once and ends disabled",
         [](InhouseTweenerTest& t) {
             auto* go = t.Obj();
             // With a duration of 0 the target value is written inside Begin, so it can be checked
             // without running a frame.
             auto* tw = QVStandardExt::TweenAnchoredPosition::Begin(go, 0.0f, Vector2(30, 40));
             EXPECT_EQ(go->GetComponent<RectTransform>()->anchoredPosition, Vector2(30, 40));
             EXPECT_FALSE(tw->enabled());
         }},
        {"Begin again reuses the component, restarts forward and clears notices",
         [](InhouseTweenerTest& t) {
             auto* go = t.Obj();
             auto* first = QVStandardExt::TweenAnchoredPosition::Begin(go, 1.0f, Vector2(100, 0));
             first->onFinished = [](UITweener*) {};
             first->callWhenFinished = "Done";
             // Playing in reverse first makes it visible that the second Begin resets the
             // direction.
             first->Play(false);
             t.RunSeconds(0.25);
             const Vector2 now = go->GetComponent<RectTransform>()->anchoredPosition;
             auto* again = QVStandardExt::TweenAnchoredPosition::Begin(go, 1.0f, Vector2(0, 50));
             EXPECT_EQ(again, first);
             // The new run starts from where the object stands now, so restarting midway causes no
             // jump.
             EXPECT_EQ(again->from, now);
             EXPECT_FALSE(again->onFinished);
             EXPECT_TRUE(again->callWhenFinished.empty());
             EXPECT_EQ(again->direction(), AnimationOrTween::Direction::Forward);
         }},
        {"game-time delay holds until the start, then runs its duration",
         [](InhouseTweenerTest& t) {
             auto* go = t.Obj();
             // Game time is brought to 10 s, so the delay has to count from a start other than
             // zero.
             t.RunGameSeconds(10.0 - Time::time());
             auto* tw = go->AddComponent<ProbeTween>();
             tw->ignoreTimeScale = false;
             tw->delay = 0.5f;
             // Drops samples recorded while the component was being added.
             tw->factors.clear();
             t.RunGameSeconds(0.45);
             EXPECT_TRUE(tw->factors.empty());
             // At 1.05 s after the start the tween is under way; the next 0.5 s takes it to 1.55
             // s, past its end.
             t.RunGameSeconds(0.6);
             ASSERT_FALSE(tw->factors.empty());
             EXPECT_LT(tw->factors.back(), 1.0f);
             t.RunGameSeconds(0.5);
             EXPECT_FLOAT_EQ(tw->factors.back(), 1.0f);
             EXPECT_FALSE(tw->enabled());
         }},
        {"ping-pong past 1 turns back at the mirrored factor",
         [](InhouseTweenerTest& t) {
             auto* tw = t.Obj()->AddComponent<ProbeTween>();
             tw->style = UITweener::Style::PingPong;
             tw->ignoreTimeScale = false;
             t.RunFrames(1);
             // The frame adds its delta time to the factor, which brings it to 1.25. Folding back
             // at 1 gives 2 - 1.25 = 0.75.
             tw->SetFactor(1.25f - Time::deltaTime());
             tw->factors.clear();
             t.RunFrames(1);
             ASSERT_EQ(tw->factors.size(), 1u);
             EXPECT_NEAR(tw->factors.back(), 0.75f, 1e-4f);
             EXPECT_EQ(tw->direction(), AnimationOrTween::Direction::Reverse);
         }},
        {"a stall of 3 s steps 1 s and drops the rest",
         [](InhouseTweenerTest& t) {
             auto* tw = t.Obj()->AddComponent<ProbeTween>();
             tw->SetEnabled(false);
             // The first call sets the mark that later steps are measured from, so its result is
             // ignored.
             tw->StepClock();
             t.clock->Advance(3.0);
             EXPECT_FLOAT_EQ(tw->StepClock(), 1.0f);
             t.clock->Advance(0.002);
             // The 2 s cut from the stall are not paid out later; this step holds just its own 2
             // ms.
             EXPECT_FLOAT_EQ(tw->StepClock(), 0.002f);
         }},
        {"bounce out of 0.5",
         [](InhouseTweenerTest& t) {
             auto* tw = t.Obj()->AddComponent<ProbeTween>();
             tw->method = UITweener::Method::BounceOut;
             tw->factors.clear();
             tw->Sample(0.5f, false);
             // The common bounce ease gives 0.7656 at 0.5, and its mirrored form gives 1 - 0.7656
             // = 0.2344.
             EXPECT_NEAR(tw->factors.back(), 0.2344f, 1e-3f);
         }},
        {"a changed duration sends a reversed tween forward",
         [](InhouseTweenerTest& t) {
             auto* tw = t.Obj()->AddComponent<ProbeTween>();
             t.RunSeconds(0.2);
             tw->Play(false);
             EXPECT_EQ(tw->direction(), AnimationOrTween::Direction::Reverse);
             // The step per second is worked out again as 1 / 2 = 0.5 with a positive sign, so the
             // reverse direction is lost.
             tw->duration = 2.0f;
             t.RunFrames(1);
             EXPECT_EQ(tw->direction(), AnimationOrTween::Direction::Forward);
             EXPECT_FLOAT_EQ(tw->amount(), 0.5f);
         }},
        {"a curve above 1 caps canvas alpha but overshoots a position",
         [](InhouseTweenerTest& t) {
             auto* go = t.Obj();
             go->AddComponent<CanvasGroup>()->alpha = 0.0f;
             auto* alpha = QVStandardExt::TweenCanvasAlpha::Begin(go, 1.0f, 0.8f);
             auto* pos = QVStandardExt::TweenAnchoredPosition::Begin(go, 1.0f, Vector2(100, 0));
             // The curve yields 1.2 at any time. Alpha would reach 0.8 * 1.2 = 0.96 and is held at
             // 0.8, while the position goes on to 100 * 1.2 = 120.
             const AnimationCurve over = AnimationCurve::Constant(0.0f, 1.0f, 1.2f);
             alpha->animationCurve = over;
             pos->animationCurve = over;
             alpha->Sample(0.5f, false);
             pos->Sample(0.5f, false);
             EXPECT_FLOAT_EQ(go->GetComponent<CanvasGroup>()->alpha, 0.8f);
             EXPECT_FLOAT_EQ(go->GetComponent<RectTransform>()->anchoredPosition.x, 120.0f);
         }},
        {"an empty curve counts as not set",
         [](InhouseTweenerTest& t) {
             auto* tw = t.Obj()->AddComponent<ProbeTween>();
             // A curve without keys is skipped, so the factor passes through unchanged.
             tw->animationCurve = AnimationCurve();
             tw->factors.clear();
             tw->Sample(0.3f, false);
             EXPECT_FLOAT_EQ(tw->factors.back(), 0.3f);
         }},
    };
    // Objects and elapsed time carry over from case to case; the trace names the case that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(*this);
    }
}

TEST_F(InhouseTweenerTest, SubMillisecondRemaindersCarry) {
    auto* tw = Obj()->AddComponent<ProbeTween>();
    tw->SetEnabled(false);
    tw->StepClock();
    std::vector<float> steps;
    for (int i = 0; i < 3; ++i) {
        // Steps are rounded to whole milliseconds and the remainder is kept. 0.4 ms gives 0, the
        // summed 0.8 ms gives 1 with -0.2 carried, and the next 0.4 leaves 0.2, which gives 0.
        clock->Advance(0.0004);
        steps.push_back(tw->StepClock());
    }
    EXPECT_FLOAT_EQ(steps[0], 0.0f);
    EXPECT_FLOAT_EQ(steps[1], 0.001f);
    EXPECT_FLOAT_EQ(steps[2], 0.0f);
}

TEST_F(InhouseTweenerTest, FirstFrameStepsTwiceAndFinishedNoticesComeOnce) {
    auto* go = Obj();
    auto* receiver = GameObject::Create("Receiver")->AddComponent<FinishedReceiver>();
    auto* tw = go->AddComponent<ProbeTween>();
    tw->ignoreTimeScale = false;
    tw->duration = 0.1f;
    // The receiver sits on another object than the tween, so the notice must follow eventReceiver.
    tw->eventReceiver = Ref<GameObject>(receiver->gameObject());
    tw->callWhenFinished = "Done";
    int finished = 0;
    tw->onFinished = [&](UITweener* who) {
        EXPECT_EQ(who, tw);
        ++finished;
    };
    RunFrames(1);
    // Adding the component and running one frame samples the tween twice.
    EXPECT_EQ(tw->factors.size(), 2u);
    // Half a second is well past the 0.1 s duration, so a repeated notice would show up in the
    // counts.
    RunSeconds(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(receiver->got, std::vector<UITweener*>{tw});
    EXPECT_EQ(tw->finishedCalls, 1);
}

TEST_F(InhouseTweenerTest, MixerTweenWithoutMixerOrParameterDisablesItself) {
    auto* noMixer = Obj("NoMixer");
    auto* tw = QVStandardExt::TweenMixerVolume::Begin(noMixer, nullptr, "Music", 1.0f, 1.0f);
    EXPECT_TRUE(log.Contains("TweenMixerVolume needs an AudioMixer to work with"));
    EXPECT_FALSE(tw->enabled());

    auto mixer = std::make_shared<AudioMixer>();
    mixer->ExposeParameter("Music", -20.0f);
    auto* unknown = QVStandardExt::TweenMixerVolume::Begin(Obj("Unknown"), mixer, "Voice", 1.0f, 0.0f);
    // The parameter "Voice" is not exposed on the mixer, so there is no start value to read and
    // from stays 0.
    EXPECT_FLOAT_EQ(unknown->from, 0.0f);
    EXPECT_FALSE(unknown->enabled());

    auto* music = QVStandardExt::TweenMixerVolume::Begin(Obj("Music"), mixer, "Music", 1.0f, 0.0f);
    RunSeconds(2.0);
    // Starts at a value the tween never ends on, so a read that left it untouched would fail the
    // check.
    float value = 1.0f;
    ASSERT_TRUE(mixer->GetFloat("Music", value));
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(music->enabled());
}

TEST_F(InhouseTweenerTest, LocalPoseTweenMovesARectObjectAndRotationTurns) {
    auto* rt = AddRect("Moved", {10, 10});
    RunFrames(1);
    const Vector3 start = rt->transform()->localPosition();
    // The pose is given in local space, yet on a rect object the move must also appear in
    // anchoredPosition, and the centre goes from (400, 300) to (440, 290).
    QVStandardExt::TweenLocalPRS::Begin(rt->gameObject(), 0.5f, start + Vector3(40, -10, 0), Quaternion::identity(),
                                        Vector3::one());
    auto* turned = AddRect("Turned", {5, 5});
    QVStandardExt::TweenRotation::Begin(turned->gameObject(), 0.0f, Quaternion::Euler(0, 0, 90));
    EXPECT_NEAR(turned->transform()->localEulerAngles().z, 90.0f, 0.01f);
    RunSeconds(1.0);
    EXPECT_EQ(rt->anchoredPosition, Vector2(40, -10));
    EXPECT_EQ(WorldRect(rt).center(), Vector2(440, 290));
}

} // namespace
