// Least master duties: the players' master flags and the automatic restart's entry.
#include "platform/RoomClient.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"

void GameSession::fixMaster() {
    platform::RoomClient* client = platform::RoomClient::Game();
    if (!client || !client->InRoom()) return;
    for (const auto& p : playerList) {
        if (p) p->isMasterClient = p->id == client->MasterActor();
    }
}

engine::Routine GameSession::AutoRestart() { co_return; }
