/*
 * Plays the service's side of the rooms: it keeps the connected peers, the rooms with their
 * players, and the calls and creations replayed to later joiners, and it answers through the send
 * callback. A connection passes through Opened, then Handle with a Hello, then its other requests,
 * and ends in Closed or Drop. Handle deals with the lobby and matchmaking and passes the remaining
 * requests to OnInRoom, which requires a room. Peers name their room and players name their
 * connection, so both are looked up again for each request. Nothing here takes a lock, so calls
 * into one host must not overlap between threads.
 */
#include "platform/RoomHost.h"

#include <algorithm>

#include "engine/Log.h"
#include "platform/RoomView.h"

namespace platform {

namespace {
std::string Text(const RoomMessage& m, std::size_t i) { return m.At<std::string>(i); }
PropertyTable Table(const RoomMessage& m, std::size_t i) { return m.At<PropertyTable>(i); }
// The password sits in the room's own property table under this key. PasswordOf reads it afresh
// each time, so a property change takes effect with the next join.
const char* const kPasswordKey = "room_password";
} // namespace

// The seed is read from options_, not from the parameter, which has been moved from by then. The
// clock is called in the body, so it must already work; service time counts from that reading.
RoomHost::RoomHost(RoomHostOptions options, SendFn send, CloseFn close, ClockFn clock)
    : options_(std::move(options)),
      send_(std::move(send)),
      close_(std::move(close)),
      clock_(std::move(clock)),
      random_(options_.randomSeed) {
    startSeconds_ = clock_();
}

// Whole milliseconds since construction are added to the configured start and cut to 32 bits. With
// a start of 1000 and 2.5 s elapsed the result is 3500; past 2147483647 it turns negative, so
// compare times by wrapping difference, not by size.
std::int32_t RoomHost::NowMs() const {
    const double elapsed = clock_() - startSeconds_;
    const auto ms = static_cast<std::uint64_t>(elapsed * 1000.0);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(options_.clockStartMs + ms));
}

void RoomHost::Send(int connection, RoomOp op, RoomArray fields) { send_(connection, RoomMessage{op, std::move(fields)}); }

void RoomHost::Fail(int connection, RoomOp op, RoomError code, const std::string& why) {
    Send(connection, RoomOp::Failed,
         {static_cast<std::int32_t>(op), static_cast<std::int32_t>(code), why});
}

// The notice goes out while the connection is still open, then the peer leaves its room, and
// closing comes last. The Peer is erased on the way, so a caller holding a reference to it must
// return at once.
void RoomHost::Drop(int connection, const std::string& cause) {
    Send(connection, RoomOp::Closed, {cause});
    Closed(connection);
    close_(connection);
}

void RoomHost::Opened(int connection) { peers_[connection]; }

void RoomHost::Closed(int connection) {
    auto it = peers_.find(connection);
    // A connection that Drop has already removed ends here, so a second report of the same closing
    // does nothing.
    if (it == peers_.end()) return;
    Leave(connection, it->second);
    peers_.erase(it);
}

PropertyTable RoomHost::TextKeysOnly(const PropertyTable& table) {
    PropertyTable out;
    TextKeysInto(table, out);
    return out;
}

// The output is cleared before the input is read, so the two must be different tables. Entries
// with a key of another kind are logged and skipped, which lets later code take the key as a
// string without a check.
void RoomHost::TextKeysInto(const PropertyTable& table, PropertyTable& out) {
    out.Clear();
    for (const auto& e : table) {
        if (!std::holds_alternative<std::string>(e.key)) {
            engine::Logger::LogWarning("room service: a property key that is not text was dropped");
            continue;
        }
        out.Append(e.key, e.value);   // the keys of one table are distinct
    }
}

