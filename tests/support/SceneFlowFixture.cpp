/*
 * Brings a test to a known scene-flow state, moves it on frame by frame, and can play several
 * sides of a multiplayer room in one process. SetUp starts the base engine, clears the class-wide
 * state, registers the content and loads TestA; TearDown clears the same state again around the
 * engine's own shutdown. The game's client and the extra peers talk to one lazily made hub, and
 * the hub and the peers read the fixture's clock. Nothing in the room moves by itself: StepRoom
 * runs the engine frames and services the peers.
 */
#include "support/SceneFlowFixture.h"

#include "content/DialogTemplates.h"
#include "content/GaragePlaceholder.h"
#include "content/SceneFlowContent.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "garage/ShutterClass.h"
#include "menus/Settings.h"
#include "menus/SoundManager.h"
#include "multiplayer/GameRoomService.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "platform/UrlOpener.h"
#include "profile/GameData.h"
#include "startup/Command.h"
#include "startup/DestroyForever.h"
#include "startup/Manager.h"
#include "startup/QualityManager.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/ProgressLoadingMultiLevel.h"

// Defined here, where RoomHub and RoomClient are complete types. The header only forward-declares
// them, and the unique_ptr members could not be destroyed from there.
SceneFlowFixture::SceneFlowFixture() = default;
SceneFlowFixture::~SceneFlowFixture() = default;

void SceneFlowFixture::SetUp() {
    EngineFixture::SetUp();
    // Saved before it is overwritten, so TearDown can give back the value found here.
    debugWasOn_ = Debug::Enable.load();
    Debug::Enable = true;
    engine::PlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
    PlayerPrefsWrapper::ResetForTests();
    GuiManager::ResetForTests();
    ResetSceneFlowState();
    GameRoomService::Reset();
    content::RegisterDialogTemplates();
    content::RegisterSceneFlowContent();
    for (const char* scene : {"TestA", "TestB", "X"})
        engine::SceneRegistry::Add(scene, [] { content::BuildSceneGuiManager(); });
    content::RegisterGaragePlaceholder();   // kept when a garage is registered already
    loadedToken_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode) { loadedScenes.push_back(scene.name()); });
    LoadNow("TestA");
    // Drops any record of the TestA load above, so the list starts empty for the test's own loads.
    loadedScenes.clear();
}

void SceneFlowFixture::TearDown() {
    // The handler captures this, so the subscription ends before the fixture goes away.
    loadedToken_.Reset();
    GuiManager::ResetForTests();
    ResetSceneFlowState();
    PlayerPrefsWrapper::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    Debug::Enable = debugWasOn_;
    EngineFixture::TearDown();
    // After the engine, so the objects' network views leave the client first.
    GameRoomService::Reset();
    // The peers were made with connectors from the hub, so they go before it.
    peers_.clear();
    hub_.reset();
}

// Static values outlive a test and its engine, so this runs at both ends: SetUp does not rely on
// what ran before, and TearDown leaves no pointer to an object of the engine being closed.
void SceneFlowFixture::ResetSceneFlowState() {
    Manager::instance = nullptr;
    Command::Empty = nullptr;
    ProgressLoadingLevel::progressBar = nullptr;
    ProgressLoadingLevel::lastScreenSpace = nullptr;
    ProgressLoadingLevel::requests.clear();
    ProgressLoadingMultiLevel::progressBar = nullptr;
    ProgressLoadingMultiLevel::levelLoaded = false;
    ProgressLoadingMultiLevel::OnBeforeLoad = nullptr;
    ShutterClass::ResetForTests();
    DestroyForever::ResetForTests();
    SoundManager::Instance = nullptr;
    platform::UrlOpener::Reset();
    QualityManager::ResetForTests();
    Settings::SFXVolume = 0.0f;
    GameData::Enable = false;
    engine::Time::SetTimeScale(1.0f);
}

// LoadScene leaves the load pending; the second call carries it out without running a frame.
void SceneFlowFixture::LoadNow(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    engine::SceneManager::ProcessPendingLoads();
}

Manager* SceneFlowFixture::StartManager() {
    engine::GameObject* made = engine::Instantiate(engine::Resources::LoadTemplate("manager"));
    RunFrames(1);
    // Null when the template gave no object or the object has no Manager. The frame above runs in
    // either case.
    return made ? made->GetComponent<Manager>() : nullptr;
}

int SceneFlowFixture::CountNamed(const std::string& name) {
    int n = 0;
    for (auto* go : engine::AllGameObjects(true))
        if (go->name() == name && !go->destroyPending()) ++n;
    return n;
}

std::string SceneFlowFixture::ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

// Checks done before each frame and once more after the last, so success on the final frame still
// counts. The default 10 seconds allow 600 frames; a limit under one frame runs none and only
// checks.
bool SceneFlowFixture::RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        if (done()) return true;
        RunFrames(1);
    }
    return done();
}

platform::RoomHub& SceneFlowFixture::Hub() {
    if (!hub_) hub_ = std::make_unique<platform::RoomHub>(platform::RoomHostOptions{}, [c = clock] { return c->Now(); });
    return *hub_;
}

platform::RoomClient& SceneFlowFixture::ConnectGameClient() {
    platform::RoomClient& client = GameRoomService::Client();
    // The connector has to be in place before connecting, so that the connection goes to the
    // in-process hub.
    client.SetConnector(Hub().Connector());
    client.ConnectToRegion("eu");
    StepRoom();
    EXPECT_TRUE(client.IsConnectedAndReady());
    return client;
}

platform::RoomClient& SceneFlowFixture::AddRoomPeer(const std::string& nickname) {
    auto peer = std::make_unique<platform::RoomClient>(Hub().Connector(), [c = clock] { return c->Now(); });
    // Takes the app id and version from the game's client, so that both present themselves to the
    // hub alike.
    peer->appId = GameRoomService::Client().appId;
    peer->appVersion = GameRoomService::Client().appVersion;
    peer->SetNickname(nickname);
    peer->ConnectToRegion("eu");
    // Stored before stepping, because StepRoom services only the peers in this list. The local
    // pointer is empty from here on; the returned reference stays good as the list grows, since
    // the client itself does not move.
    peers_.push_back(std::move(peer));
    StepRoom();
    EXPECT_TRUE(peers_.back()->IsConnectedAndReady());
    return *peers_.back();
}

void SceneFlowFixture::StepRoom(int frames) {
    for (int i = 0; i < frames; ++i) {
        RunFrames(1);
        for (auto& peer : peers_) peer->Service();
    }
}
