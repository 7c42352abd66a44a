/*
 * Keeps the inbox's players, contacts and messages in memory, answers the frames clients send and
 * writes changes through to the database. OnText splits a frame and refuses all but a login from
 * an unknown connection; Handle reads the record and calls the method for its type. Changes are
 * mostly made in memory first, then stored, and announced only if the write succeeded; on failure
 * Load brings memory back to the database's state. A relation between two players is two rows, one
 * from each side, and either may be missing. There is no locking, so calls must come from one
 * thread at a time.
 */
#include "tools/devserver/InboxService.h"

#include "tools/devserver/InboxNews.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

template <class R>
std::string Frame(const std::string& type, const R& record) {
    return IMFrame::Make(type, WriteIMRecord(record));
}

// A frame's text fit for one log line: at most 40 bytes, control characters as '?'.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 40);
    for (auto& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

// A decimal time text of milliseconds; none or "" reads as 0, anything else is refused.
bool ReadTime(const Text& text, std::int64_t& value) {
    value = 0;
    if (!text || text->empty()) return true;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text must be digits: "12x" stops before the end and is refused, as are a negative
    // number and one too large. value may have changed even when the result is false.
    return ec == std::errc() && ptr == end && value >= 0;
}

// A missing text passes; callers that need one must check for it themselves.
bool ValidText(const Text& text, std::size_t maxBytes) {
    return !text || (text->size() <= maxBytes && StateStore::IsUtf8Text(*text));
}

// The relations that a block or a return to stranger by one player must also undo on the other's
// side.
bool IsFriendOrPending(int status) {
    return status == STATUS_SEND_REQUEST || status == STATUS_SEND_ACCEPTED || status == STATUS_RECEIVE_REQUEST ||
           status == STATUS_RECEIVE_ACCEPTED;
}

} // namespace

InboxService::InboxService(StateStore& files, Database& db, SendFn send, ClockFn clock)
    : files_(files), db_(db), send_(std::move(send)), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            // Milliseconds since the epoch, the unit of the time texts in messages and marks.
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        };
    }
}