void RoomHost::Handle(int c, const RoomMessage& m) {
    auto it = peers_.find(c);
    if (it == peers_.end()) return;
    Peer& peer = it->second;
    // Hello is handled ahead of the welcomed check, since it is the request that sets that flag.
    // Anything else sent first costs the peer its connection.
    if (m.op == RoomOp::Hello) return OnHello(c, peer, m);
    if (!peer.welcomed) return Drop(c, "no hello");
    switch (m.op) {
    case RoomOp::Ping: {
        // The sender's own number is echoed beside the service time, and the message object is
        // kept between pings so its two fields need not be allocated again.
        RoomMessage& pong = pong_;
        pong.op = RoomOp::Pong;
        pong.fields.resize(2);
        pong.fields[0] = RoomValue(m.At<std::int32_t>(0));
        pong.fields[1] = RoomValue(NowMs());
        return send_(c, pong);
    }
    case RoomOp::JoinLobby:
        peer.inLobby = true;
        Send(c, RoomOp::LobbyJoined, {});
        return SendLobby(c);
    case RoomOp::LeaveLobby:
        peer.inLobby = false;
        return Send(c, RoomOp::LobbyLeft, {});
    case RoomOp::SetNickname: {
        // The name is held twice: the peer's copy is used when it enters its next room, the
        // player's copy is what later joiners of the current room are shown.
        peer.nick = Text(m, 0);
        if (Room* room = RoomOf(peer)) {
            if (Player* p = FindPlayer(*room, peer.actor)) p->nick = peer.nick;
            ToRoom(*room, RoomOp::NicknameChanged, {peer.actor, peer.nick});
        }
        return;
    }
    case RoomOp::CreateRoom: return OnCreate(c, peer, m);
    case RoomOp::JoinRoom: return OnJoin(c, peer, Text(m, 0), Table(m, 1), RoomOp::JoinRoom, Text(m, 2));
    case RoomOp::JoinRandom: return OnJoinRandom(c, peer, m);
    case RoomOp::LeaveRoom:
        if (!RoomOf(peer)) return Fail(c, m.op, RoomError::NotInRoom, "not in a room");
        // The leaver is told first, while its actor number is still set; Leave resets the number
        // to 0 and notifies only the players who remain.
        Send(c, RoomOp::PlayerLeft, {peer.actor});
        Leave(c, peer);
        if (peer.inLobby) SendLobby(c);
        return;
    case RoomOp::SetReceiveGroups: {
        // Field 0 lists groups to switch on and field 1 groups to switch off. They are applied in
        // that order, so a group in both ends up off; entries that are not bytes are ignored.
        for (const auto& g : m.At<RoomArray>(0))
            if (const auto* b = g.Get<std::uint8_t>()) peer.unreceived.erase(*b);
        for (const auto& g : m.At<RoomArray>(1))
            if (const auto* b = g.Get<std::uint8_t>()) peer.unreceived.insert(*b);
        return;
    }
    default: return OnInRoom(c, peer, m);
    }
}

void RoomHost::OnHello(int c, Peer& peer, const RoomMessage& m) {
    const std::string app = Text(m, 0);
    // An empty required id admits every application. On a mismatch the peer gets the failure code
    // before the connection is closed, so it can tell this from a plain disconnect.
    if (!options_.requiredAppId.empty() && app != options_.requiredAppId) {
        Fail(c, m.op, RoomError::Authentication, "authentication failed");
        return Drop(c, "authentication failed");
    }
    peer.welcomed = true;
    peer.app = app;
    peer.version = Text(m, 1);
    peer.nick = Text(m, 2);
    peer.region = Text(m, 3);
    RoomArray regions;
    for (const auto& r : options_.regions) regions.emplace_back(r);
    Send(c, RoomOp::Welcome, {NowMs(), std::move(regions)});
}

// Gives null both for a peer outside any room and for a room name that is no longer stored.
RoomHost::Room* RoomHost::RoomOf(const Peer& peer) {
    if (peer.room.empty()) return nullptr;
    auto it = rooms_.find(peer.room);
    return it == rooms_.end() ? nullptr : &it->second;
}

RoomHost::Player* RoomHost::FindPlayer(Room& room, std::int32_t actor) {
    for (auto& p : room.players)
        if (p.actor == actor) return &p;
    return nullptr;
}

// Peers of another application or version neither find nor join a room; joining one by name is
// answered as if it did not exist.
bool RoomHost::Matches(const Peer& peer, const Room& room) const {
    return room.app == peer.app && room.version == peer.version;
}

