#include "platform/RoomClient.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace platform {

namespace {
RoomClient* gGame = nullptr;

template <class T>
void Erase(std::vector<T*>& v, void* target) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](T* t) { return static_cast<void*>(t) == target; }), v.end());
}
} // namespace

const char* StateName(ClientState state) {
    static const char* const names[] = {"PeerCreated",  "ConnectingToNameServer", "ConnectedToNameServer",
                                        "ConnectingToMasterServer", "ConnectedToMasterServer", "JoiningLobby",
                                        "JoinedLobby", "Joining", "Joined", "Leaving", "Disconnecting",
                                        "Disconnected"};
    return names[static_cast<int>(state)];
}

const char* CauseName(DisconnectCause cause) {
    static const char* const names[] = {"None", "DisconnectByClient", "DisconnectByServer", "ConnectionLost",
                                        "ConnectionRefused", "AuthenticationFailed"};
    return names[static_cast<int>(cause)];
}

RoomClient* RoomClient::Game() { return gGame; }
void RoomClient::SetGame(RoomClient* client) { gGame = client; }

RoomClient::RoomClient(RoomConnector connector, ClockFn clock)
    : connector_(std::move(connector)),
      clock_(clock ? std::move(clock) : ClockFn([] { return engine::Time::realClock().Now(); })) {
    local_.isLocal = true;
}

RoomClient::~RoomClient() {
    if (gGame == this) gGame = nullptr;
    if (link_) link_->Close();
}

// ---- connection

bool RoomClient::IsConnected() const {
    return state_ != ClientState::PeerCreated && state_ != ClientState::Disconnected &&
           state_ != ClientState::ConnectingToNameServer && state_ != ClientState::ConnectingToMasterServer;
}

bool RoomClient::IsConnectedAndReady() const {
    return state_ == ClientState::ConnectedToMasterServer || state_ == ClientState::JoinedLobby ||
           state_ == ClientState::Joined;
}

bool RoomClient::ConnectToNameServer() { return Open("", ClientState::ConnectingToNameServer); }

bool RoomClient::ConnectToRegion(const std::string& region) {
    if (link_) {
        link_->Close();
        link_.reset();
    }
    return Open(region, ClientState::ConnectingToMasterServer);
}

bool RoomClient::Open(const std::string& region, ClientState connecting) {
    if (link_ || !connector_) {
        engine::Logger::LogWarning(link_ ? "room client: already connected" : "room client: no service set");
        return false;
    }
    std::string error;
    link_ = connector_(error);
    regionCode_ = region;
    state_ = connecting;
    if (!link_) {
        engine::Logger::LogWarning("room client: connection failed: " + error);
        state_ = ClientState::Disconnected;
        cause_ = DisconnectCause::ConnectionRefused;
        queue_.push_back({{}, [this] {
                              Each(connection_, [&](ConnectionCallbacks* t) { t->OnDisconnected(cause_); });
                          }});
        return true;   // the request was made; the failure arrives as a disconnection
    }
    Send(RoomOp::Hello, {appId, appVersion, local_.nickname, region});
    lastPingAt_ = clock_();
    Send(RoomOp::Ping, {static_cast<std::int32_t>(static_cast<std::int64_t>(lastPingAt_ * 1000.0))});
    pingInFlight_ = true;
    return true;
}

void RoomClient::Disconnect() {
    if (!link_) return;
    link_->Close();
    link_.reset();
    Lost(DisconnectCause::DisconnectByClient);
}

void RoomClient::Lost(DisconnectCause cause) {
    if (link_) {
        link_->Close();
        link_.reset();
    }
    const bool wasInRoom = InRoom();
    state_ = ClientState::Disconnected;
    cause_ = cause;
    ClearRoom();
    local_.customProperties.Clear();
    queue_.push_back({{}, [this, wasInRoom, cause] {
                          if (wasInRoom) Each(matchmaking_, [](MatchmakingCallbacks* t) { t->OnLeftRoom(); });
                          Each(connection_, [&](ConnectionCallbacks* t) { t->OnDisconnected(cause); });
                      }});
}

