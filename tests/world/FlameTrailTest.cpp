/*
 * Drives a burning wheel about and checks where flame pieces appear, how they shrink and where
 * their chain comes from. FlameCreator on the car passes the fire state to ObjectFlameCreator on
 * the wheel, which lays pieces through a BackedSkinnedFlame chain as the wheel moves. A chain owns
 * a fixed set of pieces and reuses the oldest, and a piece of zero scale counts as unlit. The
 * newest chain is held in a static reference and serves as the source for further copies, with the
 * registered resource as the fallback.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "car/vehicle/CarWheel.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"
#include "world/BackedSkinnedFlame.h"
#include "world/FlameCreator.h"
#include "world/ObjectFlameCreator.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A power of two, so the frame time is exact in binary and adds no rounding to the shrink sums.
constexpr double kFrame = 1.0 / 64.0;

GameObject* MakeChain(int pieces) {
    GameObject* root = GameObject::Create("CarFlames");
    for (int i = 0; i < pieces; ++i) {
        GameObject* piece = GameObject::Create("piece" + std::to_string(i));
        piece->transform()->SetParent(root->transform(), false);
    }
    auto* chain = root->AddComponent<BackedSkinnedFlame>();
    // The children are collected only after they have been parented, because the list is built
    // from what hangs below the root at this moment.
    chain->CollectChildren();
    // The pieces start at zero scale, the same unlit state that Visible tests for.
    for (auto& piece : chain->children) piece->SetLocalScale(Vector3::zero());
    return root;
}

class FlameTrailTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The template registry outlives the fixture, so TearDown takes the entry out again.
        engine::Resources::RegisterTemplate("CarFlames", [] { return MakeChain(10); });
        car = GameObject::Create("Car");
        GameObject* wheel = GameObject::Create("Wheel");
        // The wheel has no offset from the car, so positions given to MoveTo are also the wheel's.
        wheel->transform()->SetParent(car->transform(), false);
        creator = wheel->AddComponent<ObjectFlameCreator>();
        flames = car->AddComponent<FlameCreator>();
        MoveTo(Vector3(1, 0.5f, 0));
    }
    void TearDown() override {
        engine::Resources::RegisterTemplate("CarFlames", nullptr);
        EngineFixture::TearDown();
    }
    // Jumps there and runs one frame, so the creator sees the whole distance as a single move.
    void MoveTo(Vector3 p) {
        car->transform()->SetPosition(p);
        RunFrames(1, kFrame);
    }
    // Needs a chain to exist already: the instance is empty until the first piece has been laid.
    int Visible() const {
        int n = 0;
        for (auto& piece : creator->instance->children) n += piece->localScale() != Vector3::zero();
        return n;
    }
    DebugLogCapture debugLog;
    GameObject* car = nullptr;
    ObjectFlameCreator* creator = nullptr;
    FlameCreator* flames = nullptr;
};

TEST_F(FlameTrailTest, LaysAPiecePerMetreAfterRecordingTheFirstFrame) {
    // The log capture is a member and so exists before SetUp runs, which lets it catch a message
    // logged there.
    EXPECT_TRUE(debugLog.Has("Is this used??"));
    flames->SetOnFire(true);
    EXPECT_TRUE(creator->onFire);
    MoveTo(Vector3(1, 0.5f, 0));
    EXPECT_EQ(creator->lastOnFirePos, Vector3(1, 0.5f, 0)) << "the first frame only records";
    EXPECT_FALSE(creator->instance);
    RunFrames(10, kFrame);
    EXPECT_FALSE(creator->instance) << "a still wheel lays none";
    // The wheel is now 1.5 from the recorded x 1, more than the default creationDist of 1. The
    // later move to 3.0 is only 0.5 from the piece laid here.
    MoveTo(Vector3(2.5f, 0.5f, 0));
    ASSERT_TRUE(creator->instance);
    // No wheel collider: laid at the object itself.
    EXPECT_EQ(creator->instance->children[0]->position(), Vector3(2.5f, 0.5f, 0));
    EXPECT_EQ(Visible(), 1);
    MoveTo(Vector3(3.0f, 0.5f, 0));
    EXPECT_EQ(Visible(), 1) << "within creationDist";
}

TEST_F(FlameTrailTest, ATenPieceChainShowsTheTenNewestAndSpentPiecesGatherAtTheTail) {
    GameObject* chainObject = MakeChain(10);
    auto* chain = chainObject->GetComponent<BackedSkinnedFlame>();
    // A very long life keeps shrinking out of this test, which looks only at the order of the
    // pieces.
    chain->life = 1000.0f;
    RunFrames(1, kFrame);
    // The newest piece takes index 0 and the earlier ones move one place down the chain.
    for (int i = 0; i < 3; ++i) chain->FireItUp(Vector3(static_cast<float>(i), 0, 0));
    // Pieces 0..2 lit at x 2, 1, 0; the spent ones wait at the last lit one.
    EXPECT_EQ(chain->children[0]->position().x, 2.0f);
    EXPECT_EQ(chain->children[2]->position().x, 0.0f);
    for (int i = 3; i < 10; ++i) {
        EXPECT_EQ(chain->children[static_cast<std::size_t>(i)]->localScale(), Vector3::zero());
        EXPECT_EQ(chain->children[static_cast<std::size_t>(i)]->position().x, 0.0f);
    }
    for (int i = 3; i < 14; ++i) chain->FireItUp(Vector3(static_cast<float>(i), 0, 0));
    for (int i = 0; i < 10; ++i) {
        // Fourteen positions went into ten pieces, so piece 0 is at x 13 and piece 9 at x 4.
        // Positions 0 to 3 have been overwritten.
        EXPECT_EQ(chain->children[static_cast<std::size_t>(i)]->position().x, static_cast<float>(13 - i));
        EXPECT_NE(chain->children[static_cast<std::size_t>(i)]->localScale(), Vector3::zero());
    }
    // A chain without pieces lays nothing.
    auto* empty = GameObject::Create("Empty")->AddComponent<BackedSkinnedFlame>();
    empty->FireItUp(Vector3::one());
    EXPECT_TRUE(empty->children.empty());
}

TEST_F(FlameTrailTest, SwitchedOffThePiecesShrinkByStraightStepsOfFrameTimeOverLife) {
    flames->SetOnFire(true);
    MoveTo(Vector3(1, 0.5f, 0));
    MoveTo(Vector3(3, 0.5f, 0));
    ASSERT_TRUE(creator->instance);
    BackedSkinnedFlame* chain = creator->instance.get();
    chain->life = 0.5f;
    flames->SetOnFire(false);
    EXPECT_FALSE(creator->onFire);
    // Laid at 0.35; count from a fresh piece.
    chain->children[0]->SetLocalScale(Vector3(0.35f, 0.35f, 0.35f));
    // Shrinking is measured on the length of the scale vector, not on one axis: 0.35 times the
    // root of 3 is about 0.606.
    const float length = 0.35f * std::sqrt(3.0f);
    const int frames = static_cast<int>(std::ceil(length * 0.5f / kFrame));   // 0.303 s: 20 frames
    RunFrames(frames - 1, kFrame);
    const Vector3 s = chain->children[0]->localScale();
    EXPECT_GT(s.x, 0.0f);
    // A frame takes 0.015625 / 0.5 = 0.03125 off the length. After 19 frames about 0.0125 is left,
    // so the next frame has to end at exactly zero and not go past it.
    EXPECT_NEAR(s.magnitude(), length - (frames - 1) * kFrame / 0.5f, 1e-4f);
    // Equal axes stay equal, since the vector gets shorter without turning.
    EXPECT_FLOAT_EQ(s.x, s.y);
    MoveTo(Vector3(9, 0.5f, 0));   // off: lays nothing
    EXPECT_EQ(chain->children[0]->localScale(), Vector3::zero());
    EXPECT_EQ(chain->children[1]->localScale(), Vector3::zero());
}

TEST_F(FlameTrailTest, RelitFarAwayLaysAtOnceAndADestroyedChainIsCopiedFromTheResourceAgain) {
    flames->SetOnFire(true);
    MoveTo(Vector3(1, 0.5f, 0));
    MoveTo(Vector3(3, 0.5f, 0));
    BackedSkinnedFlame* first = creator->instance.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(BackedSkinnedFlame::flameInstance.get(), first);
    flames->SetOnFire(false);
    MoveTo(Vector3(20, 0.5f, 0));
    flames->SetOnFire(true);
    // Same place, one more frame: the relit wheel is compared with where it last laid a piece,
    // near x 3, so it needs no new recording frame.
    MoveTo(Vector3(20, 0.5f, 0));
    EXPECT_EQ(first->children[0]->position(), Vector3(20, 0.5f, 0));
    // A second creator copies the newest chain.
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<ObjectFlameCreator>();
    // No FlameCreator stands above this object, so its flag is set directly.
    second->onFire = true;
    other->transform()->SetPosition(Vector3(5, 0, 5));
    RunFrames(1, kFrame);
    // The frame before only recorded the start. This move of 2 passes the creation distance and
    // makes the chain.
    other->transform()->SetPosition(Vector3(7, 0, 5));
    RunFrames(1, kFrame);
    ASSERT_TRUE(second->instance);
    EXPECT_NE(second->instance.get(), first);
    EXPECT_EQ(second->instance->children.size(), 10u);
    engine::DestroyImmediate(second->instance->gameObject());
    // With both chains gone at once, no live one is left to copy, so CreateInstance has to go back
    // to the registered template with its ten pieces.
    engine::DestroyImmediate(first->gameObject());
    EXPECT_FALSE(BackedSkinnedFlame::flameInstance);
    BackedSkinnedFlame* again = BackedSkinnedFlame::CreateInstance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->children.size(), 10u);
}

TEST_F(FlameTrailTest, PiecesDropByHalfOfRadiusPlusHalfTheSuspension) {
    auto* collider = creator->gameObject()->AddComponent<Halvori4::WheelCollider>();
    collider->m_Radius = 0.4f;
    collider->m_SuspensionDistance = 0.2f;
    auto* wheel = creator->gameObject()->AddComponent<CarWheel>();
    creator->carWheel = wheel;
    EXPECT_EQ(creator->Drop(), 0.0f) << "before the wheel finds its collider";
    RunFrames(1, kFrame);
    // Half of the 0.2 suspension is 0.1, and with the radius that makes 0.5. Half of it again
    // gives a drop of 0.25.
    EXPECT_FLOAT_EQ(creator->Drop(), (0.4f + 0.2f * 0.5f) * 0.5f);
    flames->SetOnFire(true);
    MoveTo(Vector3(1, 0.5f, 0));
    MoveTo(Vector3(3, 0.5f, 0));
    ASSERT_TRUE(creator->instance);
    EXPECT_NEAR(creator->instance->children[0]->position().y, 0.5f - 0.25f, 1e-6f);
}

TEST_F(FlameTrailTest, FlameCreatorWritesOnlyOnAChange) {
    flames->creationDist = 4.0f;
    flames->SetOnFire(false);
    EXPECT_EQ(creator->creationDist, 1.0f) << "same value: nothing written";
    // The wheel is changed behind the car's back. SetOnFire(false) matches the state FlameCreator
    // already holds, so it does not correct the wheel.
    creator->onFire = true;
    flames->SetOnFire(false);
    EXPECT_TRUE(creator->onFire);
    flames->SetOnFire(true);
    // Going from off to on is a real change, and the distance is written together with the fire
    // flag.
    EXPECT_EQ(creator->creationDist, 4.0f);
    creator->onFire = false;
    flames->SetOnFire(true);
    EXPECT_FALSE(creator->onFire);
    EXPECT_TRUE(flames->onFire());
}

} // namespace