// Capacity 0 means no limit, so such a room is never full.
bool RoomHost::Full(const Room& room) const {
    return room.capacity > 0 && static_cast<std::int32_t>(room.players.size()) >= room.capacity;
}

void RoomHost::OnCreate(int c, Peer& peer, const RoomMessage& m) {
    if (RoomOf(peer)) return Fail(c, m.op, RoomError::AlreadyInRoom, "already in a room");
    std::string name = Text(m, 0);
    // The number is the one the room will get as its order below, so with nextOrder_ at 7 an
    // unnamed room becomes "room-7". A refused creation does not use the number up.
    if (name.empty()) name = "room-" + std::to_string(nextOrder_);
    // Names are shared by all applications and versions, unlike joining: a name taken by a room
    // this peer cannot see is refused too.
    if (rooms_.count(name)) return Fail(c, m.op, RoomError::RoomExists, "a room of that name exists");
    if (options_.maxRooms > 0 && rooms_.size() >= options_.maxRooms)
        return Fail(c, m.op, RoomError::TooManyRooms, "the service holds no more rooms");
    Room room;
    room.name = name;
    room.app = peer.app;
    room.version = peer.version;
    // A negative capacity becomes 0 and so means unlimited.
    room.capacity = std::max<std::int32_t>(0, m.At<std::int32_t>(1));
    room.open = m.At<bool>(2, true);
    room.visible = m.At<bool>(3, true);
    // An empty value means "remove" in a property change, so a new table leaves such entries out
    // instead of storing them.
    for (const auto& e : TextKeysOnly(Table(m, 4)))
        if (!std::holds_alternative<std::monostate>(e.value)) room.props.Set(e.key, e.value);
    for (const auto& k : m.At<RoomArray>(5))
        if (const auto* t = k.Get<std::string>()) room.lobbyKeys.push_back(*t);
    room.order = nextOrder_++;
    // The room is stored before its creator enters, because Enter leads to ListingChanged, which
    // counts the stored rooms. From here on only the stored copy may be used; the local one has
    // been moved from.
    auto& stored = rooms_[name] = std::move(room);
    Enter(c, peer, stored, Table(m, 6), true);
}

void RoomHost::OnJoin(int c, Peer& peer, const std::string& name, const PropertyTable& playerProps, RoomOp op,
                      const std::string& password) {
    if (RoomOf(peer)) return Fail(c, op, RoomError::AlreadyInRoom, "already in a room");
    auto it = rooms_.find(name);
    if (it == rooms_.end() || !Matches(peer, it->second)) return Fail(c, op, RoomError::NoSuchRoom, "no such room");
    if (!it->second.open) return Fail(c, op, RoomError::RoomClosed, "the room is closed");
    if (Full(it->second)) return Fail(c, op, RoomError::RoomFull, "the room is full");
    const std::string kept = PasswordOf(it->second);
    // The password is compared last, so a closed or full room reports that reason whatever
    // password was sent. A room with an empty password accepts any.
    if (!kept.empty() && kept != password) return Fail(c, op, RoomError::WrongPassword, "wrong password");
    Enter(c, peer, it->second, playerProps, false);
}

void RoomHost::OnJoinRandom(int c, Peer& peer, const RoomMessage& m) {
    if (RoomOf(peer)) return Fail(c, m.op, RoomError::AlreadyInRoom, "already in a room");
    const PropertyTable expected = TextKeysOnly(Table(m, 0));
    const std::int32_t capacity = m.At<std::int32_t>(1);
    const bool random = m.At<bool>(2);
    std::vector<Room*> found;
    for (auto& [name, room] : rooms_) {
        // Rooms with a password are passed over, since a random join carries none to compare.
        if (!Matches(peer, room) || !room.open || !room.visible || Full(room) || !PasswordOf(room).empty()) continue;
        if (capacity != 0 && room.capacity != capacity) continue;
        bool ok = true;
        for (const auto& e : expected) {
            const auto& key = std::get<std::string>(e.key);
            // An expected key counts only if the room lists it for the lobby. A key the room has
            // but does not list is a mismatch, just like a missing one.
            const bool listed = std::find(room.lobbyKeys.begin(), room.lobbyKeys.end(), key) != room.lobbyKeys.end();
            const PropertyValue* have = listed ? room.props.Find(key) : nullptr;
            if (!have || *have != e.value) {
                ok = false;
                break;
            }
        }
        if (ok) found.push_back(&room);
    }
    if (found.empty()) return Fail(c, m.op, RoomError::NoMatch, "no match found");
    // Sorting by creation order makes the plain mode take the oldest match: orders 4, 2 and 9 give
    // 2. It also makes the random pick depend on the seed and creation order, not on how the rooms
    // are stored.
    std::sort(found.begin(), found.end(), [](const Room* a, const Room* b) { return a->order < b->order; });
    Room* pick = found.front();
    // Both bounds of the distribution are included, hence size minus one; the check for an empty
    // list above keeps that from wrapping.
    if (random) pick = found[std::uniform_int_distribution<std::size_t>(0, found.size() - 1)(random_)];
    Enter(c, peer, *pick, Table(m, 3), false);
}