void RoomClient::StartRegionPings() {
    for (auto& r : regions_) r.ping = {};
    pingsPending_ = true;
}

void RoomClient::SetNickname(const std::string& nickname) {
    local_.nickname = nickname;
    if (link_) Send(RoomOp::SetNickname, {nickname});
}

std::int32_t RoomClient::ServerTimestamp() const {
    if (!clockKnown_) return 0;
    const auto elapsed = static_cast<std::int64_t>((clock_() - serverBaseAt_) * 1000.0);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(serverBaseMs_ + elapsed));
}

// ---- callbacks

void RoomClient::AddCallbackTarget(ConnectionCallbacks* t) { connection_.push_back(t); }
void RoomClient::AddCallbackTarget(LobbyCallbacks* t) { lobby_.push_back(t); }
void RoomClient::AddCallbackTarget(MatchmakingCallbacks* t) { matchmaking_.push_back(t); }
void RoomClient::AddCallbackTarget(InRoomCallbacks* t) { inRoom_.push_back(t); }

void RoomClient::RemoveCallbackTarget(void* target) {
    Erase(connection_, target);
    Erase(lobby_, target);
    Erase(matchmaking_, target);
    Erase(inRoom_, target);
}

template <class T, class F>
void RoomClient::Each(std::vector<T*>& targets, F f) {
    // A callback may remove itself: the targets are taken first (on the stack when few).
    constexpr std::size_t kFew = 16;
    T* few[kFew];
    std::vector<T*> many;
    const std::size_t n = targets.size();
    T* const* taken = few;
    if (n <= kFew) std::copy(targets.begin(), targets.end(), few);
    else taken = (many = targets).data();
    for (std::size_t i = 0; i < n; ++i)
        if (std::find(targets.begin(), targets.end(), taken[i]) != targets.end()) f(taken[i]);
}

// ---- requests

void RoomClient::Send(RoomOp op, RoomArray fields) {
    if (link_) link_->Send(RoomMessage{op, std::move(fields)});
}

bool RoomClient::Ready(const char* what) const {
    if (IsConnectedAndReady() && link_) return true;
    engine::Logger::LogWarning(std::string("room client: ") + what + " needs a connection (state " +
                               StateName(state_) + ")");
    return false;
}

bool RoomClient::InRoomFor(const char* what) const {
    if (InRoom() && link_) return true;
    engine::Logger::LogWarning(std::string("room client: ") + what + " needs a room");
    return false;
}

bool RoomClient::JoinLobby() {
    if (!Ready("joining the lobby") || InRoom()) return false;
    state_ = ClientState::JoiningLobby;
    Send(RoomOp::JoinLobby, {});
    return true;
}

bool RoomClient::LeaveLobby() {
    if (!InLobby()) return false;
    Send(RoomOp::LeaveLobby, {});
    return true;
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& o) {
    if (!Ready("creating a room") || InRoom()) return false;
    RoomArray keys;
    for (const auto& k : o.customRoomPropertiesForLobby) keys.emplace_back(k);
    state_ = ClientState::Joining;
    creating_ = true;
    joinOp_ = RoomOp::CreateRoom;
    Send(RoomOp::CreateRoom, {name, o.maxPlayers, o.isOpen, o.isVisible, o.customRoomProperties, std::move(keys),
                              local_.customProperties});
    return true;
}

bool RoomClient::JoinRoom(const std::string& name, const std::string& password) {
    if (!Ready("joining a room") || InRoom()) return false;
    state_ = ClientState::Joining;
    creating_ = false;
    joinOp_ = RoomOp::JoinRoom;
    Send(RoomOp::JoinRoom, {name, local_.customProperties, password});
    return true;
}

bool RoomClient::JoinRandomRoom(const PropertyTable& expected, std::int32_t max, MatchmakingMode mode) {
    if (!Ready("joining a random room") || InRoom()) return false;
    state_ = ClientState::Joining;
    creating_ = false;
    joinOp_ = RoomOp::JoinRandom;
    Send(RoomOp::JoinRandom, {expected, max, mode == MatchmakingMode::RandomMatching, local_.customProperties});
    return true;
}

