#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "support/EngineFixture.h"
#include "ui/UILabelDynamic.h"
#include "world/Jumper.h"
#include "world/NosLabel.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The fraction is exact in binary, so the blast's 1.5 s are exactly 96 frames and the tests can
// check the frame before the deadline.
constexpr double kFrame = 1.0 / 64.0;

class JumperTest : public EngineFixture {
protected:
    // The template is registered and the heat wave assigned before the frame at the end, in which
    // the jumper starts and hides the heat wave.
    void SetUp() override {
        EngineFixture::SetUp();
        Register(true);
        car = GameObject::Create("Car");
        GameObject* child = GameObject::Create("Jumper");
        child->transform()->SetParent(car->transform(), false);
        heatwave = GameObject::Create("heatwave");
        heatwave->transform()->SetParent(child->transform(), false);
        jumper = child->AddComponent<Jumper>();
        jumper->heatwave = heatwave;
        RunFrames(1, kFrame);
    }
    // The registered factory refers to this fixture, so it is removed before the fixture ends.
    void TearDown() override {
        engine::Resources::RegisterTemplate(Jumper::kAirBlast, nullptr);
        EngineFixture::TearDown();
    }
    // Switches the blast resource between present and missing. With a null factory a load finds
    // nothing, which is how a test makes a jump fail.
    void Register(bool present) {
        if (!present) {
            engine::Resources::RegisterTemplate(Jumper::kAirBlast, nullptr);
            return;
        }
        engine::Resources::RegisterTemplate(Jumper::kAirBlast, [this] {
            ++builds;
            return GameObject::Create("AirBlast");
        });
    }
    // Counts live copies by their exact name. The template itself is called "AirBlast" without the
    // suffix and is left out, and the null test skips entries whose object is gone.
    int Blasts() const {
        int n = 0;
        for (auto& [id, g] : engine::World::Get().objects)
            n += g && g->name() == "AirBlast(Clone)";
        return n;
    }
    // Loads the blast once and lets it hide.
    void Preload() {
        jumper->JumpOn();
        // 128 frames are 2 s, past the 1.5 s after which the blast hides.
        RunFrames(2 * 64, kFrame);
        ASSERT_TRUE(jumper->airBlastObj);
        ASSERT_FALSE(jumper->airBlastObj->activeSelf());
    }
    int builds = 0;
    GameObject* car = nullptr;
    GameObject* heatwave = nullptr;
    Jumper* jumper = nullptr;
};

TEST_F(JumperTest, TheHeatWaveHidesAtStartAndShowsFromJumpOnToJumpOff) {
    EXPECT_FALSE(heatwave->activeSelf());
    jumper->JumpOn();
    EXPECT_TRUE(heatwave->activeSelf());
    jumper->JumpOff();
    EXPECT_FALSE(heatwave->activeSelf());
    // A second JumpOff with the heat wave already hidden must change nothing.
    jumper->JumpOff();
    EXPECT_FALSE(heatwave->activeSelf());
}

TEST_F(JumperTest, TheFirstBlastLoadsOnceAndHidesOneAndAHalfSecondsAfterTheJump) {
    car->transform()->SetPosition(Vector3(4, 0, 2));
    jumper->JumpOn();
    EXPECT_TRUE(jumper->isLoading);
    jumper->JumpOn();     // during the load: no second load, no second blast
    RunFrames(1, kFrame);
    EXPECT_FALSE(jumper->isLoading);
    ASSERT_TRUE(jumper->airBlastObj);
    // The jumper child sits at the car's origin, so the blast appears at the car's own position.
    EXPECT_EQ(jumper->airBlastObj->transform()->position(), Vector3(4, 0, 2));
    EXPECT_EQ(Blasts(), 1);
    RunFrames(94, kFrame);    // 1.5 s after the jump, less a frame
    EXPECT_TRUE(jumper->airBlastObj->activeSelf());
    // 95 frames, or 1.484 s, have passed so far. Two more give 1.516 s, which leaves the load one
    // frame of slack around the 96th.
    RunFrames(2, kFrame);
    EXPECT_FALSE(jumper->airBlastObj->activeSelf());
    EXPECT_EQ(Blasts(), 1);
}