void RoomHost::Enter(int c, Peer& peer, Room& room, const PropertyTable& playerProps, bool created) {
    Player player;
    player.connection = c;
    // Numbers only go up within a room, so a player who leaves and returns gets a new one and
    // cannot be taken for the earlier actor.
    player.actor = room.nextActor++;
    player.nick = peer.nick;
    for (const auto& e : TextKeysOnly(playerProps))
        if (!std::holds_alternative<std::monostate>(e.value)) player.props.Set(e.key, e.value);
    // Master 0 stands for none yet, so the first player to enter takes the role.
    if (room.master == 0) room.master = player.actor;
    peer.room = room.name;
    peer.actor = player.actor;
    peer.inLobby = false;

    RoomArray players;
    for (const auto& p : room.players) players.push_back(RoomArray{p.actor, p.nick, p.props});
    players.push_back(RoomArray{player.actor, player.nick, player.props});
    room.players.push_back(player);

    // Joined must come before the kept messages: it gives the newcomer its actor number and the
    // player list, which already includes the newcomer, and the replayed calls refer to those
    // actors.
    Send(c, RoomOp::Joined,
         {room.name, player.actor, room.capacity, room.open, room.visible, room.props, std::move(players),
          room.master, created});
    // Kept calls and creations are replayed in the order they were made, so a view is created
    // before calls on it arrive. Those in a group the joiner has switched off are skipped and are
    // not sent later when the group is switched on.
    for (const auto& k : room.kept)
        if (Receives(c, k.group)) send_(c, k.message);
    ToRoom(room, RoomOp::PlayerEntered, {player.actor, player.nick, player.props}, player.actor);
    ListingChanged(room, false);
}

void RoomHost::Leave(int c, Peer& peer) {
    // Room and actor are taken before the peer's fields are cleared, since the lookup goes by the
    // peer's room name and the removals below go by the old number.
    Room* room = RoomOf(peer);
    const std::int32_t actor = peer.actor;
    peer.room.clear();
    peer.actor = 0;
    if (!room) return;
    auto& ps = room->players;
    ps.erase(std::remove_if(ps.begin(), ps.end(), [&](const Player& p) { return p.actor == actor; }), ps.end());
    auto& kept = room->kept;
    // The leaver's calls and creations both go, so later joiners hear nothing of them.
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.sender == actor; }), kept.end());
    if (ps.empty()) {
        // The removal is announced before the erase because the listing is built from the room
        // itself; ListingChanged takes the doomed room off its count.
        ListingChanged(*room, true);
        rooms_.erase(room->name);
        return;
    }
    // The new master hears of its role before the leave, so it does the leaver's steps.
    if (room->master == actor) {
        // The lowest number belongs to the player who has been in the room longest: of actors 4, 2
        // and 7, actor 2 takes over. The 0 sent beside it marks a change made by the service,
        // where a request would carry the asker's number.
        std::int32_t lowest = ps.front().actor;
        for (const auto& p : ps) lowest = std::min(lowest, p.actor);
        room->master = lowest;
        ToRoom(*room, RoomOp::MasterChanged, {lowest, std::int32_t{0}});
    }
    ToRoom(*room, RoomOp::PlayerLeft, {actor});
    ListingChanged(*room, false);
}