bool RoomClient::LeaveRoom(bool) {
    if (!InRoomFor("leaving")) return false;
    state_ = ClientState::Leaving;
    Send(RoomOp::LeaveRoom, {});
    return true;
}

bool RoomClient::SetRoomProperties(const PropertyTable& changes, std::uint8_t webFlags) {
    if (!InRoomFor("writing room properties")) return false;
    for (const auto& e : changes) {
        if (std::holds_alternative<std::monostate>(e.value))
            roomProps_.Remove(e.key);
        else
            roomProps_.Set(e.key, e.value);
    }
    SendProperties(0, changes, webFlags);
    return true;
}

RoomPlayer* RoomClient::Player(std::int32_t actor) {
    if (actor == local_.actor) return &local_;
    auto it = others_.find(actor);
    return it == others_.end() ? nullptr : &it->second;
}

std::vector<RoomPlayer*> RoomClient::Players() {
    std::vector<RoomPlayer*> all;
    if (!InRoom()) return all;
    for (auto& [actor, p] : others_) all.push_back(&p);
    all.push_back(&local_);
    std::sort(all.begin(), all.end(), [](RoomPlayer* a, RoomPlayer* b) { return a->actor < b->actor; });
    return all;
}

bool RoomClient::SetPlayerProperties(std::int32_t actor, const PropertyTable& changes, std::uint8_t webFlags) {
    RoomPlayer* p = Player(actor);
    if (!p) return false;
    if (InRoom() && actor != local_.actor && !IsMasterClient()) {
        engine::Logger::LogWarning("room client: only the master writes another player's table (actor " +
                                   std::to_string(actor) + ")");
        return false;
    }
    for (const auto& e : changes) {
        if (std::holds_alternative<std::monostate>(e.value))
            p->customProperties.Remove(e.key);
        else
            p->customProperties.Set(e.key, e.value);
    }
    if (InRoom()) SendProperties(actor, changes, webFlags);
    return true;
}

bool RoomClient::SetMasterClient(std::int32_t actor) {
    if (!InRoomFor("setting the master")) return false;
    Send(RoomOp::SetMaster, {actor});
    return true;
}

bool RoomClient::CloseConnection(std::int32_t actor) {
    if (!InRoomFor("closing a connection")) return false;
    Send(RoomOp::CloseConnection, {actor});
    return true;
}

bool RoomClient::RemoveBufferedCalls(std::int32_t actor) {
    if (!InRoomFor("removing calls")) return false;
    Send(RoomOp::RemoveCalls, {actor});
    return true;
}

// ---- views