TEST_F(JumperTest, ASecondJumpMovesTheBlastAndTheFirstWaitStillHidesIt) {
    Preload();
    car->transform()->SetPosition(Vector3(1, 0, 0));
    jumper->JumpOn();
    EXPECT_TRUE(jumper->airBlastObj->activeSelf());
    EXPECT_EQ(jumper->airBlastObj->transform()->position(), Vector3(1, 0, 0));
    // The second jump comes at 0.5 s and must not restart the wait, which would keep the blast
    // visible until 2 s.
    RunFrames(32, kFrame);    // 0.5 s
    car->transform()->SetPosition(Vector3(9, 0, 0));
    jumper->JumpOn();
    EXPECT_EQ(jumper->airBlastObj->transform()->position(), Vector3(9, 0, 0));
    RunFrames(63, kFrame);    // 1.5 s after the first, less a frame
    EXPECT_TRUE(jumper->airBlastObj->activeSelf());
    // This is the 96th frame since the first jump, exactly 1.5 s; the blast was already loaded, so
    // no load frame is added.
    RunFrames(1, kFrame);
    EXPECT_FALSE(jumper->airBlastObj->activeSelf());
    EXPECT_EQ(builds, 1);
}

TEST_F(JumperTest, AMissingBlastCreatesNothingAndTheNextJumpTriesAgain) {
    Register(false);
    jumper->JumpOn();
    RunFrames(2, kFrame);
    EXPECT_FALSE(jumper->airBlastObj);
    // A failed load has to clear the flag as well, otherwise the next jump would be taken for one
    // during a load and be ignored.
    EXPECT_FALSE(jumper->isLoading);
    EXPECT_EQ(Blasts(), 0);
    Register(true);
    jumper->JumpOn();
    RunFrames(2, kFrame);
    EXPECT_TRUE(jumper->airBlastObj);
    EXPECT_EQ(Blasts(), 1);
}

TEST_F(JumperTest, DeactivatedDuringTheLoadALaterJumpStillShowsTheBlast) {
    jumper->JumpOn();
    ASSERT_TRUE(jumper->isLoading);
    jumper->gameObject()->SetActive(false);     // stops the routine mid-load
    EXPECT_FALSE(jumper->isLoading);
    RunFrames(2, kFrame);
    jumper->gameObject()->SetActive(true);
    // This jump starts a new load, which it can do because deactivation cleared isLoading.
    jumper->JumpOn();
    RunFrames(2, kFrame);
    ASSERT_TRUE(jumper->airBlastObj);
    EXPECT_TRUE(jumper->airBlastObj->activeSelf());
}

TEST_F(JumperTest, TheBlastDiesWithTheJumper) {
    // The blast is hidden when the car is destroyed, so the test also shows that an inactive blast
    // is cleaned up with its jumper.
    Preload();
    GameObject* blast = jumper->airBlastObj.get();
    engine::Ref<GameObject> watch(blast);
    engine::Destroy(car);
    RunFrames(2, kFrame);
    EXPECT_FALSE(watch);
    EXPECT_EQ(Blasts(), 0);
}

TEST_F(JumperTest, NosLabelsWriteTheirCountAndLeaveTheListWhenDestroyed) {
    // The list is static and outlives a test, so labels left by others would spoil the counts
    // below.
    NosLabel::all.clear();
    GameObject* a = GameObject::Create("NosA");
    a->AddComponent<UILabelDynamic>();
    auto* first = a->AddComponent<NosLabel>();
    GameObject* b = GameObject::Create("NosB");
    auto* second = b->AddComponent<NosLabel>();    // no label: Set does nothing
    RunFrames(1, kFrame);
    ASSERT_EQ(NosLabel::all.size(), 2u);
    // Zero, a negative and a three-digit count are written as plain decimal text, for example
    // "-5", with no clamping or padding.
    for (int value : {0, -5, 120}) {
        for (auto& label : NosLabel::all) label->Set(value);
        EXPECT_EQ(a->GetComponent<UILabelDynamic>()->TextKey(), std::to_string(value));
    }
    second->Set(3);
    // DestroyImmediate acts at once, so the label must have left the list with no frame in
    // between.
    engine::DestroyImmediate(a);
    ASSERT_EQ(NosLabel::all.size(), 1u);
    EXPECT_EQ(NosLabel::all[0].get(), second);
    (void)first;
    engine::DestroyImmediate(b);
    EXPECT_TRUE(NosLabel::all.empty());
}

} // namespace
