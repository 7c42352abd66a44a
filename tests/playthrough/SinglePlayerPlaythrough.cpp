// The single-player road as a player takes it: from the garage through the mode and track
// pages, the loading screen, a time trial to its end and again, the pause menu and back; a
// free drive; the no-fuel dialog by keyboard; and every dialog of the table drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UIWidget.h"
#include "menus/CheckLanguage.h"
#include "profile/GameData.h"
#include "support/PlaythroughFixture.h"
#include "ui/DialogTable.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingLevel.h"

namespace {

using engine::KeyCode;
namespace theme = content::theme;

class SinglePlayerPlaythrough : public PlaythroughFixture {
protected:
    void SetUp() override {
        PlaythroughFixture::SetUp();
        StartAsReturningPlayer();
    }
    void TearDown() override {
        Release(KeyCode::UpArrow);
        PlaythroughFixture::TearDown();
    }

    // A player who chose a language on an earlier start: the chooser is skipped.
    void StartAsReturningPlayer() {
        engine::PlayerPrefs::SetInt(CheckLanguage::FlagKey(), 1);
        engine::PlayerPrefs::Save();
        Restart();
        ASSERT_TRUE(StepUntil([] { return InGarage(); }, 60.0)) << ActiveScene();
        ApplyReturningDeviceDefaults();
        PassGarageTutorial();
        if (HasFatalFailure()) return;
        RunSeconds(1.0);
    }

    static bool InGarage() { return ActiveScene() == "MainmenuGarage" && Shown("SinglePlayerButton"); }
    static void Save(const engine::Picture& p, const std::string& name) { KeepShot(p, "ROAD_SHOTS", "/tmp/road-" + name + ".png"); }
    static float Fuel() { return GameData::Current() ? GameData::Current()->Fuel : -1.0f; }

    // The item's frame is drawn around it, in the selection colour.
    void ExpectFramed(const engine::Picture& frame, const std::string& item) {
        const auto r = ObjectRect(item);
        ASSERT_TRUE(r) << item;
        EXPECT_TRUE(RectHasInk(frame, {r->x - 6, r->y - 6, r->w + 12, 8}, ToRgb(theme::Colours::kSelection), 30, 100)) << item;
    }

