/*
 * Hands the menus' choice of mode and game type to the scene's session, once, when the object
 * starts. Creation and destruction both put the time scale back to 1, so a slowed or paused scene
 * does not carry over. A full replay, or a scene without a session, is left untouched.
 */
#include "session/modes/SetGameMode.h"

#include "core/Debug.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "menus/Settings.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "replay/SessionFlowActions.h"
#include "session/GameSession.h"

engine::Ref<SetGameMode> SetGameMode::cached_;

SetGameMode* SetGameMode::instance() {
    if (!cached_) cached_ = engine::FindObjectOfType<SetGameMode>();
    return cached_.get();
}

void SetGameMode::OnCreate() {
    cached_ = this;
    GameSession::SetTimeScale(1.0f);
    Settings::DirectorTimeScale = 1.0f;
}

void SetGameMode::OnDestroyed() {
    GameSession::SetTimeScale(1.0f);
    // Another SetGameMode may have taken the cache since; only the object that still holds it
    // clears it.
    if (cached_.get() == this) cached_ = nullptr;
}

void SetGameMode::OnStart() {
    session = GameSession::Instance;
    if (GameManager::IsFullReplay || !session) return;
    platform::RoomClient* client = platform::RoomClient::Game();
    const bool connected = client && client->IsConnected();
    const GameSession::Mode before = session->mode;
    // An online mode cannot run without a room connection, so it falls back to free single play.
    // This must come before SessionInit, which is given GameManager's values.
    if (!connected && (before == GameSession::Mode::Multiplayer || before == GameSession::Mode::MultiplayerCaptureTheField)) {
        GameManager::SetMode("free");
        GameManager::gameType = GameSession::GameType::Single;
        Debug::LogError("Change mode to single ");
    }
    // An OLE Automation date: days since 30 December 1899 with the time as the fraction, so noon
    // is .5.
    const double now = engine::WallClock::ToOADate(engine::WallClock::Now());
    session->SessionInit(engine::SceneManager::GetActiveScene().name(), GameManager::mode, GameManager::gameType, now,
                         GameManager::isWatcher);
    Debug::Log("gameLogicType: " + SessionInitializeAction::ModeName(static_cast<std::int32_t>(GameManager::mode)) +
               " game type " + SessionInitializeAction::GameTypeName(static_cast<std::int32_t>(GameManager::gameType)) +
               " iswatcher " + (GameManager::isWatcher ? "True" : "False"));
}