void RoomClient::RegisterView(RoomView* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void RoomClient::UnregisterView(RoomView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

RoomView* RoomClient::FindView(std::int32_t id) {
    for (RoomView* v : views_)
        if (v->viewId == id) return v;
    return nullptr;
}

std::int32_t RoomClient::AllocateViewId() {
    const std::int32_t base = std::max(local_.actor, 0) * 1000;
    for (;;) {
        const std::int32_t id = base + nextViewId_++;
        if (nextViewId_ >= 1000) nextViewId_ = 3;
        if (id > 2 && !FindView(id)) return id;
    }
}

RoomArray RoomClient::Resolve(const RoomArray& args) const {
    // A player who has left arrives as none.
    RoomArray out = args;
    for (auto& a : out)
        if (const auto* ref = a.Get<ActorRef>(); ref && ref->actor != local_.actor && !others_.count(ref->actor))
            a = ActorRef{0};
    return out;
}

bool RoomClient::Call(const RoomView& view, const std::string& method, Target target, RoomArray args,
                      std::int32_t toActor) {
    if (!IsSending(view.group)) return false;
    const bool runHere = target == Target::All || target == Target::AllBuffered ||
                         (target == Target::Player && toActor == local_.actor) ||
                         (target == Target::Master && IsMasterClient());
    if (runHere) {
        // Out of a room everything is local: the sender is its own master and owner.
        const bool master = !InRoom() || IsMasterClient();
        const bool owner = !InRoom() || StreamOwner(view) == local_.actor;
        view.Dispatch(CallInfo{local_.actor, view.viewId, method, master, owner}, args);
    }
    if (!InRoom()) return runHere;
    if (runHere && (target == Target::Player || target == Target::Master)) return true;
    Send(RoomOp::Call, {view.viewId, method, static_cast<std::int32_t>(target), toActor, std::move(args), view.group});
    return true;
}

bool RoomClient::RequestOwnership(RoomView& view) {
    if (view.ownership == ViewOwnership::Fixed) {
        engine::Logger::LogWarning("room view " + std::to_string(view.viewId) + " has fixed ownership");
        return false;
    }
    if (!InRoomFor("taking over a view")) return false;
    if (view.ownership == ViewOwnership::Takeover) view.ownerActor = local_.actor;
    Send(RoomOp::SetOwner, {view.viewId, local_.actor});
    return true;
}

void RoomClient::SetCreateHandlers(CreateHandler created, DestroyHandler destroyed) {
    created_ = std::move(created);
    destroyed_ = std::move(destroyed);
}

bool RoomClient::NetworkCreate(std::int32_t viewId, const std::string& templ, std::uint8_t group, RoomArray data) {
    if (!InRoomFor("creating an object")) return false;
    if (created_) created_(local_.actor, viewId, templ, group, data);
    Send(RoomOp::Create, {viewId, templ, group, std::move(data)});
    return true;
}

bool RoomClient::NetworkDestroy(std::int32_t viewId) {
    if (!InRoomFor("destroying an object")) return false;
    if (destroyed_) destroyed_(local_.actor, viewId);
    Send(RoomOp::Destroy, {viewId});
    return true;
}

void RoomClient::SetReceiving(std::uint8_t group, bool on) {
    receiving_[group] = on;
    if (link_) Send(RoomOp::SetReceiveGroups, {on ? RoomArray{group} : RoomArray{}, on ? RoomArray{} : RoomArray{group}});
}

void RoomClient::SetSending(std::uint8_t group, bool on) {
    if (on)
        notSending_.erase(group);
    else
        notSending_[group] = true;
}

// ---- the service step

void RoomClient::Service() {
    Poll();
    const double now = clock_();
    if (link_ && now - lastPingAt_ >= 1.0) {
        lastPingAt_ = now;
        SendPing(static_cast<std::int32_t>(static_cast<std::int64_t>(now * 1000.0)));
    }
    if (pingsPending_) {
        pingsPending_ = false;
        for (auto& r : regions_) r.ping = {true, pingSource_ ? pingSource_(r.code) : roundTrip_};
    }
    if (InRoom()) SendStreams(now);
    if (delivering_) return;
    delivering_ = true;
    while (!paused_ && queueHead_ < queue_.size()) {
        Event e = std::move(queue_[queueHead_++]);
        if (queueHead_ == queue_.size()) {
            queue_.clear();
            queueHead_ = 0;
        }
        if (e.local) {
            e.local();
        } else {
            Deliver(e.message);
            if (link_) link_->Recycle(std::move(e.message));
        }
    }
    // Paused part-way: the delivered ones leave the front once they are many.
    if (queueHead_ >= 64) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_));
        queueHead_ = 0;
    }
    delivering_ = false;
}

void RoomClient::Poll() {
    if (!link_) return;
    std::vector<RoomMessage>& in = polled_;   // kept: its storage serves every poll
    in.clear();
    const bool open = link_->Poll(in);
    bool closedByService = false;
    for (auto& m : in) {
        if (m.op == RoomOp::Pong) {   // the clock is read at arrival, not at delivery
            const double now = clock_();
            const double sent = m.At<std::int32_t>(0) / 1000.0;
            roundTrip_ = std::max(0, static_cast<int>((now - sent) * 1000.0 + 0.5));
            pingInFlight_ = false;
            serverBaseMs_ = static_cast<std::uint32_t>(m.At<std::int32_t>(1)) + roundTrip_ / 2;
            serverBaseAt_ = now;
            clockKnown_ = true;
            link_->Recycle(std::move(m));
            continue;
        }
        if (m.op == RoomOp::Closed) closedByService = true;
        queue_.push_back({std::move(m), nullptr});
    }
    if (!open) {
        const std::string why = link_->Failure();
        DisconnectCause cause = closedByService ? DisconnectCause::DisconnectByServer : DisconnectCause::ConnectionLost;
        if (why.find("authentication") != std::string::npos) cause = DisconnectCause::AuthenticationFailed;
        for (std::size_t i = queueHead_; i < queue_.size(); ++i)
            if (const Event& e = queue_[i]; e.message.op == RoomOp::Closed && e.message.At<std::string>(0) == "authentication failed")
                cause = DisconnectCause::AuthenticationFailed;
        Lost(cause);
    }
}

