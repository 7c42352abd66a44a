#include "multiplayer/NetworkLobby.h"

engine::Ref<NetworkLobby> NetworkLobby::Instance;

void NetworkLobby::OnCreate() { Instance = this; }

void NetworkLobby::OnDestroyed() {
    StopBroadcastRoomName();
    if (Instance.get() == this) Instance = nullptr;
}
