#include "multiplayer/RoomCreateRequests.h"

#include "engine/GameObject.h"
#include "engine/ui/UIInput.h"
#include "multiplayer/NetworkLobby.h"

void photon_CreateRoom::RemapReferences(const engine::ReferenceMap& map) { map.Remap(password); }

void PhotonCreateRoomButton::Create(engine::GameObject* sender, const std::string& success, const std::string& failure) {
    requests.push_back({sender, success, failure, NetworkLobby::password});
}

void ButtonMultiplayerCreate::Create(engine::GameObject* sender, const std::string& success, const std::string& failure) {
    requests.push_back({sender, success, failure, NetworkLobby::password});
}