RoomPlayer RoomClient::FromWire(const RoomValue& value) const {
    RoomPlayer p;
    if (const auto* a = value.Get<RoomArray>()) {
        RoomMessage m{RoomOp::Joined, *a};
        p.actor = m.At<std::int32_t>(0);
        p.nickname = m.At<std::string>(1);
        p.customProperties = m.At<PropertyTable>(2);
    }
    return p;
}

void RoomClient::Deliver(RoomMessage& m) {
    switch (m.op) {
    case RoomOp::Welcome: {
        if (!clockKnown_) {
            serverBaseMs_ = static_cast<std::uint32_t>(m.At<std::int32_t>(0));
            serverBaseAt_ = clock_();
            clockKnown_ = true;
        }
        regions_.clear();
        for (const auto& r : m.At<RoomArray>(1))
            if (const auto* code = r.Get<std::string>()) regions_.push_back({*code, {}});
        const bool nameServer = regionCode_.empty();
        state_ = nameServer ? ClientState::ConnectedToNameServer : ClientState::ConnectedToMasterServer;
        Each(connection_, [](ConnectionCallbacks* t) { t->OnConnected(); });
        if (nameServer)
            Each(connection_, [&](ConnectionCallbacks* t) { t->OnRegionListReceived(regions_); });
        else
            Each(connection_, [](ConnectionCallbacks* t) { t->OnConnectedToMaster(); });
        return;
    }
    case RoomOp::Failed: return OnFailed(m);
    case RoomOp::LobbyJoined:
        state_ = ClientState::JoinedLobby;
        listings_.clear();
        return Each(lobby_, [](LobbyCallbacks* t) { t->OnJoinedLobby(); });
    case RoomOp::LobbyLeft:
        if (state_ == ClientState::JoinedLobby) state_ = ClientState::ConnectedToMasterServer;
        listings_.clear();
        return Each(lobby_, [](LobbyCallbacks* t) { t->OnLeftLobby(); });
    case RoomOp::RoomList: {
        if (m.At<bool>(2)) listings_.clear();
        std::vector<RoomListing> changes;
        for (const auto& v : m.At<RoomArray>(0)) {
            const auto* a = v.Get<RoomArray>();
            if (!a) continue;
            RoomMessage f{m.op, *a};
            RoomListing l{f.At<std::string>(0), f.At<std::int32_t>(1), f.At<std::int32_t>(2), f.At<bool>(3),
                          f.At<bool>(4),        f.At<PropertyTable>(5), f.At<bool>(6)};
            auto it = std::find_if(listings_.begin(), listings_.end(), [&](const RoomListing& x) { return x.name == l.name; });
            if (l.removedFromList) {
                if (it != listings_.end()) listings_.erase(it);
            } else if (it != listings_.end()) {
                *it = l;
            } else {
                listings_.push_back(l);
            }
            changes.push_back(std::move(l));
        }
        roomCount_ = m.At<std::int32_t>(1);
        return Each(lobby_, [&](LobbyCallbacks* t) { t->OnRoomListUpdate(changes); });
    }
    case RoomOp::Joined: return OnJoined(m);
    case RoomOp::PlayerEntered: {
        if (!InRoom() && state_ != ClientState::Leaving) return;
        RoomPlayer p = FromWire(RoomArray(m.fields));
        others_[p.actor] = p;
        return Each(inRoom_, [&](InRoomCallbacks* t) { t->OnPlayerEnteredRoom(others_[p.actor]); });
    }
    case RoomOp::PlayerLeft: return OnPlayerLeft(m.At<std::int32_t>(0));
    case RoomOp::PropertiesChanged: return OnPropertiesChanged(m);
    case RoomOp::MasterChanged: {
        if (!InRoom()) return;
        master_ = m.At<std::int32_t>(0);
        local_.isMaster = master_ == local_.actor;
        for (auto& [a, p] : others_) p.isMaster = a == master_;
        RoomPlayer* p = Player(master_);
        if (!p) return;
        return Each(inRoom_, [&](InRoomCallbacks* t) { t->OnMasterClientSwitched(*p, m.At<std::int32_t>(1)); });
    }
    case RoomOp::CallIn: return OnCall(m);
    case RoomOp::StreamIn: return OnStream(m);
    case RoomOp::NicknameChanged:
        if (RoomPlayer* p = Player(m.At<std::int32_t>(0))) p->nickname = m.At<std::string>(1);
        return;
    case RoomOp::OwnerChanged: {
        RoomView* view = FindView(m.At<std::int32_t>(0));
        if (!view || view->ownership == ViewOwnership::Fixed) return;
        view->ownerActor = m.At<std::int32_t>(1);
        return;
    }
    case RoomOp::CreatedIn:
        if (created_ && InRoom())
            created_(m.At<std::int32_t>(0), m.At<std::int32_t>(1), m.At<std::string>(2), m.At<std::uint8_t>(3),
                     Resolve(m.At<RoomArray>(4)));
        return;
    case RoomOp::DestroyedIn:
        // Only a destroy the service passed as the owner's.
        if (!m.At<bool>(2)) {
            engine::Logger::LogWarning("room client: a destroy of view " + std::to_string(m.At<std::int32_t>(1)) +
                                       " not passed as its owner's was ignored");
            return;
        }
        if (destroyed_ && InRoom()) destroyed_(m.At<std::int32_t>(0), m.At<std::int32_t>(1));
        return;
    case RoomOp::OwnerRequested: return OnOwnerRequested(m);
    case RoomOp::Closed:
        engine::Logger::LogWarning("room service closed the connection: " + m.At<std::string>(0));
        return;
    default: engine::Logger::LogWarning("room client: unexpected message " + std::to_string(static_cast<int>(m.op)));
    }
}

