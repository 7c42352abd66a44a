#include "multiplayer/NetworkLobby.h"

void NetworkLobby::Disconnect() { ++disconnectCalls; }
