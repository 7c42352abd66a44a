/*
 * Joins one room as a minimal client and prints what it receives from the other players. Start
 * takes the host from the settings, builds the client and asks for a connection; Step then
 * services it and repeats a failed join. Entering the room registers this player's own view, which
 * sends rising numbers, and one watching view per other player, which checks that theirs arrive in
 * order. Both sides work out view ids by the same rule, so all peers must agree on it.
 */
#include "tools/roompeer/RoomPeer.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "multiplayer/GameRoomService.h"

namespace roompeer {

namespace {
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

bool ParseOptions(int argc, char** argv, PeerOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--servers") {
            if (!next(out.serversFile)) return false;
        } else if (arg == "--name") {
            if (!next(out.name)) return false;
        } else if (arg == "--room") {
            if (!next(out.room)) return false;
        } else if (arg == "--create") {
            out.create = true;
        } else if (arg == "--join") {
            out.create = false;
        } else if (arg == "--updates") {
            if (!next(v)) return false;
            try {
                out.updates = std::stoi(v);
            } catch (...) {
                error = "--updates takes a number";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (out.serversFile.empty()) error = "--servers is required";
    return error.empty();
}

RoomPeer::RoomPeer(PeerOptions options) : options_(std::move(options)) {}

void RoomPeer::Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool RoomPeer::Start(const std::string& settingsText, std::string& error) {
    // With exceptions off, malformed text gives a discarded value, which is no object, so it ends
    // in the same error as a missing host. Each level is tested before it is indexed, since
    // operator[] on a const object needs the key to exist.
    const auto j = nlohmann::json::parse(settingsText, nullptr, false);
    std::string hostPort;
    if (j.is_object() && j.contains("hosts") && j["hosts"].is_object() && j["hosts"].contains("room_service") &&
        j["hosts"]["room_service"].is_string())
        hostPort = j["hosts"]["room_service"].get<std::string>();
    std::string host;
    int port = 0;
    if (!GameRoomService::SplitHost(hostPort, host, port)) {
        error = "the settings have no room_service host";
        return false;
    }
    client_ = std::make_unique<platform::RoomClient>(platform::TcpRoomConnector(host, port), &Seconds);
    client_->appId = "roompeer";
    client_->appVersion = "1";
    client_->serializationRate = 50;
    client_->SetNickname(options_.name);
    client_->AddCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
    client_->AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
    client_->AddCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));

    // Id 1 is the shared view for Hello. A player's own view is actor * 1000 + 1, so actor 2 has
    // 2001 and the two kinds do not clash.
    lobbyView_.viewId = 1;
    lobbyView_.On("Hello", {platform::KindOf<std::string>()},
                  [this](const platform::CallInfo& info, const platform::RoomArray& args) {
                      Say("call Hello from " + std::to_string(info.sender) + ": " + *args[0].Get<std::string>());
                  });
    client_->RegisterView(&lobbyView_);
    client_->ConnectToRegion("eu");
    return true;
}

// False without a successful Start and after a disconnection. Service runs first, so an end set by
// a callback during it is returned at once.
bool RoomPeer::Step() {
    if (!client_) return false;
    client_->Service();
    if (retryAt_ > 0 && Seconds() >= retryAt_) {
        retryAt_ = -1;
        EnterRoom();
    }
    return !done_;
}

void RoomPeer::OnConnectedToMaster() { EnterRoom(); }

void RoomPeer::EnterRoom() {
    if (options_.create) {
        platform::RoomOptions o;
        o.maxPlayers = 4;
        client_->CreateRoom(options_.room, o);
    } else {
        client_->JoinRoom(options_.room);
    }
}

void RoomPeer::OnJoinRoomFailed(int code, const std::string& message) {
    retryAt_ = Seconds() + 0.1;   // the creator may not be there yet
}

void RoomPeer::OnDisconnected(platform::DisconnectCause cause) {
    Say(std::string("disconnected ") + platform::CauseName(cause));
    done_ = true;
}

void RoomPeer::WatchView(std::int32_t actor) {
    auto view = std::make_unique<platform::RoomView>();
    view->viewId = actor * 1000 + 1;
    view->ownerActor = actor;
    // Each number must be one above the last. After 4, a 7 is reported as out of order and becomes
    // the new last, so 8 is then accepted and one gap gives one line.
    view->Observe([this, actor](platform::RoomStream& s) {
        auto v = s.ReceiveNext<std::int32_t>();
        if (!v) return;
        auto& last = lastSeen_[actor];
        if (*v != last + 1) Say("update out of order from " + std::to_string(actor));
        last = *v;
        if (last == options_.updates) Say("updates " + std::to_string(last) + " in order from " + std::to_string(actor));
    });
    // The client gets a plain pointer while others_ owns the view, so the entry must stay as long
    // as the view is registered. Moving the unique_ptr does not move the view.
    client_->RegisterView(view.get());
    others_[actor] = std::move(view);
}

void RoomPeer::OnJoinedRoom() {
    const std::int32_t me = client_->LocalPlayer().actor;
    Say("joined " + client_->RoomName() + " as " + std::to_string(me));
    ownView_.viewId = me * 1000 + 1;
    ownView_.ownerActor = me;
    ownView_.Observe([this](platform::RoomStream& s) {
        // Numbers go out only once another player is watched, so none are used up in an empty
        // room, and they stop at the wanted count.
        if (s.IsWriting() && sent_ < options_.updates && !others_.empty()) s.SendNext(++sent_);
    });
    client_->RegisterView(&ownView_);
    // Players already in the room are treated like arrivals; the check in OnPlayerEnteredRoom
    // keeps each actor to one view and one greeting.
    for (auto* p : client_->Players())
        if (!p->isLocal) OnPlayerEnteredRoom(*p);
}

void RoomPeer::OnPlayerEnteredRoom(const platform::RoomPlayer& player) {
    if (others_.count(player.actor)) return;
    Say("player " + std::to_string(player.actor) + " " + player.nickname);
    WatchView(player.actor);
    client_->Call(lobbyView_, "Hello", platform::RoomClient::Target::Player, {"hi from " + options_.name},
                  player.actor);
    // Left to the creator alone, so that a joiner's "property" line shows a change sent by another
    // player.
    if (options_.create)
        client_->SetRoomProperties({{std::string("GameTime"), std::int32_t{120}}});
}

void RoomPeer::OnPlayerLeftRoom(const platform::RoomPlayer& player) {
    Say("player left " + std::to_string(player.actor));
}

void RoomPeer::OnRoomPropertiesUpdate(const PropertyTable& changed, const platform::PropertyChange& change) {
    for (const auto& e : changed) {
        // get_if gives null for another type, so only string keys with 32-bit integer values are
        // printed.
        const auto* key = std::get_if<std::string>(&e.key);
        const auto* value = std::get_if<std::int32_t>(&e.value);
        if (key && value) Say("property " + *key + " " + std::to_string(*value) + " by " + std::to_string(change.sender));
    }
}

} // namespace roompeer
