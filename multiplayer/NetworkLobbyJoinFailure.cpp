// NetworkLobby: join failures the player is told about whichever screen started the join.
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomHost.h"
#include "ui/GuiManager.h"

void NetworkLobby::OnJoinRoomFailed(int code, const std::string&) {
    const bool joiner = roomJoinerJoin;
    roomJoinerJoin = false;
    if (joiner && code == static_cast<int>(platform::RoomError::WrongPassword)) GuiManager::ShowWrongPasswordMessage();
}