void RoomHost::OnSetProperties(int c, Peer& peer, const RoomMessage& m) {
    Room* room = RoomOf(peer);
    const std::int32_t target = m.At<std::int32_t>(0);
    // The notice is built over kept storage; a nested call (a send that handles) builds its own.
    RoomMessage fresh;
    RoomMessage& out = propsChangedBusy_ ? fresh : propsChanged_;
    out.op = RoomOp::PropertiesChanged;
    out.fields.resize(5);
    if (!std::holds_alternative<PropertyTable>(out.fields[1].v)) out.fields[1] = RoomValue(PropertyTable{});
    PropertyTable& changes = std::get<PropertyTable>(out.fields[1].v);
    TextKeysInto(m.TableAt(1), changes);
    // Target 0 means the room's own table; any other number is a player, whose table only that
    // player or the master may write.
    PropertyTable* props = &room->props;
    if (target != 0) {
        Player* p = FindPlayer(*room, target);
        if (!p) return Fail(c, m.op, RoomError::BadRequest, "no such player");
        if (target != peer.actor && room->master != peer.actor) {
            engine::Logger::LogWarning("room service: actor " + std::to_string(peer.actor) +
                                       " may not write the table of actor " + std::to_string(target));
            return Fail(c, m.op, RoomError::BadRequest, "only the master writes another player's table");
        }
        props = &p->props;
    }
    bool listed = false;
    for (const auto& e : changes) {
        // An empty value removes the key here and stays in the notice, so the receivers learn of
        // the removal as well.
        if (std::holds_alternative<std::monostate>(e.value))
            props->Remove(e.key);
        else
            props->Set(e.key, e.value);
        const auto& key = std::get<std::string>(e.key);
        listed |= std::find(room->lobbyKeys.begin(), room->lobbyKeys.end(), key) != room->lobbyKeys.end();
    }
    out.fields[0] = RoomValue(target);
    out.fields[2] = RoomValue(peer.actor);
    out.fields[3] = RoomValue(m.At<std::uint8_t>(2));
    out.fields[4] = RoomValue(room->master == peer.actor);
    // The earlier flag is put back instead of plain false. A nested call would otherwise release
    // the shared notice while the outer call is still sending it.
    const bool wasBusy = propsChangedBusy_;
    propsChangedBusy_ = true;
    // Actor 0 excludes nobody and group -1 skips the group filter, so the writer hears its own
    // change too.
    MessageToRoom(*room, out, 0, -1);
    propsChangedBusy_ = wasBusy;
    // Lobby peers are told only when a room key they can see was touched.
    if (target == 0 && listed) ListingChanged(*room, false);
}

// An explicit entry wins over the id's own range, and the master stands in when that owner is not
// in the room. View 3002 belongs to actor 3 while it is present; view 7 gives owner 0 and so falls
// to the master. Entries for departed owners therefore do no harm here.
std::int32_t RoomHost::OwnerOf(const Room& room, std::int32_t view) const {
    auto it = room.owners.find(view);
    std::int32_t owner = it != room.owners.end() ? it->second : view / 1000;
    for (const auto& p : room.players)
        if (p.actor == owner && owner != 0) return owner;
    return room.master;
}

// A connection without a peer receives nothing.
bool RoomHost::Receives(int connection, std::uint8_t group) const {
    auto it = peers_.find(connection);
    return it != peers_.end() && !it->second.unreceived.count(group);
}

void RoomHost::ToRoom(const Room& room, RoomOp op, const RoomArray& fields, std::int32_t except, int group) {
    MessageToRoom(room, RoomMessage{op, fields}, except, group);
}

void RoomHost::MessageToRoom(const Room& room, const RoomMessage& message, std::int32_t except, int group) {
    for (const auto& p : room.players) {
        if (p.actor == except) continue;
        if (group >= 0 && !Receives(p.connection, static_cast<std::uint8_t>(group))) continue;
        send_(p.connection, message);
    }
}

