// Sampling: a lone state's single curve takes the short way, which must give the blend's own
// bits; bindings keep their property's accessors, which must follow a property registered again;
// events may end the animation in the middle of an advance.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::shared_ptr<AnimationClip> Curve(const std::string& name, const std::string& path, const std::string& property, AnimationCurve curve) {
    auto c = std::make_shared<AnimationClip>();
    c->SetName(name);
    c->SetCurve(path, property, std::move(curve));
    return c;
}

// The blend worked out by hand: the weighted sum over the weights, over what is there below one.
float Blend(const std::vector<std::pair<float, float>>& valuesAndWeights, float current) {
    float value = 0.0f, weight = 0.0f;
    for (auto [v, w] : valuesAndWeights) {
        value += v * w;
        weight += w;
    }
    float v = value / weight;
    if (weight < 1.0f) v = current + (v - current) * weight;
    return v;
}

class AnimationSampleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        go = GameObject::Create("Animated");
        child = GameObject::Create("Model");
        child->transform()->SetParent(go->transform(), false);
        anim = go->AddComponent<Animation>();
        anim->playAutomatically = false;
    }
    float ScaleX() const { return child->transform()->localScale().x; }
    GameObject* go = nullptr;
    GameObject* child = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationSampleTest, ALoneCurveGivesTheBlendsBitsAtEveryWeight) {
    // A curve through -0 and odd values, sampled at several times and weights over a set scale.
    const AnimationCurve curve({Keyframe(0.0f, -0.0f), Keyframe(0.5f, 1.0f / 3.0f), Keyframe(1.0f, -7.125f)});
    anim->AddClip(Curve("swell", "Model", "localScale.x", curve), "swell");
    for (float weight : {1.0f, 2.5f, 0.5f, 0.3f, 1e-7f}) {
        for (float time : {0.0f, 0.2f, 0.5f, 0.77f, 1.0f}) {
            SCOPED_TRACE("weight " + std::to_string(weight) + " time " + std::to_string(time));
            const float current = 1.25f;
            child->transform()->SetLocalScale(Vector3(current, 1, 1));
            anim->Blend("swell", weight, 0.0f);
            AnimationState* s = anim->GetState("swell");
            s->SetTime(time);
            anim->Sample();
            EXPECT_TRUE(SameBits(ScaleX(), Blend({{curve.Evaluate(time), weight}}, current))) << ScaleX();
        }
    }
}

TEST_F(AnimationSampleTest, TwoStatesAndTwoCurvesStillBlendTogether) {
    const AnimationCurve ca = AnimationCurve::Linear(0, 1, 1, 3), cb = AnimationCurve::Linear(0, 5, 1, -1);
    anim->AddClip(Curve("a", "Model", "localScale.x", ca), "a");
    anim->AddClip(Curve("b", "Model", "localScale.x", cb), "b");
    auto both = Curve("both", "Model", "localScale.x", AnimationCurve::Linear(0, 2, 1, 4));
    both->SetCurve("Model", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 9));
    anim->AddClip(both, "both");
    anim->Blend("a", 0.25f, 0.0f);
    anim->Blend("b", 0.5f, 0.0f);
    anim->GetState("a")->SetTime(0.5f);
    anim->GetState("b")->SetTime(0.25f);
    child->transform()->SetLocalScale(Vector3(0.75f, 1, 1));
    anim->Sample();
    EXPECT_TRUE(SameBits(ScaleX(), Blend({{ca.Evaluate(0.5f), 0.25f}, {cb.Evaluate(0.25f), 0.5f}}, 0.75f))) << ScaleX();
    // One state of two curves: both properties are set.
    anim->Stop();
    anim->Play("both");
    anim->GetState("both")->SetTime(0.5f);
    anim->Sample();
    EXPECT_FLOAT_EQ(ScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, 4.5f);
}

TEST_F(AnimationSampleTest, APropertyRegisteredAgainOrLaterIsTheOneSet) {
    std::vector<std::string> calls;
    AnimationClip::RegisterProperty(
        "test.gauge", [](GameObject*, float& v) { v = 0.0f; return true; },
        [&calls](GameObject*, float v) { calls.push_back("first " + std::to_string(static_cast<int>(v))); return true; });
    anim->AddClip(Curve("gauge", "", "test.gauge", AnimationCurve::Constant(0, 1, 7)), "gauge");
    anim->Play("gauge");
    anim->Sample();
    AnimationClip::RegisterProperty(
        "test.gauge", [](GameObject*, float& v) { v = 0.0f; return true; },
        [&calls](GameObject*, float v) { calls.push_back("second " + std::to_string(static_cast<int>(v))); return true; });
    anim->Sample();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "second 7"}));
    // A curve of a property not registered yet sets nothing until it is.
    anim->AddClip(Curve("late", "", "test.late", AnimationCurve::Constant(0, 1, 3)), "late");
    anim->Play("late");
    anim->Sample();
    float seen = 0.0f;
    AnimationClip::RegisterProperty(
        "test.late", [](GameObject*, float& v) { v = 0.0f; return true; }, [&seen](GameObject*, float v) { seen = v; return true; });
    anim->Sample();
    EXPECT_EQ(seen, 3.0f);
    // The clip's own sampling takes the same accessors.
    seen = 0.0f;
    anim->GetState("late")->clip->SampleAnimation(go, 0.5f);
    EXPECT_EQ(seen, 3.0f);
}

// Ends its own animation from a clip event.
class Ender : public Behaviour {
public:
    Ender() { RegisterMessage("End", &Ender::End); }
    int ends = 0;
    void End() {
        ++ends;
        if (auto* a = gameObject()->GetComponent<Animation>()) DestroyImmediate(a);
    }
};

TEST_F(AnimationSampleTest, AnEventThatEndsTheAnimationStopsItsAdvance) {
    auto* ender = go->AddComponent<Ender>();
    auto clip = Curve("ending", "Model", "localScale.x", AnimationCurve::Linear(0, 1, 1, 2));
    AnimationEvent e;
    e.time = 0.1f;
    e.functionName = "End";
    clip->AddEvent(e);
    anim->AddClip(clip, "ending");
    anim->AddClip(Curve("other", "Model", "localPosition.z", AnimationCurve::Linear(0, 0, 1, 1)), "other");
    anim->Play("ending");
    anim->Blend("other", 1.0f, 0.0f);
    RunFrames(12, 1.0 / 60.0);
    EXPECT_EQ(ender->ends, 1);
    EXPECT_EQ(go->GetComponent<Animation>(), nullptr);
}

} // namespace
