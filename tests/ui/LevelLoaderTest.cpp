// The single-player level loader: shutter, hop through "EmptyScene", background load,
// cameras, history, tips and the double request.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "garage/ShutterClass.h"
#include "platform/RoomClient.h"
#include "support/SceneFlowFixture.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/Tips.h"

// Runs the loader through whole loads and watches it from outside. The loader is looked up anew
// through its static progressBar on every call, so Loader() is null until a first load has made
// it.
class LevelLoaderTest : public SceneFlowFixture {
protected:
    static ProgressLoadingLevel* Loader() {
        return ProgressLoadingLevel::progressBar ? ProgressLoadingLevel::progressBar->GetComponent<ProgressLoadingLevel>() : nullptr;
    }
    // False while there is no loader at all, so waiting on it cannot end before a load has begun.
    static bool Hidden() { return Loader() && !Loader()->gameObject()->activeSelf(); }
    static int Shutters() { return static_cast<int>(engine::FindObjectsOfType<ShutterClass>().size()); }
    // The loader hidden and its shutter gone.
    bool RunLoad() { return RunUntil([] { return Hidden() && Shutters() == 0; }); }
    // The load passes through EmptyScene, which would destroy an ordinary scene camera. This one
    // is kept across loads, so a test can go on using the pointer afterwards.
    static engine::UICamera* PersistentEventCamera(const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Camera>();
        engine::DontDestroyOnLoad(go);
        return go->AddComponent<engine::UICamera>();
    }
    static int TipShown() {
        // The search includes inactive objects, so the tips are found even while the loader is
        // hidden. The result is the index of the first enabled tip, or -1 if none is enabled.
        auto* tips = Loader()->gameObject()->GetComponentInChildren<Tips>(true);
        for (std::size_t i = 0; i < tips->tips.size(); ++i)
            if (tips->tips[i]->enabled()) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(LevelLoaderTest, ClosesHopsLoadsInTheBackgroundAndOpens) {
    engine::UICamera* camera = PersistentEventCamera("SceneCamera");
    ProgressLoadingLevel::loadLevel("TestB", false);
    ASSERT_NE(Loader(), nullptr);
    EXPECT_EQ(Shutters(), 1);
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(ProgressLoadingLevel::requests.size(), 1u);

    RunFrames(10);   // the shutter is still closing: nothing loads yet
    EXPECT_TRUE(loadedScenes.empty());
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(loadedScenes, (std::vector<std::string>{"EmptyScene", "TestB"}));
    EXPECT_EQ(ActiveScene(), "TestB");
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(Loader()->levelList.size(), 1u);
}

TEST_F(LevelLoaderTest, PresentShutterIsNeitherAwaitedNorOpened) {
    engine::GameObject* present = engine::Instantiate(engine::Resources::LoadTemplate("prefs/UI Root (2D) (Shutter2)"));
    engine::DontDestroyOnLoad(present);
    ShutterClass* shutter = present->GetComponentInChildren<ShutterClass>();
    shutter->back_Anim = true;
    ProgressLoadingLevel::loadLevel("TestB", false);
    EXPECT_TRUE(Loader()->shutterAlreadyApplied);
    RunFrames(2);
    // Two frames are enough here, while a load that closes its own shutter has loaded nothing
    // after ten.
    EXPECT_EQ(loadedScenes.front(), "EmptyScene");
    // RunLoad would wait for the shutter count to reach zero, which must not happen here, so only
    // the loader's hiding is awaited. The 60 frames after it leave time for a wrong opening to
    // show.
    ASSERT_TRUE(RunUntil([] { return Hidden(); }));
    RunFrames(60);
    ASSERT_EQ(Shutters(), 1);
    EXPECT_TRUE(shutter->back_Anim);
}

TEST_F(LevelLoaderTest, ConnectedRoomClientIsDisconnected) {
    platform::RoomClient& client = ConnectGameClient();
    ASSERT_TRUE(client.IsConnected());
    ProgressLoadingLevel::loadLevel("TestB", false);
    ASSERT_TRUE(RunLoad());
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.LastCause(), platform::DisconnectCause::DisconnectByClient);
    EXPECT_TRUE(log.Contains("Disconnecting from Server"));
}

TEST_F(LevelLoaderTest, StepsBackThroughTheHistory) {
    ProgressLoadingLevel::loadLevel("TestA", false);
    ASSERT_TRUE(RunLoad());
    ProgressLoadingLevel::loadLevel("TestB", false);
    ASSERT_TRUE(RunLoad());
    // The history grows from TestA to TestA, TestB. Stepping back drops TestB and loads TestA
    // without entering it a second time, so one entry is left.
    ProgressLoadingLevel::loadPrevLevel();
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(ActiveScene(), "TestA");
    ASSERT_EQ(Loader()->levelList.size(), 1u);
    EXPECT_EQ(Loader()->levelList[0].name, "TestA");
}

TEST_F(LevelLoaderTest, OneEntryHasNoStackAndStillHides) {
    ProgressLoadingLevel::loadLevel("TestB", false);
    ASSERT_TRUE(RunLoad());
    // With a single entry there is nothing to go back to, so the loader reports it and requests
    // mainMenu instead.
    ProgressLoadingLevel::loadPrevLevel();
    EXPECT_TRUE(log.Contains("no load stack"));
    EXPECT_EQ(ProgressLoadingLevel::requests.back().levelName, "mainMenu");
    ASSERT_TRUE(RunLoad());
    EXPECT_TRUE(log.Contains("mainMenu"));
}

TEST_F(LevelLoaderTest, TipsRotateAndKeepTheirStateThroughALoad) {
    // Starting from -1, the first load shows tip 0. Each load moves on by one and wraps after the
    // third tip, giving 0, 1, 2, 0, and the preference ends at the last index shown.
    engine::PlayerPrefs::SetInt("currentTip", -1);
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        ProgressLoadingLevel::loadLevel("TestB", false);
        shown.push_back(TipShown());
        RunFrames(5);
        EXPECT_EQ(TipShown(), shown.back());   // untouched while the other widgets are hidden
        auto* text = Loader()->gameObject()->transform()->Find("LoadingText")->gameObject()->GetComponent<engine::UILabel>();
        EXPECT_FALSE(text->enabled());
        ASSERT_TRUE(RunLoad());
        EXPECT_TRUE(text->enabled());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentTip", -1), 0);
}

TEST_F(LevelLoaderTest, SecondRequestWhileShownEndsWithTheShutterOpen) {
    ProgressLoadingLevel::loadLevel("TestB", false);
    RunFrames(10);
    // The first request's shutter is still closing. The second request must neither take it for
    // one that was there before, which would leave it shut, nor add another.
    ProgressLoadingLevel::loadLevel("X", false);
    EXPECT_FALSE(Loader()->shutterAlreadyApplied);
    EXPECT_EQ(Shutters(), 1);
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(ActiveScene(), "X");
}

TEST_F(LevelLoaderTest, SynchronousLoadHidesOnceLoaded) {
    ProgressLoadingLevel::loadLevel("TestB", true);
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(ActiveScene(), "TestB");
}

TEST_F(LevelLoaderTest, ExitSceneEndsTheRun) {
    ProgressLoadingLevel::loadLevel("ExitScene", false);
    // The wait is for the quit request and not for a hidden loader, since this name ends the
    // application.
    EXPECT_TRUE(RunUntil([] { return engine::Application::quitRequested(); }));
}

TEST_F(LevelLoaderTest, ScreenShotKeepsA24BitScreenAndHops) {
    ProgressLoadingLevel::loadLevel("TestB", false);
    ASSERT_TRUE(RunLoad());
    Loader()->screenShot();
    ASSERT_NE(ProgressLoadingLevel::lastScreenSpace, nullptr);
    EXPECT_EQ(ProgressLoadingLevel::lastScreenSpace->format(), engine::TextureFormat::RGB24);
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), "EmptyScene");
}

TEST_F(LevelLoaderTest, TipCamerasAreLeftAlone) {
    engine::UICamera* tipCamera = PersistentEventCamera("TipCamera");
    // The two cameras differ in name and in their starting state. The tip camera is off here and
    // must not be switched on, and once switched on by hand during the load it must not be
    // switched off.
    tipCamera->SetEnabled(false);
    engine::UICamera* other = PersistentEventCamera("Other");
    ProgressLoadingLevel::loadLevel("TestB", false);
    EXPECT_FALSE(tipCamera->enabled());
    EXPECT_FALSE(other->enabled());
    tipCamera->SetEnabled(true);
    RunFrames(10);
    EXPECT_TRUE(tipCamera->enabled());
    ASSERT_TRUE(RunLoad());
    EXPECT_TRUE(other->enabled());
}