void RoomHost::OnCall(int c, Peer& peer, const RoomMessage& m) {
    Room* room = RoomOf(peer);
    const std::int32_t view = m.At<std::int32_t>(0);
    const auto target = static_cast<CallTarget>(m.At<std::int32_t>(2));
    const std::uint8_t group = m.At<std::uint8_t>(5);
    // The stamp: the sender, and whether it is the master and the view's owner right now.
    RoomMessage in{RoomOp::CallIn,
                   {peer.actor, view, m.At<std::string>(1), m.At<RoomArray>(4), room->master == peer.actor,
                    OwnerOf(*room, view) == peer.actor}};
    // "All" runs on the sender at once: the service sends it to the others only.
    switch (target) {
    case CallTarget::All:
    case CallTarget::Others:
        return ToRoom(*room, in.op, in.fields, peer.actor, group);
    case CallTarget::AllBuffered:
    case CallTarget::OthersBuffered:
        room->kept.push_back({peer.actor, view, group, false, in});
        return ToRoom(*room, in.op, in.fields, peer.actor, group);
    case CallTarget::Player:
    case CallTarget::Master: {
        const std::int32_t to = target == CallTarget::Master ? room->master : m.At<std::int32_t>(3);
        // A call to a player who has gone, or who has switched the group off, is dropped without
        // an answer to the sender.
        if (Player* p = FindPlayer(*room, to); p && Receives(p->connection, group)) send_(p->connection, in);
        return;
    }
    }
    // Each known target returns inside the switch, so only a number outside the enumeration gets
    // here.
    Fail(c, m.op, RoomError::BadRequest, "unknown call target");
}

void RoomHost::OnStream(int c, Peer& peer, const RoomMessage& m) {
    Room* room = RoomOf(peer);
    const std::int32_t view = m.At<std::int32_t>(0);
    if (OwnerOf(*room, view) != peer.actor) return;   // only the owner streams a view
    // The owner's stream carries the view's ownership option; only other options are kept.
    const std::uint8_t option = m.At<std::uint8_t>(4);
    // Absence from the table stands for option 0, which is why 0 erases the entry. A value beyond
    // the known options changes nothing and leaves the earlier one in force.
    if (option != 0 && option <= static_cast<std::uint8_t>(ViewOwnership::Request)) room->ownership[view] = option;
    else if (option == 0 && !room->ownership.empty()) room->ownership.erase(view);
    RoomMessage& in = streamIn_;
    in.op = RoomOp::StreamIn;
    in.fields.resize(4);
    in.fields[0] = RoomValue(peer.actor);
    in.fields[1] = RoomValue(view);
    in.fields[2] = RoomValue(m.At<std::int32_t>(1));
    // Stream items that are missing or not an array are replaced by an empty array, because the
    // reused message would otherwise still carry the previous stream's items.
    if (m.fields.size() > 3 && m.fields[3].Get<RoomArray>()) in.fields[3] = m.fields[3];
    else in.fields[3] = RoomValue(RoomArray{});
    MessageToRoom(*room, in, peer.actor, m.At<std::uint8_t>(2));
}

void RoomHost::OnInRoom(int c, Peer& peer, const RoomMessage& m) {
    Room* room = RoomOf(peer);
    // This check is what allows OnSetProperties, OnCall and OnStream to use the result of RoomOf
    // without testing it; do not call them by another way.
    if (!room) return Fail(c, m.op, RoomError::NotInRoom, "not in a room");
    // Field 0 is an actor only for SetMaster, CloseConnection and RemoveCalls; the other requests
    // read it again with their own meaning.
    const std::int32_t actor = m.At<std::int32_t>(0);
    switch (m.op) {
    case RoomOp::SetProperties: return OnSetProperties(c, peer, m);
    case RoomOp::Call: return OnCall(c, peer, m);
    case RoomOp::Stream: return OnStream(c, peer, m);
    case RoomOp::SetMaster:
        if (!FindPlayer(*room, actor)) return Fail(c, m.op, RoomError::BadRequest, "no such player");
        room->master = actor;
        return ToRoom(*room, RoomOp::MasterChanged, {actor, peer.actor});
    case RoomOp::CloseConnection: {
        Player* p = FindPlayer(*room, actor);
        if (room->master != peer.actor || !p || actor == peer.actor)
            return Fail(c, m.op, RoomError::BadRequest, "only the master closes another's connection");
        // Drop runs the target's full leave, so the room may announce the departure before this
        // returns.
        return Drop(p->connection, "closed by the master");
    }
    case RoomOp::RemoveCalls: {
        if (room->master != peer.actor && actor != peer.actor)
            return Fail(c, m.op, RoomError::BadRequest, "only the master removes another's calls");
        auto& kept = room->kept;
        // Only calls are removed. Creations stay for later joiners until their view is destroyed
        // or their sender leaves.
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&](const Kept& k) { return k.sender == actor && !k.creation; }),
                   kept.end());
        return;
    }
    case RoomOp::SetOwner: return OnSetOwner(c, peer, *room, m);
    case RoomOp::Create: return OnCreate(c, peer, *room, m);
    case RoomOp::Destroy: return OnDestroy(c, peer, *room, m);
    default: return Fail(c, m.op, RoomError::BadRequest, "unknown request");
    }
}

