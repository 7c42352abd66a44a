// The menu manager: one survivor, frame rate, "LastPlayed", garage loads, quit, the overlay.
#include <gtest/gtest.h>

#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "profile/GameData.h"
#include "startup/Command.h"
#include "startup/Manager.h"
#include "support/SceneFlowFixture.h"
#include "ui/UILabelDynamic.h"

namespace {

// The manager does its setup while the component is being added, so callers can check the results
// without running a frame. For a second manager the returned pointer may already refer to a
// destroyed component.
Manager* NewManager(const char* name = "manager") { return engine::GameObject::Create(name)->AddComponent<Manager>(); }

engine::UICamera* NewEventCamera(const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::Camera>();
    return go->AddComponent<engine::UICamera>();
}

} // namespace

class MenuManagerTest : public SceneFlowFixture {
protected:
    // Gives null while the manager has no overlay. When there is one, a child named Camera1 must
    // exist, since the result of Find is used unchecked.
    engine::Camera* OverlayCamera(Manager* m) {
        return m->loading ? m->loading->transform()->Find("Camera1")->gameObject()->GetComponent<engine::Camera>() : nullptr;
    }
};

TEST_F(MenuManagerTest, AloneItMarksItselfSurvivesLoadsAndSetsThirtyFrames) {
    // Starting from 60 makes the later 30 proof that the manager set it.
    engine::Application::SetTargetFrameRate(60);
    Manager* m = NewManager();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->dontDestroy);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    LoadNow("TestB");
    EXPECT_EQ(Manager::Instance(), m);
    ASSERT_NE(Command::Empty.get(), nullptr);
    EXPECT_TRUE(Command::Empty->isEmpty);
}

TEST_F(MenuManagerTest, ALaterManagerDestroysItsOwnObject) {
    Manager* first = NewManager("first");
    Command* empty = Command::Empty.get();
    // The Ref reads as false once its component is destroyed, which a raw pointer could not show.
    engine::Ref<Manager> second(NewManager("second"));
    EXPECT_FALSE(second);
    EXPECT_EQ(Command::Empty.get(), empty);
    // Command::Empty is the shared answer for a level with no command; the second manager must not
    // have replaced it.
    EXPECT_EQ(first->GetCommandLoaded("TestB"), empty);
    EXPECT_EQ(CountNamed("second"), 0);
    // With the static pointer cleared, Instance has to search the scene, and it must find the
    // survivor.
    Manager::instance = nullptr;
    EXPECT_EQ(Manager::Instance(), first);
}

TEST_F(MenuManagerTest, TwoUnmarkedManagersInOneSceneLeaveOne) {
    // Both managers are created inside one scene load, so neither has outlived a load before they
    // meet.
    engine::SceneRegistry::Add("TwoManagers", [] {
        NewManager("one");
        NewManager("two");
    });
    LoadNow("TwoManagers");
    EXPECT_EQ(engine::FindObjectsOfType<Manager>().size(), 1u);
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_TRUE(Manager::Instance()->dontDestroy);
}

TEST_F(MenuManagerTest, ActivationStoresLastPlayedWithLiteralBreaks) {
    // 2026-03-05 07:09 UTC, shown two hours ahead.
    engine::WallClock::SetTimeSource([] { return std::int64_t{639082913400000000}; });
    // The offset is in minutes: 120 turns 07:09 into 09:09.
    engine::WallClock::SetTimeZoneOffset(120);
    NewManager();
    // Each break is stored as a backslash followed by the letter n, not as a newline character,
    // and the day comes before the month.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("LastPlayed"), "\\n05/03/2026\\n09:09\\n");
    // The clock settings are static and would otherwise carry over into later tests.
    engine::WallClock::ResetTimeSource();
    engine::WallClock::SetTimeZoneOffset(std::nullopt);
}

TEST_F(MenuManagerTest, GarageLoadRestoresFrameRateAndRecorders) {
    NewManager();
    engine::Application::SetTargetFrameRate(60);
    GameData::Enable = false;
    // TestB is the counterexample: an ordinary scene leaves the 60 alone, so the 30 below comes
    // from the garage load.
    LoadNow("TestB");
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    LoadNow("MainmenuGarage");
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_TRUE(GameData::Enable);
}

TEST_F(MenuManagerTest, QuitRestoresTimeScaleAndClosesProfiles) {
    NewManager();
    RunFrames(1);
    GameData* profile = GameData::Current();
    ASSERT_NE(profile, nullptr);
    // A scale other than 1 is needed to see that quitting resets it.
    engine::Time::SetTimeScale(0.25f);
    engine::Engine::SendAppQuit();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The profile counts as closed here when it no longer has a journal.
    EXPECT_FALSE(profile->HasJournal());
    GameData::ClearProfiles();
}

TEST_F(MenuManagerTest, OverlayShowsTheNewestEntryUntilAllAreHidden) {
    Manager* m = StartManager();
    ASSERT_NE(m, nullptr);
    engine::Camera* camera = OverlayCamera(m);
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->enabled());

    m->ShowLoading("A");
    m->ShowLoading("B", false);
    // Hiding A, the older entry, leaves B on show, so the label and the camera stay with B.
    m->HideLoading("A");
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(m->loadingLabel->TextKey(), "B");
    // B was shown with false as its second argument, which leaves its label with type None.
    EXPECT_EQ(m->loadingLabel->type, UILabelDynamic::Type::None);
    // A key that was never shown must not take another entry with it.
    m->HideLoading("missing");
    EXPECT_TRUE(camera->enabled());
    m->HideLoading("B");
    EXPECT_FALSE(camera->enabled());
}

TEST_F(MenuManagerTest, FreezingEntryHoldsInputUntilEveryEntryIsHidden) {
    Manager* m = StartManager();
    engine::UICamera* kept = NewEventCamera("Kept");
    engine::Ref<engine::UICamera> gone(NewEventCamera("Gone"));

    // The third argument asks for the freeze, and it turns off both event cameras.
    m->ShowLoading("freeze", true, true);
    m->ShowLoading("plain", true, false);
    EXPECT_FALSE(kept->enabled());
    EXPECT_FALSE(gone->enabled());
    // One held camera is destroyed during the freeze, so the release must skip it and still turn
    // the other back on.
    engine::DestroyImmediate(gone->gameObject());

    m->HideLoading("freeze");
    // The freezing entry is gone, but the plain one still shows, and input stays held until no
    // entry is left.
    EXPECT_FALSE(kept->enabled());
    m->HideLoading("plain");
    EXPECT_TRUE(kept->enabled());
    EXPECT_TRUE(m->toHoldInput.empty());
}
