#include "support/LanLoopback.h"

#include "engine/net/UdpSocket.h"
#include "multiplayer/NetworkLobby.h"

void UseLoopbackLan() {
    engine::UdpSocket::SetLoopbackOnly(true);
    engine::UdpSocket::SetHostProvider([] { return engine::UdpSocket::HostAddresses{"test-host", {"127.0.0.1"}}; });
    NetworkLobby::LanBindAddress = "127.0.0.1";
    NetworkLobby::LanBindPort = 0;
    NetworkLobby::LanTargetAddress = "127.0.0.1";
    NetworkLobby::LanTargetPort = 0;
}