// Leaves a warning in the service's log as well as answering the sender, unlike a plain Fail.
void RoomHost::Refuse(int c, const Peer& peer, RoomOp op, const std::string& why) {
    engine::Logger::LogWarning("room service: refused actor " + std::to_string(peer.actor) + ": " + why);
    Fail(c, op, RoomError::BadRequest, why);
}

// Ownership passes by the option the owner declared: a fixed view never, a take-over view
// to whoever takes it (or whom its owner hands it), a request view only by its owner's grant;
// another's request for it goes to the owner to answer.
void RoomHost::OnSetOwner(int c, Peer& peer, Room& room, const RoomMessage& m) {
    const std::int32_t view = m.At<std::int32_t>(0);
    const std::int32_t to = m.At<std::int32_t>(1);
    const std::string what = "ownership of view " + std::to_string(view);
    if (!FindPlayer(room, to)) return Refuse(c, peer, m.op, what + " for a player not in the room");
    const auto declared = room.ownership.find(view);
    const auto option = static_cast<ViewOwnership>(declared == room.ownership.end() ? 0 : declared->second);
    const std::int32_t owner = OwnerOf(room, view);
    const bool byOwner = owner == peer.actor;
    bool allowed = false;
    if (option == ViewOwnership::Takeover) allowed = byOwner || to == peer.actor;
    else if (option == ViewOwnership::Request) allowed = byOwner;
    // Suppose actor 3 asks for view 2001, owned by actor 2. As a take-over view it changes hands
    // below; as a request view actor 2 is only sent the question, and nothing changes until actor
    // 2 itself sends SetOwner naming actor 3.
    if (!allowed && option == ViewOwnership::Request && to == peer.actor) {
        if (Player* p = FindPlayer(room, owner)) Send(p->connection, RoomOp::OwnerRequested, {view, peer.actor});
        return;
    }
    if (!allowed)
        return Refuse(c, peer, m.op,
                      what + (option == ViewOwnership::Fixed ? " is fixed" : " is not the sender's to give"));
    // This entry overrides the owner implied by the id, and OwnerOf follows it from the next
    // request on.
    room.owners[view] = to;
    ToRoom(room, RoomOp::OwnerChanged, {view, to, peer.actor});
}

// A creation takes a free id of the sender's own range (actor x 1000 + 1 to 999).
void RoomHost::OnCreate(int c, Peer& peer, Room& room, const RoomMessage& m) {
    const std::int32_t view = m.At<std::int32_t>(0);
    // For actor 3 this admits 3001 to 3999; 3000 and 4001 are both refused.
    if (view <= 0 || view / 1000 != peer.actor || view % 1000 == 0)
        return Refuse(c, peer, m.op, "creation under view " + std::to_string(view) + ", outside the sender's ids");
    // Only a kept creation makes an id count as in use; kept calls on the same view do not.
    for (const auto& k : room.kept)
        if (k.creation && k.view == view)
            return Refuse(c, peer, m.op, "creation under view " + std::to_string(view) + ", which is in use");
    const std::uint8_t group = m.At<std::uint8_t>(2);
    RoomMessage in{RoomOp::CreatedIn, {peer.actor, view, m.At<std::string>(1), group, m.At<RoomArray>(3)}};
    // Creations share one list with buffered calls, which is what preserves their order at replay.
    room.kept.push_back({peer.actor, view, group, true, in});
    ToRoom(room, in.op, in.fields, peer.actor, group);
}

