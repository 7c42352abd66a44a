// The online level loader (placeholder, hop, handshake, 20 s fallback) and the shutter it drives.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "garage/ShutterClass.h"
#include "multiplayer/NetworkLobby.h"
#include "support/SceneFlowFixture.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingMultiLevel.h"

// Adds a lobby to the scene-flow fixture, along with helpers that look up the loader and the
// shutters afresh on each call, since both come and go during a test.
class OnlineLevelLoaderTest : public SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        auto* go = engine::GameObject::Create("NetworkLobby");
        // The tests change scenes, and the lobby's call counter is read after the last change, so
        // the object has to survive them.
        engine::DontDestroyOnLoad(go);
        lobby = go->AddComponent<NetworkLobby>();
    }
    static ProgressLoadingMultiLevel* Loader() { return ProgressLoadingMultiLevel::progressBar.get(); }
    // A finished loader is switched off and not destroyed, so "hidden" requires that it still
    // exists.
    static bool Hidden() { return Loader() && !Loader()->gameObject()->activeSelf(); }
    static int Shutters() { return static_cast<int>(engine::FindObjectsOfType<ShutterClass>().size()); }
    // A load counts as finished when the loader is hidden and the last shutter is gone. The 30 s
    // allowed here are more than the loader's own limit of 20 s.
    bool RunLoad() { return RunUntil([] { return Hidden() && Shutters() == 0; }, 30.0); }
    static ShutterClass* NewShutter() {
        engine::GameObject* root = engine::Instantiate(engine::Resources::LoadTemplate("prefs/UI Root (2D) (Shutter2)"));
        return root->GetComponentInChildren<ShutterClass>();
    }
    static bool TimeLimitShown() {
        return GuiManager::lastLabel && GuiManager::lastLabel->name().find("TimeLimitExceeded") != std::string::npos;
    }

    NetworkLobby* lobby = nullptr;
};

TEST_F(OnlineLevelLoaderTest, PlaceholderThenLevelShowsOnceAndLoadsOnlyTheLevel) {
    int before = 0;
    ProgressLoadingMultiLevel::loadLevel("EmptyScene", [&] { ++before; });
    ASSERT_NE(Loader(), nullptr);
    // "EmptyScene" acts as a placeholder: the request closes the shutter but loads nothing.
    RunFrames(60);   // the shutter has closed; the routine waits for a real level
    EXPECT_TRUE(loadedScenes.empty());
    EXPECT_FALSE(ProgressLoadingMultiLevel::levelLoaded);

    ProgressLoadingMultiLevel::loadLevel("X", [&] { ++before; });
    // The second request takes over the shutter of the first and doesn't add another.
    EXPECT_EQ(Shutters(), 1);
    ASSERT_TRUE(RunLoad());
    // EmptyScene appears here as the hop on the way to X, not as the result of the first request.
    EXPECT_EQ(loadedScenes, (std::vector<std::string>{"EmptyScene", "X"}));
    // Both requests passed a callback that raises this counter, so a count of 1 means that one of
    // them ran, and ran once.
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(ProgressLoadingMultiLevel::levelLoaded);
    EXPECT_FALSE(ProgressLoadingMultiLevel::OnBeforeLoad);
    EXPECT_EQ(lobby->levelLoadedCalls, 1);
    EXPECT_FALSE(Loader()->levelToLoad.has_value());
    EXPECT_TRUE(log.Contains("Loading level False tooks "));
}

TEST_F(OnlineLevelLoaderTest, RepeatedRequestRestartsTheLimit) {
    ProgressLoadingMultiLevel::loadLevel("EmptyScene", nullptr);
    RunGameSeconds(15.0);
    ProgressLoadingMultiLevel::loadLevel("EmptyScene", nullptr);
    // By now 30 s have passed since the first request but only 15 since the second, so a limit
    // that had not restarted would have shown. Five seconds remain, and the wait below allows six.
    RunGameSeconds(15.0);
    EXPECT_FALSE(TimeLimitShown());
    EXPECT_TRUE(loadedScenes.empty());
    EXPECT_TRUE(RunUntil(TimeLimitShown, 6.0));
}

