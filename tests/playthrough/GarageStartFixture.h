#pragma once
// Player tests that begin in the garage as a returning player gets it: the language chosen on
// an earlier start, the game started from its first scene against the development server.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "menus/CheckLanguage.h"
#include "multiplayer/GameRoomService.h"
#include "profile/InAppRecieptManager.h"
#include "rankings/CompetitionManager.h"
#include "support/PlaythroughFixture.h"

class GarageStartFixture : public PlaythroughFixture {
protected:
    static constexpr Rgb kTextInk{245, 245, 240};

    void SetUp() override {
        PlaythroughFixture::SetUp();
        if (HasFatalFailure()) return;
        BeforeStart();
        if (HasFatalFailure()) return;
        // A returning player: the chooser stored the language choice on an earlier start.
        engine::PlayerPrefs::SetInt(CheckLanguage::FlagKey(), 1);
        engine::PlayerPrefs::Save();
        Restart();
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 30.0)) << ActiveScene();
        ApplyReturningDeviceDefaults();
        // The stand-in's balance reply reaches the coin count.
        ASSERT_TRUE(StepUntil([] { return LabelText("CoinsCount") == "500"; }, 15.0)) << LabelText("CoinsCount");
        if (passTutorial) PassGarageTutorial();
        if (HasFatalFailure()) return;
        RunSeconds(1.0);   // the carousel and the button tints settle
    }

    // Runs before the returning player's start.
    virtual void BeforeStart() {}
    // The first garage's tutorial is paged through before the test (off: the test meets it).
    bool passTutorial = true;

    void TearDown() override {
        PlaythroughFixture::TearDown();
        // The run-long room client holds the lobby of this run's splash: a new run makes its own.
        GameRoomService::Reset();
        CompetitionManager::ResetForTests();
        InAppRecieptManager::ResetForTests();
        CarInformations::ResetForTests();
    }

    static std::string LabelText(const std::string& name) { return LabelText(Live(name)); }
    static std::string LabelText(engine::GameObject* go) {
        auto* label = go ? go->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "<no label>";
    }

    // The object's click rectangle on screen, from the top-left (empty when off screen).
    static PixelRect RectOf(engine::GameObject* go) {
        engine::Rect r;
        if (!go || !go->activeInHierarchy() || !engine::UIKeyNavigation::ScreenRect(go, r)) return {};
        const int x0 = static_cast<int>(r.x + 0.5f), x1 = static_cast<int>(r.x + r.width + 0.5f);
        const int top = static_cast<int>(static_cast<float>(kHeight) - (r.y + r.height) + 0.5f);
        const int bottom = static_cast<int>(static_cast<float>(kHeight) - r.y + 0.5f);
        return {x0, top, x1 - x0, bottom - top};
    }

    void ClickOn(engine::GameObject* go) {
        const PixelRect r = RectOf(go);
        ASSERT_GT(r.w, 0) << (go ? go->name() : "null") << " is not on screen";
        Click(r.x + r.w / 2, r.y + r.h / 2);
    }

    // Single player, free drive, the track by clicks (arrows bring in an item beyond the
    // screen's edge), through the loading screen, the intro skipped: driving.
    void OpenFreeDriveOn(const std::string& track) {
        auto choose = [&](const std::string& name, const std::function<bool()>& chosen) {
            for (int i = 0; i < 8 && !chosen(); ++i) {
                const auto r = ObjectRect(name);
                if (!r || r->x < 0 || r->x + r->w > kWidth) Press(engine::KeyCode::RightArrow);
                else if (!ClickObject(name)) return;
                RunSeconds(0.6);
            }
            ASSERT_TRUE(chosen()) << name;
        };
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
        RunSeconds(0.5);
        choose("free", [&] { return Shown(track); });
        RunSeconds(0.6);
        choose(track, [&] { return !Shown(track) || ActiveScene() == track; });
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == track && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
        RunSeconds(0.7);   // the shutter opens
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
    }

    // Single player, Two Against Two, the soccer arena by clicks, through the loading screen to
    // the intro flight with its skip button shown and the shutter open.
    void OpenTheArenasIntro() {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("singleAI"); }, 5.0));
        RunSeconds(0.5);
        ChooseItem("singleAI", [] { return Shown("SoccerDrift"); });
        RunSeconds(0.6);
        ChooseItem("SoccerDrift", [] { return !Shown("SoccerDrift"); });
        ASSERT_TRUE(StepUntil([] { return Shown("SkipIntro"); }, 30.0)) << ActiveScene();
        RunSeconds(0.7);   // the shutter opens
    }

    // Single player, Free Drive and the test track by clicks, the intro skipped, until the race
    // takes input.
    void DriveIntoTheTestTrack() {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
        RunSeconds(0.5);
        ChooseItem("free", [] { return Shown("TestTrack"); });
        RunSeconds(0.6);
        ChooseItem("TestTrack", [] { return !Shown("TestTrack") || ActiveScene() == "TestTrack"; });
        ASSERT_TRUE(CoarseUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
        RunSeconds(0.7);
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
    }
};