void RoomClient::OnOwnerRequested(const RoomMessage& m) {
    RoomView* view = FindView(m.At<std::int32_t>(0));
    const std::int32_t asking = m.At<std::int32_t>(1);
    if (!InRoom() || !view || view->ownership != ViewOwnership::Request || StreamOwner(*view) != local_.actor) return;
    if (!answerOwnershipRequest || !answerOwnershipRequest(*view, asking)) return;
    Send(RoomOp::SetOwner, {view->viewId, asking});
}

void RoomClient::OnFailed(const RoomMessage& m) {
    const auto op = static_cast<RoomOp>(m.At<std::int32_t>(0));
    const int code = m.At<std::int32_t>(1);
    const std::string text = m.At<std::string>(2);
    engine::Logger::LogWarning("room service refused a request: " + text);
    const bool joinLike = op == RoomOp::CreateRoom || op == RoomOp::JoinRoom || op == RoomOp::JoinRandom;
    if (joinLike && state_ == ClientState::Joining) state_ = ClientState::ConnectedToMasterServer;
    switch (op) {
    case RoomOp::CreateRoom: return Each(matchmaking_, [&](MatchmakingCallbacks* t) { t->OnCreateRoomFailed(code, text); });
    case RoomOp::JoinRoom: return Each(matchmaking_, [&](MatchmakingCallbacks* t) { t->OnJoinRoomFailed(code, text); });
    case RoomOp::JoinRandom: return Each(matchmaking_, [&](MatchmakingCallbacks* t) { t->OnJoinRandomFailed(code, text); });
    case RoomOp::Hello: return Each(connection_, [&](ConnectionCallbacks* t) { t->OnCustomAuthenticationFailed(text); });
    default: return;
    }
}

