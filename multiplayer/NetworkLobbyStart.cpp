// The level load of a joined or created room: what the quick-match entries need of it.
#include "core/Debug.h"
#include "engine/SceneManager.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "ui/ProgressLoadingMultiLevel.h"

engine::Routine NetworkLobby::LoadLevel(std::string level, int levelPrefix, double startTime) {
    auto& client = GameRoomService::Client();
    if (client.InRoom()) client.SetPlayerProperties(client.LocalPlayer().actor, {{std::string("gameStarted"), true}});
    if (!engine::SceneRegistry::Has(level)) {
        // The loader's time limit takes the player back to the garage.
        Debug::LogError("LoadLevel: no scene \"" + level + "\" to load");
        co_return;
    }
    client.SetQueuePaused(true);
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    client.SetReceiving(10, false);
    ProgressLoadingMultiLevel::loadLevel(level, nullptr);
    while (!ProgressLoadingMultiLevel::levelLoaded) co_await engine::WaitForEndOfFrame();
}
