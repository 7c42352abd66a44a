/*
 * Plays a whole match without a display, from process-wide resets to a clean engine shutdown. The
 * constructor prepares the engine and content, Start loads the scene and waits for its cars, and
 * Step is the one place that advances the clock. The engine and most settings here are shared by
 * the process, so only one match should live at a time. Call Start before RunToGameOver or Image,
 * since it sets the session they read.
 */
#include "support/SoccerMatch.h"

#include "ai/AICar.h"
#include "car/input/RelayGUIInput.h"
#include "content/Content.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/WallClock.h"
#include "engine/render/RenderSystem.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "session/GameSession.h"
#include "social/ChatManager.h"
#include "startup/QualityManager.h"

namespace {
// 2026-12-24 12:00 UTC, standing still.
constexpr std::int64_t kFixedWallClock = 639'024'624'000'000'000;
} // namespace

SoccerMatch::SoccerMatch(int seed) {
    engine::Application::ResetForTests();
    engine::Screen::ResetForTests();
    engine::SystemInfo::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    PlayerPrefsWrapper::ResetForTests();
    ChatManager::ResetForTests();
    // Made after the application reset, which could otherwise undo the data path it sets, and
    // before the engine starts, so the engine finds the folder in place.
    data = std::make_unique<TempDir>();
    engine::WallClock::SetTimeSource([] { return kFixedWallClock; });
    engine::Engine::Init(clock);
    engine::Random::SetStream(nullptr);
    // Seeded after Init, so anything drawn during engine start-up does not shift the sequence.
    engine::Random::InitState(seed);
    QualityManager::SetMeasuredForTests(150);
    engine::RenderSystem::SetEnabled(false);
    // The same length that Step advances the clock by, so one frame covers one physics step at
    // normal time scale.
    engine::Time::SetFixedDeltaTime(static_cast<float>(kStep));
    GameManager::IsFullReplay = false;
    GameManager::isWatcher = false;
    content::RegisterAll();
}

SoccerMatch::~SoccerMatch() {
    // The engine closes first, while its clock and data folder still exist; the folder is removed
    // last.
    engine::Engine::Shutdown();
    engine::RenderSystem::SetEnabled(true);
    engine::Time::SetTimeScale(1.0f);
    GameManager::mode = GameSession::Mode::None;
    GameManager::gameType = GameSession::GameType::None;
    QualityManager::ResetForTests();
    engine::WallClock::ResetTimeSource();
    GameData::ClearProfiles();
    PlayerPrefsWrapper::ResetForTests();
    data.reset();
}

// The limit applies to each of the two waits, so the default allows up to 1200 frames in all.
bool SoccerMatch::Start(int frameLimit) {
    GameManager::SetMode("singleAI");
    engine::SceneManager::LoadScene("SoccerDrift");
    engine::SceneManager::ProcessPendingLoads();
    for (int i = 0; i < frameLimit && !(GameSession::Instance && GameSession::Instance->rigidPlayer); ++i) Step();
    session = GameSession::Instance.get();
    if (!session || !session->rigidPlayer) return false;
    engine::GameObject* car = session->PlayerCar();
    AICar* driver = car->GetComponent<AICar>();
    // Adds a driver only if the car has none, so it does not end up with two.
    if (!driver) driver = car->AddComponent<AICar>();
    driver->Run();
    if (RelayGUIInput* relay = session->rInput.get()) relay->SetEnabled(false);
    // The other cars may appear later than the local one. If the limit passes first, the session
    // is started all the same and the count below reports the failure.
    for (int i = 0; i < frameLimit && session->cars.size() < session->playerList.size(); ++i) Step();
    session->SessionStart();
    return session->cars.size() == 4;
}

void SoccerMatch::Step(int n) {
    for (int i = 0; i < n; ++i) {
        clock->Advance(kStep);
        engine::Engine::Step();
        ++frames;
    }
}

bool SoccerMatch::RunToGameOver(int frameLimit) {
    // Without a session the loop does not run and the result is false.
    for (int i = 0; i < frameLimit && session && !session->isGameOver; ++i) Step();
    return session && session->isGameOver;
}

// Collects the log and the session's identifying fields in a temporary and serializes that. The
// session must be set.
std::vector<std::uint8_t> SoccerMatch::Image() const {
    GameSessionData image;
    image.FillFrom(session->actions, session->lastBallHitTime, session->userId, session->bundleId, session->crc);
    return image.Write();
}