void RoomClient::OnJoined(const RoomMessage& m) {
    if (state_ != ClientState::Joining) return;
    ClearRoom();
    roomName_ = m.At<std::string>(0);
    local_.actor = m.At<std::int32_t>(1);
    capacity_ = m.At<std::int32_t>(2);
    roomProps_ = m.At<PropertyTable>(5);
    for (const auto& v : m.At<RoomArray>(6)) {
        RoomPlayer p = FromWire(v);
        if (p.actor == local_.actor) {
            local_.customProperties = p.customProperties;
            continue;
        }
        others_[p.actor] = p;
    }
    master_ = m.At<std::int32_t>(7);
    local_.isMaster = master_ == local_.actor;
    for (auto& [a, p] : others_) p.isMaster = a == master_;
    state_ = ClientState::Joined;
    listings_.clear();
    if (m.At<bool>(8)) Each(matchmaking_, [](MatchmakingCallbacks* t) { t->OnCreatedRoom(); });
    Each(matchmaking_, [](MatchmakingCallbacks* t) { t->OnJoinedRoom(); });
}

void RoomClient::OnPlayerLeft(std::int32_t actor) {
    if (actor == local_.actor && (state_ == ClientState::Leaving || InRoom())) {
        ClearRoom();
        local_.customProperties.Clear();
        state_ = ClientState::ConnectedToMasterServer;
        return Each(matchmaking_, [](MatchmakingCallbacks* t) { t->OnLeftRoom(); });
    }
    auto it = others_.find(actor);
    if (it == others_.end()) return;
    RoomPlayer gone = it->second;
    others_.erase(it);
    for (auto k = lastSequence_.begin(); k != lastSequence_.end();)
        k = k->first.second == actor ? lastSequence_.erase(k) : std::next(k);
    // Views kept past their owner pass to the master; the others wait for the game to remove them.
    for (RoomView* v : views_)
        if (v->ownerActor == actor && v->keepWhenOwnerLeaves) v->ownerActor = 0;
    Each(inRoom_, [&](InRoomCallbacks* t) { t->OnPlayerLeftRoom(gone); });
}

void RoomClient::OnPropertiesChanged(const RoomMessage& m) {
    if (!InRoom()) return;
    const std::int32_t target = m.At<std::int32_t>(0);
    const PropertyTable& changes = m.TableAt(1);
    const PropertyChange info{m.At<std::int32_t>(2), m.At<std::uint8_t>(3), m.At<bool>(4)};
    PropertyTable* props = &roomProps_;
    RoomPlayer* player = nullptr;
    if (target != 0) {
        player = Player(target);
        if (!player) return;
        props = &player->customProperties;
    }
    // The writer's own copy changed when it wrote; the notice brings everyone to the same state.
    for (const auto& e : changes) {
        if (std::holds_alternative<std::monostate>(e.value))
            props->Remove(e.key);
        else
            props->Set(e.key, e.value);
    }
    if (player)
        Each(inRoom_, [&](InRoomCallbacks* t) { t->OnPlayerPropertiesUpdate(*player, changes, info); });
    else
        Each(inRoom_, [&](InRoomCallbacks* t) { t->OnRoomPropertiesUpdate(changes, info); });
}

void RoomClient::OnCall(const RoomMessage& m) {
    if (!InRoom()) return;
    RoomView* view = FindView(m.At<std::int32_t>(1));
    const std::string method = m.At<std::string>(2);
    if (!view) {
        engine::Logger::LogWarning("room call " + method + " for unknown view " + std::to_string(m.At<std::int32_t>(1)));
        return;
    }
    view->Dispatch(CallInfo{m.At<std::int32_t>(0), view->viewId, method, m.At<bool>(4), m.At<bool>(5)},
                   Resolve(m.At<RoomArray>(3)));
}

std::int32_t RoomClient::StreamOwner(const RoomView& view) const {
    const std::int32_t owner = view.ownerActor;
    if (owner != 0 && (owner == local_.actor || others_.count(owner))) return owner;
    return master_;
}