    void OpenModePage() {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("free") && Shown("time"); }, 5.0));
        RunSeconds(0.5);
    }

    // Mode, then the test track, through the loading screen into the scene's intro.
    void DriveToTheTestTrack(const std::string& mode, bool goldens) {
        OpenModePage();
        if (goldens) {
            const engine::Picture modes = Frame();
            ExpectFramed(modes, "free");
            // The chosen mode's name in full; the others are drawn faded.
            EXPECT_TRUE(RectHasInk(modes, *ObjectRect("free"), ToRgb(theme::Colours::kText), 40, 60)) << "mode names";
            ExpectGolden(modes, "tests/playthrough/golden/mode_page.png");
        }
        ChooseItem(mode, [] { return Shown("TestTrack"); });
        RunSeconds(0.6);
        if (goldens) {
            const engine::Picture tracks = Frame();
            // The first track that can be chosen, the catalogue's first, is selected on arrival.
            ExpectFramed(tracks, "ParkingDrift");
            ExpectGolden(tracks, "tests/playthrough/golden/track_page.png");
            // Every track of the catalogue has its level: each can be chosen.
            for (const char* track : {"ParkingDrift", "Solvance", "AirportDrift", "SkiZantharDrift", "SoccerDrift", "TestTrack"}) {
                engine::GameObject* item = Live(track);
                ASSERT_TRUE(item) << track;
                EXPECT_TRUE(item->GetComponent<engine::UIBoxCollider>()) << track;
            }
        }
        bool sawLoading = false;
        for (int click = 0; click < 3 && Shown("TestTrack"); ++click) {
            ASSERT_TRUE(ClickObject("TestTrack"));
            for (int i = 0; i < 40 && !sawLoading; ++i) {
                engine::GameObject* bar = ProgressLoadingLevel::progressBar.get();
                engine::Transform* text = bar ? bar->transform()->Find("LoadingText") : nullptr;
                auto* widget = text ? text->gameObject()->GetComponent<engine::UIWidget>() : nullptr;
                if (goldens && !sawLoading && bar && bar->activeInHierarchy() && widget && widget->isActiveAndEnabled()) {
                    sawLoading = true;
                    const engine::Picture loading = Frame();
                    Save(loading, "loading");
                    EXPECT_TRUE(RectHasInk(loading, {340, 180, 600, 220}, ToRgb(theme::Colours::kAccent), 40, 200)) << "icon";
                    EXPECT_TRUE(RectHasInk(loading, {300, 480, 680, 60}, ToRgb(theme::Colours::kTextDim), 40, 60)) << "a tip";
                    ExpectGolden(loading, "tests/playthrough/golden/loading.png", 24, 0.03);
                }
                Step();
            }
        }
        if (goldens) {
            EXPECT_TRUE(sawLoading);
        }
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0));
    }

    // The intro skipped by a click, then the countdown to "Go".
    void SkipIntroAndCountDown(bool golden) {
        RunSeconds(0.7);   // the shutter opens
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("3"); }, 10.0));
        Step(2);
        if (golden) {
            const engine::Picture count = Frame();
            Save(count, "countdown");
            // The "3", large and in the accent colour, in the middle of the screen.
            EXPECT_TRUE(RectHasInk(count, {560, 180, 160, 200}, ToRgb(theme::Colours::kAccent), 40, 2000));
            ExpectGolden(count, "tests/playthrough/golden/hud_countdown.png", 24, 0.03);
        }
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
    }

    void PauseAndLeaveToTheGarage(bool golden) {
        ASSERT_TRUE(ClickObject("Pause Button"));
        ASSERT_TRUE(StepUntil([] { return Shown("Main Menu Button"); }, 2.0));
        Step(1);
        if (golden) {
            const engine::Picture pause = Frame();
            EXPECT_TRUE(RectHasInk(pause, *ObjectRect("Resume Button"), ToRgb(theme::Colours::kAccent), 30, 2000));
            EXPECT_TRUE(RectHasInk(pause, *ObjectRect("Main Menu Button"), ToRgb(theme::Colours::kText), 40, 60));
            ExpectGolden(pause, "tests/playthrough/golden/pause_menu.png", 24, 0.03);
        }
        ASSERT_TRUE(ClickObject("Main Menu Button"));
        ASSERT_TRUE(StepUntil([] { return InGarage(); }, 20.0)) << ActiveScene();
    }
};

TEST_F(SinglePlayerPlaythrough, ATimeTrialByMouseToItsEndAgainAndBackToTheGarage) {
    const float fuel = Fuel();
    DriveToTheTestTrack("time", true);
    SkipIntroAndCountDown(true);

    Hold(KeyCode::UpArrow);
    ASSERT_TRUE(CoarseUntil([] { return Shown("Continue"); }, 45.0));
    Step(2);
    const engine::Picture over = Frame();
    EXPECT_TRUE(RectHasInk(over, {440, 180, 400, 80}, ToRgb(theme::Colours::kAccent), 40, 300)) << "the title";
    EXPECT_TRUE(RectHasInk(over, {540, 300, 200, 90}, ToRgb(theme::Colours::kText), 40, 100)) << "the score";
    ExpectGolden(over, "tests/playthrough/golden/game_over.png", 24, 0.04);
    Release(KeyCode::UpArrow);
    EXPECT_NEAR(Fuel(), fuel - 1.0f, 0.25f);

    // "Continue" loads the track again: a second trial, one more fuel.
    ASSERT_TRUE(ClickObject("Continue"));
    ASSERT_TRUE(StepUntil([] { return Shown("SkipIntro"); }, 30.0));
    SkipIntroAndCountDown(false);
    EXPECT_NEAR(Fuel(), fuel - 2.0f, 0.25f);
    Hold(KeyCode::UpArrow);
    CoarseUntil([] { return false; }, 3.0);
    Release(KeyCode::UpArrow);
    PauseAndLeaveToTheGarage(true);
    EXPECT_NEAR(Fuel(), fuel - 2.0f, 0.25f);
}

