/*
 * Queues a creation request together with the lobby password as it stands at the call.
 */
#include "multiplayer/RoomCreateRequests.h"

#include "engine/GameObject.h"
#include "multiplayer/NetworkLobby.h"

void ButtonMultiplayerCreate::Create(engine::GameObject* sender, const std::string& success, const std::string& failure) {
    requests.push_back({sender, success, failure, NetworkLobby::password});
}