void RoomClient::OnStream(RoomMessage& m) {
    if (!InRoom()) return;
    const std::int32_t sender = m.At<std::int32_t>(0);
    RoomView* view = FindView(m.At<std::int32_t>(1));
    if (!view || sender != StreamOwner(*view)) return;
    const std::int32_t seq = m.At<std::int32_t>(2);
    auto key = std::make_pair(view->viewId, sender);
    auto it = lastSequence_.find(key);
    // Never an older update after a newer one (wrap-safe comparison).
    if (it != lastSequence_.end() && static_cast<std::int32_t>(static_cast<std::uint32_t>(seq) -
                                                               static_cast<std::uint32_t>(it->second)) <= 0)
        return;
    lastSequence_[key] = seq;
    // The items are read in place and handed back, so the message keeps its storage.
    RoomArray none;
    RoomArray* items = m.fields.size() > 3 ? std::get_if<RoomArray>(&m.fields[3].v) : nullptr;
    RoomStream stream(false);
    stream.StartReading(items ? *items : none, sender);
    view->Serialize(stream);
    stream.SwapItems(items ? *items : none);
}

void RoomClient::SendStreams(double now) {
    if (serializationRate <= 0 || now - lastStreamAt_ < 1.0 / serializationRate) return;
    lastStreamAt_ = now;
    for (RoomView* view : views_) {
        const std::int32_t id = view->viewId;
        if (!view->HasObservers() || StreamOwner(*view) != local_.actor || !IsSending(view->group)) continue;
        streamOut_.StartWriting();
        view->Serialize(streamOut_);
        if (streamOut_.Items().empty()) continue;
        const std::int32_t seq = ++sendSequence_[id];
        if (link_) SendStream(*view, seq);
    }
}

// The ping over kept storage.
void RoomClient::SendPing(std::int32_t clientMs) {
    RoomMessage& m = pingMessage_;
    m.op = RoomOp::Ping;
    m.fields.resize(1);
    m.fields[0] = RoomValue(clientMs);
    link_->Send(m);
    pingInFlight_ = true;
}

void RoomClient::WaitForPong(double seconds) {
    if (link_ && (pingInFlight_ || AwaitsReply())) link_->WaitReadable(seconds);
}

// A connection, lobby, join or leave asked of the service whose answer has not come yet.
bool RoomClient::AwaitsReply() const {
    switch (state_) {
    case ClientState::ConnectingToNameServer:
    case ClientState::ConnectingToMasterServer:
    case ClientState::JoiningLobby:
    case ClientState::Joining:
    case ClientState::Leaving: return true;
    default: return false;
    }
}

// A property change built over kept storage.
void RoomClient::SendProperties(std::int32_t actor, const PropertyTable& changes, std::uint8_t webFlags) {
    if (!link_) return;
    RoomMessage& m = propsMessage_;
    m.op = RoomOp::SetProperties;
    m.fields.resize(3);
    m.fields[0] = RoomValue(actor);
    if (auto* table = std::get_if<PropertyTable>(&m.fields[1].v)) *table = changes;
    else m.fields[1] = RoomValue(changes);
    m.fields[2] = RoomValue(webFlags);
    link_->Send(m);
}

// The stream message built over kept storage: the link encodes it from a reference.
void RoomClient::SendStream(const RoomView& view, std::int32_t seq) {
    RoomMessage& m = streamMessage_;
    m.op = RoomOp::Stream;
    // A fixed view's stream leaves its option out, as it always did.
    const bool fixed = view.ownership == ViewOwnership::Fixed;
    m.fields.resize(fixed ? 4 : 5);
    m.fields[0] = RoomValue(view.viewId);
    m.fields[1] = RoomValue(seq);
    m.fields[2] = RoomValue(view.group);
    if (!fixed) m.fields[4] = RoomValue(static_cast<std::uint8_t>(view.ownership));
    if (!std::holds_alternative<RoomArray>(m.fields[3].v)) m.fields[3] = RoomValue(RoomArray{});
    RoomArray& items = std::get<RoomArray>(m.fields[3].v);
    streamOut_.SwapItems(items);
    link_->Send(m);
    streamOut_.SwapItems(items);
}

void RoomClient::ClearRoom() {
    roomName_.clear();
    capacity_ = 0;
    roomProps_.Clear();
    others_.clear();
    master_ = 0;
    local_.actor = -1;
    local_.isMaster = false;
    lastSequence_.clear();
}

} // namespace platform