TEST_F(OnlineLevelLoaderTest, LimitCountsGameTimeThenFallsBackToTheGarageAndOpens) {
    ProgressLoadingMultiLevel::loadLevel("EmptyScene", nullptr);
    engine::Time::SetTimeScale(0.0f);
    // Thirty seconds of real time at scale 0 add nothing to the limit, so the full 20 s still lie
    // ahead afterwards.
    RunSeconds(30.0);
    EXPECT_FALSE(TimeLimitShown());
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(RunUntil(TimeLimitShown, 20.5));
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(ActiveScene(), "MainmenuGarage");
}

TEST_F(OnlineLevelLoaderTest, FallbackWhileALevelIsRequestedStillOpensTheShutter) {
    // A level request whose shutter never closes: the routine never starts.
    ProgressLoadingMultiLevel::loadLevel("X", nullptr);
    ShutterClass* own = Loader()->shutterObject.get();
    ASSERT_NE(own, nullptr);
    // Holds the closing animation, while the loader's 20 s keep running; 21 s take it past the
    // limit.
    own->SetisPaused(true);
    RunGameSeconds(21.0);
    EXPECT_TRUE(TimeLimitShown());
    EXPECT_FALSE(Loader()->shutterAlreadyApplied);
    // Lets the shutter finish closing, after which the fallback can load the garage and open it.
    own->SetisPaused(false);
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(ActiveScene(), "MainmenuGarage");
}

TEST_F(OnlineLevelLoaderTest, DoDestroyRemovesScreenAndShutterAtOnce) {
    ProgressLoadingMultiLevel::loadLevel("EmptyScene", nullptr);
    ASSERT_EQ(CountNamed("Shutter Object"), 1);
    ProgressLoadingMultiLevel::DoDestroy();
    // No frame has run since the call, so loader and shutter must be gone immediately.
    EXPECT_EQ(Loader(), nullptr);
    EXPECT_EQ(CountNamed("Shutter Object"), 0);
}

TEST_F(OnlineLevelLoaderTest, DestroyedLoaderTakesItsShutterAtOnce) {
    ProgressLoadingMultiLevel::loadLevel("EmptyScene", nullptr);
    ASSERT_EQ(CountNamed("Shutter Object"), 1);
    // Bypasses DoDestroy, so the loader's own destruction has to take the shutter with it.
    engine::DestroyImmediate(Loader()->gameObject());
    EXPECT_EQ(Loader(), nullptr);
    EXPECT_EQ(CountNamed("Shutter Object"), 0);

    // Also when everything goes down together.
    ProgressLoadingMultiLevel::loadLevel("EmptyScene", nullptr);
    ASSERT_EQ(CountNamed("Shutter Object"), 1);
    engine::Engine::Shutdown();
    EXPECT_EQ(Loader(), nullptr);
}

TEST_F(OnlineLevelLoaderTest, ShutterAtTimeScaleZeroEndsAfterItsClipInRealTime) {
    ShutterClass* shutter = NewShutter();
    shutter->back_Anim = true;
    engine::Time::SetTimeScale(0.0f);
    const float length = shutter->animation()->clip->length();
    RunSeconds(length * 0.5);
    EXPECT_FALSE(shutter->animFinished);
    // Half the clip and then the other half plus 0.05 s: the end is passed by a small margin, in
    // real time.
    RunSeconds(length * 0.5 + 0.05);
    EXPECT_TRUE(shutter->animFinished);

    // The reference turns false once its object is destroyed, which a plain pointer could not
    // show.
    engine::Ref<ShutterClass> ref(shutter);
    shutter->back_Anim = false;
    shutter->backAnim();
    RunSeconds(length + 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(OnlineLevelLoaderTest, OnlyTheFirstShutterOfTheRunKeepsItsHint) {
    NewShutter();
    EXPECT_EQ(CountNamed("ShutterHint"), 1);
    NewShutter();
    // The second shutter's hint may last until the next frame; after it one hint is left, the
    // first shutter's.
    RunFrames(1);
    EXPECT_EQ(CountNamed("ShutterHint"), 1);
}

TEST_F(OnlineLevelLoaderTest, PausingRemembersTheSpeed) {
    ShutterClass* shutter = NewShutter();
    shutter->back_Anim = true;
    shutter->SetisPaused(true);
    EXPECT_TRUE(shutter->isPaused());
    RunSeconds(1.0);
    EXPECT_FALSE(shutter->animFinished);
    shutter->SetisPaused(false);
    // Resuming brings back the speed from before the pause, not a stopped clip.
    EXPECT_EQ(shutter->shutterState->speed, 1.0f);
    RunSeconds(1.0);
    EXPECT_TRUE(shutter->animFinished);
}
