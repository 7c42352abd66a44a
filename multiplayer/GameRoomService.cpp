/*
 * Owns the single room client and everything tied to its lifetime: the connector that reads the
 * configured host, the notices that feed the service's events, and the frame hook that services
 * it. All of it sits in one static object, which Client fills on demand and Reset takes down.
 * Nothing runs until Client is first called, so code that needs the room service must go through
 * it.
 */
#include "multiplayer/GameRoomService.h"

#include <charconv>
#include <cstdint>
#include <memory>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/Engine.h"
#include "multiplayer/NetworkInstantiate.h"

namespace {

// Hands the client's joined and left notices to the service's events.
struct RoomNotices : platform::MatchmakingCallbacks {
    // Filled in by Client before the notices are registered, as OnJoinedRoom dereferences it.
    platform::RoomClient* client = nullptr;
    void OnJoinedRoom() override { GameRoomService::RoomJoined.Raise(client->RoomName()); }
    void OnLeftRoom() override { GameRoomService::RoomLeft.Raise(); }
};

struct Service {
    std::unique_ptr<platform::RoomClient> client;
    RoomNotices notices;
    engine::EventToken hook;
    std::uint64_t generation = 0;
};

Service& S() {
    static Service s;
    return s;
}

// Reads the configuration on each call, so a changed host counts from the next connection attempt
// on. A bad host yields null and an error text.
std::unique_ptr<platform::RoomLink> ConnectConfigured(std::string& error) {
    std::string host;
    int port = 0;
    const std::string configured = ConfigFile::RoomServiceHost();
    if (!GameRoomService::SplitHost(configured, host, port)) {
        error = "no room service configured (\"" + configured + "\")";
        return nullptr;
    }
    return platform::TcpRoomConnector(host, port)(error);
}

} // namespace

bool GameRoomService::SplitHost(const std::string& hostPort, std::string& host, int& port) {
    const auto colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const char* begin = hostPort.data() + colon + 1;
    const char* end = hostPort.data() + hostPort.size();
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The port must fill the whole rest of the text and lie in 1 to 65535: "host:80x", "host:" and
    // "host:0" all fail.
    if (ec != std::errc() || ptr != end || value <= 0 || value > 65535) return false;
    // The outputs are written only after every test has passed, so a failed call leaves them
    // alone. A bracketed IPv6 host loses its brackets.
    host = hostPort.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    port = value;
    return true;
}

platform::RoomClient& GameRoomService::Client() {
    Service& s = S();
    if (!s.client) {
        s.client = std::make_unique<platform::RoomClient>(&ConnectConfigured);
        s.client->appId = ConfigFile::PhotonAppId;
        s.notices.client = s.client.get();
        s.client->AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(&s.notices));
        NetworkInstantiate::Install(*s.client);
        platform::RoomClient::SetGame(s.client.get());
    }
    // The client is made once, but the hook is tied to an engine generation: when that number
    // changes it is added again, or the kept client would no longer be serviced.
    if (!s.hook || s.generation != engine::Engine::Generation()) {
        s.generation = engine::Engine::Generation();
        s.hook = engine::Engine::AddHook(engine::EnginePhase::FrameStart, [] {
            if (S().client) S().client->Service();
        });
    }
    return *s.client;
}

// Reads the stored client directly, so asking for the name does not create one.
std::string GameRoomService::CurrentRoomName() {
    const auto& client = S().client;
    return client && client->InRoom() ? client->RoomName() : "";
}

void GameRoomService::Reset() {
    Service& s = S();
    // The hook goes first so that no frame start services a client being torn down, and the global
    // game pointer is cleared before the object it points to is destroyed.
    s.hook.Reset();
    if (s.client) {
        platform::RoomClient::SetGame(nullptr);
        s.client.reset();
    }
}