// Only the view's owner destroys it; a room object's owner is the master.
void RoomHost::OnDestroy(int c, Peer& peer, Room& room, const RoomMessage& m) {
    const std::int32_t view = m.At<std::int32_t>(0);
    if (OwnerOf(room, view) != peer.actor)
        return Refuse(c, peer, m.op, "destroy of view " + std::to_string(view) + ", which the sender does not own");
    auto& kept = room.kept;
    // Everything kept for the view goes, whoever sent it: a later joiner gets neither the creation
    // nor calls on a view that is gone, and the id can be created again.
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.view == view; }), kept.end());
    // Both records are cleared so that a new view under this id starts with its default owner and
    // option.
    room.ownership.erase(view);
    room.owners.erase(view);
    ToRoom(room, RoomOp::DestroyedIn, {peer.actor, view, true}, peer.actor);
}

std::string RoomHost::PasswordOf(const Room& room) {
    return PropertyOr<std::string>(room.props, kPasswordKey, "");
}

// Members read the password from the room; a listing only tells whether there is one.
PropertyTable RoomHost::VisibleProperties(const Room& room) {
    PropertyTable visible;
    for (const auto& key : room.lobbyKeys) {
        const PropertyValue* v = room.props.Find(key);
        if (!v) continue;
        // A password of "abc" is listed as "*" and an empty one as empty text, so the lobby can
        // show a lock without learning the word.
        if (key == kPasswordKey) visible.Set(key, std::string(PasswordOf(room).empty() ? "" : "*"));
        else visible.Set(key, *v);
    }
    return visible;
}

std::vector<RoomHost::VisibleRoom> RoomHost::Rooms() const {
    std::vector<VisibleRoom> out;
    for (const auto& [name, room] : rooms_) {
        if (!room.visible) continue;
        VisibleRoom v;
        v.listing = {room.name, static_cast<std::int32_t>(room.players.size()), room.capacity, room.open, room.visible,
                     VisibleProperties(room), false};
        v.app = room.app;
        v.version = room.version;
        for (const auto& p : room.players) {
            // Nickname and region are those of the current master, so they may change when the
            // role passes on.
            if (p.actor != room.master) continue;
            v.masterNick = p.nick;
            if (auto peer = peers_.find(p.connection); peer != peers_.end()) v.region = peer->second.region;
        }
        out.push_back(std::move(v));
    }
    return out;
}

RoomArray RoomHost::Listing(const Room& room, bool removed) const {
    PropertyTable visible = VisibleProperties(room);
    return RoomArray{room.name, static_cast<std::int32_t>(room.players.size()), room.capacity, room.open,
                     room.visible, visible, removed};
}

void RoomHost::ListingChanged(const Room& room, bool removed) {
    // A hidden room adds no entry, but lobby peers still get the message, with an empty change
    // list and the new count.
    const bool listed = room.visible || removed;
    std::int32_t count = 0;
    // Hidden rooms are counted too. On removal the room is still stored at this point, hence the
    // one taken off: five stored rooms are reported as four.
    for (const auto& [name, r] : rooms_)
        if (r.app == room.app && r.version == room.version) ++count;
    if (removed) --count;
    for (const auto& [c, peer] : peers_) {
        if (!peer.inLobby || !Matches(peer, room)) continue;
        RoomArray changes;
        if (listed) changes.push_back(Listing(room, removed));
        // The last field tells the receiver how to read the list: false for changes to what it
        // has, true in SendLobby for the whole list.
        Send(c, RoomOp::RoomList, {std::move(changes), count, false});
    }
}

void RoomHost::SendLobby(int c) {
    // The connection must already be known, because indexing would otherwise add a new peer.
    const Peer& peer = peers_[c];
    RoomArray all;
    std::int32_t count = 0;
    for (const auto& [name, room] : rooms_) {
        if (!Matches(peer, room)) continue;
        ++count;
        if (room.visible) all.push_back(Listing(room, false));
    }
    Send(c, RoomOp::RoomList, {std::move(all), count, true});
}

} // namespace platform