TEST_F(SinglePlayerPlaythrough, AFreeDriveAndBackThroughThePauseMenu) {
    const float fuel = Fuel();
    DriveToTheTestTrack("free", false);
    SkipIntroAndCountDown(false);
    Hold(KeyCode::UpArrow);
    CoarseUntil([] { return false; }, 5.0);
    // Space is the handbrake: while driving it presses no button of the HUD.
    Press(KeyCode::Space);
    Press(KeyCode::Return);
    Step(2);
    EXPECT_FALSE(Shown("Main Menu Button")) << "the handbrake paused the game";
    EXPECT_EQ(engine::UIKeyNavigation::selected(), nullptr);
    Release(KeyCode::UpArrow);
    // The world is drawn: grass and asphalt below the horizon, sky above.
    const engine::Picture drive = Frame();
    EXPECT_FALSE(IsOneColour(drive));
    EXPECT_GT(CountContrast(drive, {0, 380, 1280, 300}), 2000);
    PauseAndLeaveToTheGarage(false);
    EXPECT_NEAR(Fuel(), fuel, 0.25f);
}

TEST_F(SinglePlayerPlaythrough, WithoutFuelTheTrialAsksForFuelAndTheKeyboardAnswers) {
    GameData::Current()->Fuel = 0.0f;
    OpenModePage();
    // Keyboard only: Right moves to "Time Trial", Return chooses it.
    Press(KeyCode::RightArrow);
    RunSeconds(0.5);
    EXPECT_EQ(engine::UIKeyNavigation::selected(), Live("time"));
    Press(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return Shown("Messages/FuelRefill"); }, 3.0));
    Step(2);
    const engine::Picture dialog = Frame();
    EXPECT_TRUE(RectHasInk(dialog, {400, 200, 480, 200}, ToRgb(theme::Colours::kAccent), 40, 300)) << "title and button";
    ExpectGolden(dialog, "tests/playthrough/golden/no_fuel_dialog.png");
    EXPECT_FALSE(Shown("TestTrack")) << "no track page without fuel";
    // The dialog has the keys: Return presses its button and closes it, back to the garage.
    Press(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return !Live("Messages/FuelRefill"); }, 3.0));
    EXPECT_TRUE(StepUntil([] { return InGarage(); }, 3.0));
}

TEST_F(SinglePlayerPlaythrough, EveryDialogOfTheTableIsDrawnAboveTheScreensWithItsButtons) {
    std::set<std::string> resources;
    for (const DialogRow& row : DialogTable())
        if (!row.resource.empty()) resources.insert(row.resource);
    ASSERT_GT(resources.size(), 80u);
    const Rgb panel = ToRgb(theme::Colours::kPanel);
    for (const std::string& resource : resources) {
        engine::GameObject* dialog = GuiManager::createGui(resource);
        ASSERT_TRUE(dialog) << resource;
        Step(2);
        const engine::Picture p = Frame();
        EXPECT_TRUE(RectHasInk(p, {560, 330, 160, 60}, panel, 30, 500) || RectHasInk(p, {560, 330, 160, 60}, ToRgb(theme::Colours::kText), 40, 50))
            << resource << ": its panel";
        bool pressable = false;
        for (auto* nav : dialog->GetComponentsInChildren<engine::UIKeyNavigation>()) pressable = pressable || engine::UIKeyNavigation::IsNavigable(nav->gameObject());
        if (pressable) {
            engine::GameObject* selected = engine::UIKeyNavigation::selected();
            EXPECT_TRUE(selected && selected->transform()->root()->gameObject() == dialog) << resource << ": the keys go to the top dialog";
        }
        for (auto* box : dialog->GetComponentsInChildren<engine::UIBoxCollider>()) {
            if (box->gameObject()->name().rfind("button ", 0) != 0) continue;
            engine::Rect r;
            ASSERT_TRUE(engine::UIKeyNavigation::ScreenRect(box->gameObject(), r)) << resource;
            engine::UIHit hit;
            ASSERT_TRUE(engine::UICamera::Raycast({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, hit)) << resource;
            EXPECT_EQ(hit.gameObject, box->gameObject()) << resource << " " << box->gameObject()->name();
        }
        engine::DestroyImmediate(dialog);
    }
}

} // namespace
