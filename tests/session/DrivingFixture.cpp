/*
 * Puts the game's process-wide state into a known condition, builds a drivable session on demand
 * and steps it one physics tick at a time. SetUp resets preferences and statics, scripts the
 * random stream and registers content, but makes no session. Build or StartSoccerArena must
 * therefore run before the log readers, which dereference session unchecked. Build only constructs
 * the scene, while StartSoccerArena goes through a scene load and runs frames until play begins.
 * TearDown puts the shared state back for the next test.
 */
#include "DrivingFixture.h"

#include "engine/render/RenderSystem.h"

#include "content/CameraRigContent.h"
#include "content/DialogTemplates.h"
#include "content/DrivingScene.h"
#include "content/InputContent.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/SoccerArena.h"
#include "content/TestArena.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/PlayerPrefs.h"
#include "ui/GuiManager.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/Time.h"
#include "menus/Settings.h"
#include "profile/GameData.h"
#include "profile/ProfileClock.h"
#include "profile/ProfileServices.h"
#include "replay/FullReplayGUI.h"
#include "replay/GameManager.h"
#include "replay/SessionFlowActions.h"
#include "social/ChatManager.h"
#include "startup/QualityManager.h"

namespace {
// These are statics that outlive a session, so SetUp and TearDown both reset them; an IsFullReplay
// or a DirectorTimeScale of 0.7 left by one test would change the next.
void ResetStatics() {
    GameManager::IsFullReplay = false;
    GameManager::PauseReplay = false;
    GameManager::isWatcher = false;
    GameManager::mode = GameSession::Mode::None;
    GameManager::gameType = GameSession::GameType::None;
    GameManager::restartFullReplayCalls = 0;
    GameManager::startTime = 0.0f;
    GameManager::lastTime = 0.0f;
    FullReplayGUI::allowLike = true;
    Settings::DirectorTimeScale = 1.0f;
    ChatManager::ResetForTests();
    QualityManager::SetMeasuredForTests(150);
}
} // namespace

void DrivingFixture::SetUp() {
    EngineFixture::SetUp();
    // The tracks are drawn for players; tests that look at the picture switch drawing on.
    engine::RenderSystem::SetEnabled(false);
    engine::PlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
    PlayerPrefsWrapper::ResetForTests();
    GuiManager::ResetForTests();
    ResetStatics();
    // Draws come from random.next in order, then from random.otherwise once the queue is empty.
    engine::Random::SetStream(&random);
    Debug::Enable = true;
    GameData::Enable = true;
    // Equals the frame length that Step uses; with another value a frame would hold no physics
    // step or several.
    engine::Time::SetFixedDeltaTime(0.02f);
    content::RegisterPhysicsLayers();
    content::RegisterSessionContent();
    content::RegisterInputContent();
    content::RegisterCameraRigContent();
    content::RegisterDialogTemplates();
}

void DrivingFixture::TearDown() {
    engine::RenderSystem::SetEnabled(true);
    // The stream is a member of this fixture, so the engine must let go of the pointer before the
    // fixture is destroyed.
    engine::Random::SetStream(nullptr);
    ResetStatics();
    QualityManager::ResetForTests();
    engine::Time::SetTimeScale(1.0f);
    GuiManager::ResetForTests();
    EngineFixture::TearDown();
    GameData::ClearProfiles();
    PlayerPrefsWrapper::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    ProfileServices::ResetToDefaults();
    GameData::Enable = true;
}

void DrivingFixture::Build(const std::string& modeName) {
    GameManager::SetMode(modeName);
    content::BuildTestArena();
    content::BuildSceneGuiManager();
    content::BuildDrivingScene();
    // Borrowed from the singleton, not owned, and read only after the scene has been built.
    session = GameSession::Instance.get();
}

// The predicate is tested before each step, so a condition that already holds costs no frame. The
// test after the loop catches one that the last step made true; a limit of 0 is a single check.
bool DrivingFixture::StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

std::vector<std::uint16_t> DrivingFixture::Types() const {
    std::vector<std::uint16_t> out;
    for (const auto& a : session->actions) out.push_back(a->TypeId);
    return out;
}

std::vector<std::uint16_t> DrivingFixture::FlowTypes() const {
    std::vector<std::uint16_t> out;
    for (const auto& a : session->actions) {
        const auto t = a->TypeId;
        // Skipping comes before the run test, so a state record between two ticks does not split
        // the run: 3, 10, 10, 24, 3, 24, 25 gives 10, 24, 25.
        if (t == 1 || t == 2 || t == 3 || t == 9 || t == 11) continue;
        if (!out.empty() && out.back() == t && (t == 10 || t == 24)) continue;   // runs of counts and ticks
        out.push_back(t);
    }
    return out;
}

std::vector<std::int32_t> DrivingFixture::Counts() const {
    std::vector<std::int32_t> out;
    for (const auto& a : session->actions) {
        // The type id decides the cast: 10 must mean ShowCountAction.
        if (a->TypeId == 10) out.push_back(static_cast<const ShowCountAction&>(*a).count);
    }
    return out;
}

float DrivingFixture::ProfileFuel() { return GameData::Current()->Fuel; }

// Fuel and sync time are written together, so the profile reads as synced at this moment with
// exactly this fuel.
void DrivingFixture::SetProfileFuel(float fuel) {
    GameData* profile = GameData::Current();
    profile->Fuel = fuel;
    profile->LastSyncTime = ProfileClock::LocalNowOle();
}

bool DrivingFixture::StartSoccerArena(const std::string& modeName) {
    content::RegisterSoccerArena();
    GameManager::SetMode(modeName);
    engine::SceneManager::LoadScene("SoccerDrift");
    // Carries out the queued load at once, so the session can be read on the next line without a
    // frame in between.
    engine::SceneManager::ProcessPendingLoads();
    session = GameSession::Instance.get();
    // Car and ball get 300 frames, 6 s, to appear; without them there is nothing to start and the
    // answer is false.
    if (!session || !StepUntil([&] { return session->rigidPlayer && session->myBall; }, 300)) return false;
    RunGameSeconds(3.2, 0.02);   // the fly-by, then its skip
    // The button is optional: if it is not found, the wait below simply runs on, for up to 1500
    // frames or 30 s.
    if (engine::GameObject* skip = engine::GameObject::Find("SkipIntro")) {
        skip->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
    }
    return StepUntil([&] { return session->logicStarted; }, 1500);
}
