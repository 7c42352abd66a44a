// A player opens the career menu from the garage, steps its arenas, chooses a mode and a
// difficulty, drives the test track with the chosen set of parked cars, and comes back.
#include <string>

#include "GarageStartFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "menus/LevelInformation.h"
#include "menus/TrackListData.h"
#include "ui/UIGridSelected.h"

namespace {

class CareerPlaythrough : public GarageStartFixture {
protected:
    void OpenCareer() {
        if (!Shown("Career Button")) {
            ASSERT_TRUE(ClickObject("NextEntriesButton"));
        }
        ASSERT_TRUE(StepUntil([] { return Shown("Career Button"); }, 3.0));
        ASSERT_TRUE(ClickObject("Career Button"));
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "career_menu"; }, 5.0)) << ActiveScene();
        RunSeconds(1.0);
    }
    static UIGridSelected* Arenas() {
        auto* go = Live("arenaGrid");
        return go ? go->GetComponent<UIGridSelected>() : nullptr;
    }
    static int ArenaItems() {
        auto* go = Live("arenaGrid");
        int n = 0;
        for (int i = 0; go && i < go->transform()->childCount(); ++i)
            if (go->transform()->GetChild(i)->gameObject()->GetComponent<LevelInformation>()) ++n;
        return n;
    }
};

TEST_F(CareerPlaythrough, TheGarageEntryOpensTheCareerMenuAndBackOrEscapeReturns) {
    OpenCareer();
    if (HasFatalFailure()) return;
    KeepShot(Frame(), "BRIMHALT_KEEP_CAREER_SHOTS", "/tmp/career_menu.png");
    EXPECT_EQ(ArenaItems(), static_cast<int>(TrackListData::Instance()->tracks.size()));
    ExpectGolden(Frame(), "tests/playthrough/golden/career_menu.png");

    // The race minutes step on each tap and wrap.
    EXPECT_EQ(LabelText("Minutes"), "5");
    ASSERT_TRUE(ClickObject("TimeButton"));
    Step(2);
    EXPECT_EQ(LabelText("Minutes"), "10");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("gameTime"), 600);

    ASSERT_TRUE(ClickObject("Back"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 10.0)) << ActiveScene();
    RunSeconds(1.0);
    OpenCareer();
    if (HasFatalFailure()) return;
    Press(engine::KeyCode::Escape);
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 10.0)) << ActiveScene();
}

TEST_F(CareerPlaythrough, TheArrowsChooseTheTestTrack) {
    OpenCareer();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 10 && PlayerPrefsWrapper::GetString("scene") != "TestTrack"; ++i) {
        ASSERT_TRUE(ClickObject("Right"));
        RunSeconds(0.3);

    }
    ASSERT_EQ(PlayerPrefsWrapper::GetString("scene"), "TestTrack");
    ChooseItem("Free Mode", [] { return PlayerPrefsWrapper::GetString("gameType") == "free"; });
    ChooseItem("Medium", [] { return PlayerPrefsWrapper::GetString("gameDifficulty") == "Medium"; });
    KeepShot(Frame(), "BRIMHALT_KEEP_CAREER_SHOTS", "/tmp/career_right.png");
    ASSERT_TRUE(ClickObject("Go"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack"; }, 20.0)) << ActiveScene();
    RunSeconds(2.0);
    KeepShot(Frame(), "BRIMHALT_KEEP_CAREER_SHOTS", "/tmp/career_track.png");
    auto* cars = Live("ParkedCars");
    ASSERT_TRUE(cars);
    int parked = 0;
    for (int i = 0; i < cars->transform()->childCount(); ++i)
        if (Live(cars->transform()->GetChild(i)->gameObject()->name())) ++parked;
    EXPECT_EQ(parked, 4);
}

} // namespace
