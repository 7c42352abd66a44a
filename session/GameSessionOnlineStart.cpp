// The online match's start: the step that marks the game as playing in the room before
// the countdown.
#include <string>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/PropertyTable.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"

// Marks the match as playing in the room, waits for the local car, then starts the session. The
// flag set at the top lets only one call through, even while the first is still waiting. Room-wide
// properties are written by the master client alone, while a client in the room writes its own
// player properties. SessionStart then records and applies the start action.
engine::Routine GameSession::fixCameraAndStart() {
    if (alreadyFixedAndStarted) {
        Debug::Log("alreadyFixedAndStarted");
        co_return;
    }
    alreadyFixedAndStarted = true;
    Debug::Log("fixCameraAndStart");
    platform::RoomClient& client = NetworkLobby::Client();
    const double seconds = static_cast<double>(NetworkLobby::ServerTime() / 1000);
    if (client.InRoom()) {
        client.SetPlayerProperties(client.LocalPlayer().actor,
                                   {{std::string("gameIsPlaying"), true},
                                    {std::string("sessionTime"), seconds},
                                    {std::string("Country"),
                                     EncryptedPlayerPrefs::GetString("Country", ConfigFile::defaultFlag)}});
        if (client.IsMasterClient())
            client.SetRoomProperties({{std::string("gameIsPlaying"), true},
                                      {std::string("extraTimeAdded"), std::int32_t{0}},
                                      {std::string("sessionIsBlocked"), false},
                                      {std::string("sessionTime"), seconds}},
                                     NetworkLobby::wf);
    }
    // The session can be destroyed during a wait, so self is tested before any member is read. A
    // watcher doesn't wait for a car.
    engine::Ref<GameSession> self(this);
    while (self && !self->playerCar && !GameManager::isWatcher) co_await engine::WaitForSeconds(0.1f);
    if (!self) co_return;
    isMulti = true;
    SessionStart();
}
