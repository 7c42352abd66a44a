// Animations played to their end again and again, and one that reaches its end for the first
// time, allocate nothing once their clips are added.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::shared_ptr<AnimationClip> FinishSlide(float length) {
    auto c = std::make_shared<AnimationClip>();
    c->SetName("slide");
    c->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, length, 10));
    return c;
}

class AnimationFinishAllocationTest : public EngineFixture {
protected:
    Animation* Make(const char* name, float length) {
        GameObject* go = GameObject::Create(name);
        auto* anim = go->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->AddClip(FinishSlide(length), "slide");
        return anim;
    }
};

TEST_F(AnimationFinishAllocationTest, PlaysToTheEndAllocateNothing) {
    Animation* again = Make("Again", 0.25f);
    Animation* once = Make("Once", 2.0f);
    RunFrames(1);
    auto frame = [&](int i) {
        if (i % 30 == 0) again->Play("slide");   // a finish every half second
        RunFrames(1);
    };
    for (int i = 0; i < 120; ++i) frame(i);
    once->Play("slide");   // reaches its end inside the counted frames

    const long long before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < 300; ++i) frame(i);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->gameObject()->transform()->localPosition().x, 10.0f);   // the end pose stays
    EXPECT_FLOAT_EQ((*once)["slide"]->time(), 0.0f);
}

} // namespace