// One to 128 bytes of UTF-8 without control characters. The cast matters: where char is signed,
// the bytes of a non-ASCII letter would be negative and count as below 0x20.
bool InboxService::ValidId(const std::string& id) {
    if (id.empty() || id.size() > 128 || !StateStore::IsUtf8Text(id)) return false;
    return std::none_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// ---- state

void InboxService::Load() {
    files_.EnsureDefault(kInboxNewsFile, DefaultNewsFile());
    // Logins and rooms are not touched here, so players stay connected when Store reloads the
    // state after a failed write.
    users_.clear();
    for (auto& [id, user] : InboxUsers(db_)) {
        if (!ValidId(id)) {
            Log("inbox: skipped a bad player row");
            continue;
        }
        users_[id] = std::move(user);
    }
    contacts_.clear();
    for (auto& [id, list] : AllInboxContacts(db_)) {
        if (!ValidId(id)) continue;
        for (auto& [other, c] : list)
            if (ValidId(other)) contacts_[id][other] = c;
    }
    messages_.clear();
    // Picks up from the newest stored message, so that NextTime gives later times even if the
    // clock has been set back.
    lastTime_ = 0;
    for (const auto& record : InboxMessageRecords(db_)) {
        auto m = ReadIMRecord<IMMessage>(record);
        if (!m) {
            Log("inbox: skipped an unreadable message row");
            continue;
        }
        std::int64_t t = 0;
        if (ReadTime(m->time, t)) lastTime_ = std::max(lastTime_, t);
        messages_.push_back(std::move(*m));
    }
}

// Callers change memory first and then pass the matching writes. After a false result Load has
// rebuilt the maps, so pointers and references into users_ or contacts_ taken before the call must
// not be used.
bool InboxService::Store(const std::function<bool()>& writes) {
    if (db_.Write(writes)) return true;
    Log("inbox: cannot store a change; nothing is sent and the stored state is read back");
    Load();
    return false;
}

bool InboxService::StoreUser(const std::string& id) {
    return Store([&] { return PutInboxUser(db_, id, users_[id]); });
}

bool InboxService::StoreContact(const std::string& user, const std::string& contact) {
    return Store([&] { return PutInboxContact(db_, user, contact, contacts_[user][contact]); });
}

// ---- connections

bool InboxService::Online(const std::string& id) const {
    // A player may be logged in on several connections at once; one is enough to be online.
    return std::any_of(connections_.begin(), connections_.end(), [&](const auto& c) { return c.second == id; });
}

void InboxService::OnBinary(int connection, std::size_t bytes) {
    Drop(connection, "a binary message of " + std::to_string(bytes) + " bytes");
}

// Connections that never logged in are unknown here and need no cleanup. The player goes offline,
// leaves the room and is announced as gone only when the last of their connections ends.
void InboxService::OnClosed(int connection) {
    auto it = connections_.find(connection);
    if (it == connections_.end()) return;
    // Copied, since erasing the entry destroys the string it came from.
    const std::string user = it->second;
    connections_.erase(it);
    if (Online(user)) return;
    Log("inbox: " + user + " went offline");
    rooms_.erase(user);
    IMFriendOnline gone;
    gone.friendID = user;
    gone.isOnline = false;
    SendToWatchers(user, Frame("IMFriendOnline", gone));
}

// Drops the frame, not the connection: it only logs, and the client may go on sending.
void InboxService::Drop(int connection, const std::string& why) {
    Log("inbox: connection " + std::to_string(connection) + " dropped " + why);
}

void InboxService::OnText(int connection, const std::string& text) {
    auto frame = IMFrame::Split(text);
    if (!frame) return Drop(connection, "a frame without a record");
    auto it = connections_.find(connection);
    const std::string user = it == connections_.end() ? "" : it->second;
    // Past this check user is empty only for a login, so the other branches of Handle can rely on
    // a known player.
    if (frame->type != "IMLogin" && user.empty()) return Drop(connection, "\"" + Printable(frame->type) + "\" before the login");
    Handle(connection, user, frame->type, frame->record);
}

void InboxService::Handle(int connection, const std::string& user, const std::string& type, const std::string& body) {
    // Fills the record from the frame's body. An unreadable body is logged here and leaves the
    // record as it was, so the branches simply stop on false.
    auto read = [&](auto& record) {
        using R = std::decay_t<decltype(record)>;
        auto r = ReadIMRecord<R>(body);
        if (!r) {
            Drop(connection, "an unreadable \"" + type + "\" frame");
            return false;
        }
        record = std::move(*r);
        return true;
    };
    if (type == "IMLogin") {
        IMLogin r;
        if (read(r)) Login(connection, r);
    } else if (type == "IMMessage") {
        IMMessage r;
        if (read(r)) Message(user, std::move(r));
    } else if (type == "IMRequestMessages") {
        IMRequestMessages r;
        if (read(r)) History(connection, user, r);
    } else if (type == "IMRequestNews") {
        IMRequestNews r;
        if (read(r)) News(connection, user, r);
    } else if (type == "IMFriendRoomStatus") {
        IMFriendRoomStatus r;
        if (read(r)) RoomStatus(user, r);
    } else if (type == "IMRequestFriendStatus") {
        IMRequestFriendStatus r;
        if (read(r)) FriendStatus(user, r);
    } else if (type == "IMInvitation") {
        IMInvitation r;
        if (read(r)) Invitation(user, std::move(r));
    } else if (type == "IMClubInvitation") {
        IMClubInvitation r;
        if (read(r)) Drop(connection, "a club invitation (the stand-in keeps no clubs)");
    } else if (type == "IMRequestSetRead") {
        IMRequestSetRead r;
        if (!read(r)) return;
        std::int64_t t = 0;
        InboxContact* c = Find(user, r.friendID.value_or(""));
        if (!c || !r.readTime || !ReadTime(r.readTime, t)) return Drop(connection, "a read mark of no contact or time");
        // Stored as the parsed number, not as the text sent: "007" becomes "7", and an empty text
        // becomes "0". A missing time was refused above.
        c->readTime = std::to_string(t);
        StoreContact(user, r.friendID.value_or(""));
    } else if (type == "IMFriendMessagesDelete") {
        IMFriendMessagesDelete r;
        if (!read(r)) return;
        std::int64_t t = 0;
        InboxContact* c = Find(user, r.friendID.value_or(""));
        if (!c || !r.deleteTime || !ReadTime(r.deleteTime, t)) return Drop(connection, "a delete of no contact or time");
        std::int64_t before = 0;
        ReadTime(c->deleteTime, before);
        // The delete mark never moves back, or deleted messages would show up again: with 2000
        // stored, a request for 1500 leaves 2000.
        c->deleteTime = std::to_string(std::max(before, t));
        StoreContact(user, r.friendID.value_or(""));
    } else if (type == "IMFriendMute") {
        IMFriendMute r;
        if (!read(r)) return;
        InboxContact* c = Find(user, r.friendID.value_or(""));
        if (!c) return Drop(connection, "a mute of no contact");
        c->isMute = r.isMute;
        // Sent back to all of the player's connections, and only once stored, so each of them
        // shows the same setting.
        if (StoreContact(user, r.friendID.value_or(""))) SendTo(user, Frame("IMFriendMute", r));
    } else if (type == "IMRequestPushNotificationSetting") {
        IMRequestPushNotificationSetting r;
        if (!read(r)) return;
        if (r.state < NOTIFICAITION_NONE || r.state > NOTIFICAITION_ALL) return Drop(connection, "an unknown push setting");
        users_[user].notification_setting = r.state;
        StoreUser(user);
    } else if (type == "IMUserNewsRead") {
        IMUserNewsRead r;
        if (!read(r)) return;
        if (!r.newsID || !ValidText(r.newsID, 32)) return Drop(connection, "a news read mark without an id");
        users_[user].newsRead.insert(*r.newsID);
        StoreUser(user);
    } else if (type == "IMDevicePushToken") {
        IMDevicePushToken r;
        if (!read(r)) return;
        if (!ValidText(r.deviceID, 256) || !ValidText(r.deviceToken, 4096)) return Drop(connection, "a bad push token");
        Log("inbox: " + user + " sent a push token (not kept)");
    } else {
        Drop(connection, "a frame of unknown type \"" + Printable(type) + "\"");
    }
}

// The answers go to this connection in a fixed order: welcome, the player's settings, then the
// contact list. Watchers are told last, and only when this is the player's first connection.
void InboxService::Login(int connection, const IMLogin& login) {
    const std::string id = login.userID.value_or("");
    if (!ValidId(id) || login.token.value_or("").empty() || login.version != 1 || !ValidText(login.name, 256))
        return Drop(connection, "a login without a proper id, token or version");
    // A second login as someone else on the same connection first ends the former player's
    // session, so that their watchers are told.
    if (auto it = connections_.find(connection); it != connections_.end() && it->second != id) OnClosed(connection);
    InboxUser& entry = users_[id];
    // A login without a name keeps the name stored earlier.
    if (login.name && !login.name->empty()) entry.name = *login.name;
    if (!StoreUser(id)) return Drop(connection, "a login it cannot store");
    // Must be read before the next line, which puts the player online in any case.
    const bool wasOnline = Online(id);
    connections_[connection] = id;
    const InboxUser& user = users_[id];
    Log("inbox: " + id + " logged in on connection " + std::to_string(connection));

    IMWelcome welcome;
    welcome.time = NowText();
    welcome.server = "devserver";
    welcome.version = "1";
    send_(connection, Frame("IMWelcome", welcome));
    IMUserInfo info;
    info.notification_setting = user.notification_setting;
    send_(connection, Frame("IMUserInfo", info));
    IMResponeFriends friends;
    for (auto& [other, c] : contacts_[id]) friends.friends.push_back(ContactRecord(id, other));
    send_(connection, Frame("IMResponeFriends", friends));
    if (!wasOnline) {
        IMFriendOnline online;
        online.friendID = id;
        online.isOnline = true;
        SendToWatchers(id, Frame("IMFriendOnline", online));
    }
}

// Checks the message, makes sure both players have each other as contacts, stores it all, then
// sends. A sender blocked by the receiver still gets their own copy back, but nothing is sent to
// the receiver.
void InboxService::Message(const std::string& user, IMMessage message) {
    const std::string to = message.to.value_or("");
    if (!ValidId(to) || !users_.count(to) || to == user) return Log("inbox: dropped a message of " + user + " to no known player");
    if (!message.message || message.message->empty() || message.message->size() > kMessageBytes ||
        !ValidText(message.toName, 256))
        return Log("inbox: dropped a message of " + user + " without a proper text");
    // Time, sender and sender's name are set here and replace whatever the client sent.
    message.time = NextTime();
    message.userID = user;
    message.name = users_[user].name;
    if (!message.toName || message.toName->empty()) message.toName = users_[to].name;
    message.timeCache = -1;

    bool senderNew = false;
    bool receiverNew = false;
    Ensure(user, to, senderNew);
    // Looks at the receiver's row for the sender. When it says ignored the row exists, so it needs
    // neither Ensure nor a new write below.
    const bool blocked = Find(to, user) && Find(to, user)->status == STATUS_IGNORED;
    if (!blocked) Ensure(to, user, receiverNew);
    // The contact rows and the message are written in one Store call: if one write fails, the
    // function returns false, and the reload also removes contacts that Ensure had just added.
    const bool stored = Store([&] {
        return PutInboxContact(db_, user, to, contacts_[user][to]) &&
               (blocked || PutInboxContact(db_, to, user, contacts_[to][user])) &&
               AddInboxMessage(db_, WriteIMRecord(message), kKeptMessages);
    });
    if (!stored) return;
    // New contacts are announced before the message, so the client knows the other player when the
    // message arrives.
    Announce(user, to, senderNew);
    if (receiverNew) Announce(to, user, true);

    messages_.push_back(message);
    // Cuts from the front, so the newest kKeptMessages stay; the same number is passed to
    // AddInboxMessage for the database.
    if (messages_.size() > kKeptMessages) messages_.erase(messages_.begin(), messages_.end() - kKeptMessages);
    const std::string frame = Frame("IMMessage", message);
    // The sender gets the message too, on all their connections, with the time set here.
    SendTo(user, frame);
    if (blocked) Log("inbox: a message of " + user + " not delivered: " + to + " blocked them");
    else SendTo(to, frame);
}

// Passes a room invitation on to a player who is online now. It is not stored, so an offline
// player never gets it; the sender's name is taken from the stored player, not from the frame.
void InboxService::Invitation(const std::string& user, IMInvitation invitation) {
    const std::string to = invitation.recieverId.value_or("");
    if (invitation.senderId.value_or("") != user) return Log("inbox: dropped an invitation sent in another player's name");
    if (!ValidId(to) || !Online(to) || !invitation.roomId || invitation.roomId->empty() || !ValidText(invitation.roomId, 128) ||
        !ValidText(invitation.roomPassword, 128) || !ValidText(invitation.recieverName, 256))
        return Log("inbox: dropped an invitation of " + user + " to no online player or room");
    if (auto* c = Find(to, user); c && c->status == STATUS_IGNORED) return Log("inbox: an invitation of " + user + " not delivered: blocked");
    invitation.time = NextTime();
    invitation.senderName = users_[user].name;
    SendTo(to, Frame("IMInvitation", invitation));
}

// Changes a relation on both sides. Example: A sends a request, so A's row becomes
// STATUS_SEND_REQUEST and B's STATUS_RECEIVE_REQUEST; B answers with STATUS_SEND_ACCEPTED, so B's
// row becomes STATUS_RECEIVE_ACCEPTED and A's STATUS_SEND_ACCEPTED. Both rows are stored together,
// then each side is told what changed for it.
void InboxService::FriendStatus(const std::string& user, const IMRequestFriendStatus& request) {
    const std::string other = request.friendID.value_or("");
    if (!ValidId(other) || !users_.count(other) || other == user) return Log("inbox: dropped a relation change of " + user + " about no known player");
    const int status = request.status;
    InboxContact* mine = Find(user, other);
    InboxContact* theirs = Find(other, user);
    // Copied before the switch, which changes the rows these pointers lead to; -1 stands for no
    // row.
    const int mineBefore = mine ? mine->status : -1;
    const int theirsBefore = theirs ? theirs->status : -1;
    bool mineNew = false;
    bool theirsNew = false;
    switch (status) {
    case STATUS_SEND_REQUEST:
        // Players who are already friends stay so; a repeated request changes nothing.
        if (mine && (mine->status == STATUS_SEND_ACCEPTED || mine->status == STATUS_RECEIVE_ACCEPTED)) return;
        Ensure(user, other, mineNew).status = STATUS_SEND_REQUEST;
        // If the other player ignores this one, their row is left alone, so they hear nothing of
        // the request.
        if (!theirs || theirs->status != STATUS_IGNORED) Ensure(other, user, theirsNew).status = STATUS_RECEIVE_REQUEST;
        break;
    case STATUS_SEND_ACCEPTED:
    case STATUS_SEND_DENIED:
        // An answer counts only while a request is waiting on the player's own side.
        if (!mine || mine->status != STATUS_RECEIVE_REQUEST) return Log("inbox: dropped an answer of " + user + " to no request");
        mine->status = status == STATUS_SEND_ACCEPTED ? STATUS_RECEIVE_ACCEPTED : STATUS_RECEIVE_DENIED;
        Ensure(other, user, theirsNew).status = status;
        break;
    case STATUS_IGNORED:
    case STATUS_STRANGER:
        Ensure(user, other, mineNew).status = status;
        // Ends a friendship or pending request on the other side too. A row there that says
        // ignored stays, so blocking back does not lift the other player's block.
        if (theirs && IsFriendOrPending(theirs->status)) theirs->status = STATUS_STRANGER;
        break;
    default:
        return Log("inbox: dropped an unknown relation change " + std::to_string(status) + " of " + user);
    }
    const bool stored = Store([&] {
        bool ok = true;
        // Looked up again, because Ensure may have made a row after mine and theirs were read as
        // null.
        if (InboxContact* c = Find(user, other)) ok = ok && PutInboxContact(db_, user, other, *c);
        if (InboxContact* c = Find(other, user)) ok = ok && PutInboxContact(db_, other, user, *c);
        return ok;
    });
    if (!stored) return;
    // A new row is sent as a whole contact, a changed one as its new status only, and an unchanged
    // one not at all.
    auto tell = [this](const std::string& who, const std::string& about, bool created, int before) {
        InboxContact* c = Find(who, about);
        if (!c) return;
        if (created) return Announce(who, about, true);
        if (c->status == before) return;
        IMFriendStatus changed;
        changed.friendID = about;
        changed.status = c->status;
        SendTo(who, Frame("IMFriendStatus", changed));
    };
    tell(user, other, mineNew, mineBefore);
    tell(other, user, theirsNew, theirsBefore);
}

// Rooms are kept in memory only. An empty or missing room id means the player left the room, and
// the entry is removed.
void InboxService::RoomStatus(const std::string& user, const IMFriendRoomStatus& status) {
    if (status.friendID.value_or("") != user) return Log("inbox: dropped a room status sent for another player");
    if (!ValidText(status.roomID, 128)) return Log("inbox: dropped a room status with a bad room name");
    const std::string room = status.roomID.value_or("");
    if (room.empty()) rooms_.erase(user);
    else rooms_[user] = room;
    IMFriendRoomStatus out;
    out.friendID = user;
    out.roomID = room;
    SendToWatchers(user, Frame("IMFriendRoomStatus", out));
}

// Sends this connection the player's messages that are newer than both the requested time and the
// delete mark for that contact.
void InboxService::History(int connection, const std::string& user, const IMRequestMessages& request) {
    std::int64_t from = 0;
    if (!ReadTime(request.from, from)) return Drop(connection, "a history request with a bad time");
    std::vector<IMMessage> out;
    for (auto& m : messages_) {
        // The other party of the message, from this player's side: the receiver if the player sent
        // it, otherwise the sender.
        const std::string other = m.userID.value_or("") == user ? m.to.value_or("") : m.userID.value_or("");
        if (m.userID.value_or("") != user && m.to.value_or("") != user) continue;
        std::int64_t t = 0;
        std::int64_t deleted = 0;
        ReadTime(m.time, t);
        if (auto* c = Find(user, other)) ReadTime(c->deleteTime, deleted);
        // Strictly later, so a client can pass the last time it has: from = 1000 returns messages
        // from 1001 on and does not repeat the one at 1000.
        if (t > from && t > deleted) out.push_back(m);
    }
    if (out.size() > kHistoryMessages) out.erase(out.begin(), out.end() - kHistoryMessages);
    IMResponeMessages reply;
    // The time to ask from next; with nothing to send, the client gets its own time back.
    reply.lastTime = out.empty() ? std::to_string(from) : out.back().time.value_or("0");
    reply.messages = std::move(out);
    send_(connection, Frame("IMResponeMessages", reply));
}

void InboxService::News(int connection, const std::string& user, const IMRequestNews& request) {
    std::int64_t from = 0;
    if (!ReadTime(request.from, from)) return Drop(connection, "a news request with a bad time");
    auto stored = ReadIMRecord<IMResponeNews>(files_.Load(kInboxNewsFile, "{\"news\": []}\n", &StateStore::IsJsonObject));
    if (!stored) Log("inbox: " + kInboxNewsFile + " is not a news list; serving none");
    IMResponeNews reply;
    // Makes the list present but empty, so the reply carries a list even when the file cannot be
    // read or nothing is new.
    reply.news.emplace();
    reply.lastTime = std::to_string(from);
    if (stored && stored->news)
        for (auto& n : *stored->news) {
            if (n.creationTimeInLong() <= from) continue;
            // Read marks are compared with the item's createTime text, so a changed createTime
            // makes an item unread again.
            n.read = users_[user].newsRead.count(n.createTime.value_or("")) > 0;
            WithWebBase(n, webBase_);
            reply.news->push_back(n);
        }
    send_(connection, Frame("IMResponeNews", reply));
}

// ---- contacts and sending

InboxContact* InboxService::Find(const std::string& user, const std::string& contact) {
    // Never adds a row, unlike Ensure or the map's [] operator; null means the player has no such
    // contact.
    auto list = contacts_.find(user);
    if (list == contacts_.end()) return nullptr;
    auto it = list->second.find(contact);
    return it == list->second.end() ? nullptr : &it->second;
}

InboxContact& InboxService::Ensure(const std::string& user, const std::string& contact, bool& created) {
    auto& list = contacts_[user];
    // Must be checked before the [] below, which adds a default row when there is none.
    created = !list.count(contact);
    return list[contact];
}

void InboxService::Announce(const std::string& user, const std::string& contact, bool created) {
    if (created) SendTo(user, Frame("IMResponeFriend", ContactRecord(user, contact)));
}

// Joins the stored row with what is known right now: online state, room, and the contact's name,
// level and country. Parts that are not found keep their defaults, so it also works without a row.
IMResponeFriend InboxService::ContactRecord(const std::string& user, const std::string& contact) const {
    IMResponeFriend f;
    f.friendID = contact;
    const InboxContact* c = nullptr;
    if (auto list = contacts_.find(user); list != contacts_.end())
        if (auto it = list->second.find(contact); it != list->second.end()) c = &it->second;
    if (c) {
        f.readTime = c->readTime;
        f.status = c->status;
        f.isMute = c->isMute;
    }
    f.isOnline = Online(contact);
    auto room = rooms_.find(contact);
    f.roomID = room == rooms_.end() ? "" : room->second;
    if (auto u = users_.find(contact); u != users_.end()) {
        f.name = u->second.name;
        f.level = u->second.level;
        f.country = u->second.country;
    }
    return f;
}

// Entry for frames made by the HTTP pages. A player who is offline gets nothing, and the frame is
// not kept.
void InboxService::Notify(const std::string& user, const std::string& frame) { SendTo(user, frame); }

void InboxService::SendTo(const std::string& user, const std::string& frame) {
    // send_ must not add or remove connections during this loop; the server's Send only queues the
    // frame and starts a write.
    for (auto& [connection, id] : connections_)
        if (id == user) send_(connection, frame);
}

// Watchers are the players who have this one in their contact list. Those whom this player ignores
// are left out, so they learn neither online state nor room.
void InboxService::SendToWatchers(const std::string& user, const std::string& frame) {
    for (auto& [watcher, list] : contacts_) {
        if (!list.count(user)) continue;
        if (auto* c = Find(user, watcher); c && c->status == STATUS_IGNORED) continue;
        SendTo(watcher, frame);
    }
}

std::string InboxService::NextTime() {
    // Strictly rising, even within one millisecond or after the clock goes back: with 5000 used
    // last, a clock of 5000 or 4000 gives 5001, and a clock of 9000 gives 9000. History's strict
    // comparison would skip messages if two shared a time.
    lastTime_ = std::max(lastTime_ + 1, clock_());
    return std::to_string(lastTime_);
}

std::string InboxService::NowText() const { return std::to_string(clock_()); }

} // namespace devserver
