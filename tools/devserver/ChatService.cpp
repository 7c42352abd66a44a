/*
 * Turns each frame of a connection into changes of that connection's entry in peers_ and into
 * frames for it or others. OnText refuses what is not a client's request, then Handle picks the
 * step by op; connect has to come first, as it names the user under which later requests run.
 * Nobody is looked up by an index: ConnectionOf and the broadcasts walk peers_. Replies leave
 * through the send callback, while the database holds published lines only; presence, friends and
 * subscriptions go with the connection.
 */
#include "tools/devserver/ChatService.h"

#include <chrono>
#include <vector>

#include "platform/ChatFrames.h"
#include "tools/devserver/ChatTables.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"

namespace devserver {

namespace {

std::int64_t SystemMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string ErrorFrame(const std::string& text) {
    platform::ChatFrame f;
    f.op = "error";
    f.text = text;
    return f.Write();
}

// An allow-list: ops the service itself sends, such as "messages" or "error", count as bad frames
// when a client sends them.
bool FromClient(const std::string& op) {
    return op == "connect" || op == "subscribe" || op == "unsubscribe" || op == "publish" || op == "private" || op == "status" ||
           op == "add_friends" || op == "remove_friends";
}

} // namespace

// Keeps a reference to db, which must outlive the service. A null clock falls back to
// SystemMillis; a test can pass its own for fixed times.
ChatService::ChatService(Database& db, SendFn send, CloseFn close, ChatServiceLimits limits, ClockFn clock)
    : db_(db), send_(std::move(send)), close_(std::move(close)), limits_(limits), clock_(clock ? std::move(clock) : SystemMillis) {}

std::string ChatService::UserOf(int connection) const {
    auto it = peers_.find(connection);
    return it == peers_.end() ? std::string() : it->second.user;
}

// Returns 0 when the user has no connection, so the listener must never use 0 as a connection's
// number.
int ChatService::ConnectionOf(const std::string& user) const {
    for (const auto& [id, peer] : peers_)
        if (peer.user == user) return id;
    return 0;
}

void ChatService::Bad(int connection, const std::string& why) {
    Log("chat: connection " + std::to_string(connection) + ": " + why);
    Peer& peer = peers_[connection];
    send_(connection, ErrorFrame(why));
    // The count is never reset by good frames. With the default limit of 20, the twentieth bad
    // frame is still answered with an error and then closes the connection.
    if (++peer.bad >= limits_.badFrames) {
        Log("chat: connection " + std::to_string(connection) + " closed after " + std::to_string(peer.bad) + " bad frames");
        close_(connection);
    }
}

void ChatService::OnBinary(int connection) { Bad(connection, "binary frames are not read"); }

void ChatService::OnText(int connection, const std::string& text) {
    auto frame = platform::ChatFrame::Read(text);
    // A private message needs a receiver, and a status must not name a user, since its user is
    // taken from the connection.
    if (!frame || !FromClient(frame->op) || (frame->op == "private" && frame->to.empty()) ||
        (frame->op == "status" && !frame->user.empty()))
        return Bad(connection, "a frame that is not a client's request");
    Peer& peer = peers_[connection];
    if (peer.user.empty() && frame->op != "connect") return Bad(connection, "a request before connect");
    Handle(connection, peer, *frame);
}

void ChatService::Handle(int connection, Peer& peer, const platform::ChatFrame& frame) {
    const std::string& op = frame.op;
    if (op == "connect") return Connect(connection, peer, frame.user);
    if (op == "subscribe") return Subscribe(connection, peer, frame);
    if (op == "unsubscribe") {
        // Channels that were never joined are erased without effect and still echoed in the reply.
        for (const auto& c : frame.channels) peer.channels.erase(c);
        platform::ChatFrame reply;
        reply.op = "unsubscribed";
        reply.channels = frame.channels;
        return send_(connection, reply.Write());
    }
    if (op == "publish") return Publish(peer, frame);
    if (op == "private") return Private(connection, peer, frame);
    if (op == "status") {
        peer.status = frame.status;
        // Kept apart from the text, so that an empty message and no message stay different in
        // StatusFrame.
        peer.hasMessage = frame.message.has_value();
        peer.message = frame.message.value_or("");
        return Status(peer);
    }
    if (op == "add_friends") return AddFriends(connection, peer, frame);
    if (op == "remove_friends")
        for (const auto& u : frame.users) peer.friends.erase(u);
}

void ChatService::Connect(int connection, Peer& peer, const std::string& user) {
    if (!peer.user.empty()) return Bad(connection, "a second connect");
    // A user's second connection replaces the first.
    if (int old = ConnectionOf(user)) {
        Log("chat: " + user + " connected again; the earlier connection is closed");
        // Erased before the close, so OnClosed finds no entry for the old connection and friends
        // get no offline status for a user who is still here. Erasing from a std::map leaves
        // references to other entries, such as peer, valid.
        peers_.erase(old);
        close_(old);
    }
    peer.user = user;
    peer.status = 2;
    platform::ChatFrame reply;
    reply.op = "connected";
    reply.user = user;
    send_(connection, reply.Write());
}

void ChatService::Subscribe(int connection, Peer& peer, const platform::ChatFrame& frame) {
    platform::ChatFrame reply;
    reply.op = "subscribed";
    std::vector<std::string> joined;
    for (const auto& c : frame.channels) {
        // A channel already joined passes even at the limit. With 63 of 64 used, a request for two
        // new channels gets true, then false; results stays parallel to channels.
        const bool ok = peer.channels.count(c) || peer.channels.size() < limits_.subscriptions;
        // Only channels new to this connection get history, so a repeated subscribe does not send
        // the old lines again.
        if (ok && peer.channels.insert(c).second) joined.push_back(c);
        if (!ok) Log("chat: " + peer.user + " is at its subscription limit; " + c + " refused");
        reply.channels.push_back(c);
        reply.results.push_back(ok);
    }
    send_(connection, reply.Write());
    if (frame.history == 0) return;
    for (const auto& c : joined) {
        std::vector<ChatLineRow> rows;
        if (!db_.Read([&] {
                rows = ChatHistory(db_, c);
                return true;
            })) {
            Log("chat: the history of " + c + " could not be read");
            continue;
        }
        // Rows run oldest first, so the front is cut: of 100 rows with a history of 10, the first
        // 90 go. A negative history skips the cut and sends every stored row.
        if (frame.history > 0 && rows.size() > static_cast<std::size_t>(frame.history))
            rows.erase(rows.begin(), rows.end() - frame.history);
        if (rows.empty()) continue;
        platform::ChatFrame history;
        history.op = "messages";
        history.channel = c;
        for (auto& r : rows) history.items.push_back({r.sender, r.code, r.payload});
        send_(connection, history.Write());
    }
}

void ChatService::Publish(const Peer& peer, const platform::ChatFrame& frame) {
    const ChatLineRow row{frame.channel, frame.code, frame.payload, peer.user, clock_()};
    if (!db_.Write([&] { return AddChatLine(db_, row); })) {
        Log("chat: a line of " + peer.user + " on " + frame.channel + " could not be stored; nothing sent");
        return;
    }
    platform::ChatFrame out;
    out.op = "messages";
    out.channel = frame.channel;
    out.items.push_back({peer.user, frame.code, frame.payload});
    const std::string text = out.Write();
    // The publisher needs no subscription to publish, but gets its own line back only if it has
    // one.
    for (const auto& [id, other] : peers_)
        if (other.channels.count(frame.channel)) send_(id, text);
}

void ChatService::Private(int connection, const Peer& peer, const platform::ChatFrame& frame) {
    platform::ChatFrame out;
    out.op = "private";
    out.from = peer.user;
    out.code = frame.code;
    out.payload = frame.payload;
    const std::string text = out.Write();
    // An absent receiver (0) is skipped without an error, and the sender still gets its copy. A
    // message to oneself is sent once.
    if (int to = ConnectionOf(frame.to); to && to != connection) send_(to, text);
    send_(connection, text);
}

std::string ChatService::StatusFrame(const Peer& peer) const {
    platform::ChatFrame out;
    out.op = "status";
    out.user = peer.user;
    out.status = peer.status;
    if (peer.hasMessage) out.message = peer.message;
    return out.Write();
}

// Friendship is one-sided: the status goes to connections that list this user, whoever the user
// lists.
void ChatService::Status(const Peer& peer) {
    const std::string text = StatusFrame(peer);
    for (const auto& [id, other] : peers_)
        if (other.friends.count(peer.user)) send_(id, text);
}

void ChatService::AddFriends(int connection, Peer& peer, const platform::ChatFrame& frame) {
    for (const auto& u : frame.users) {
        if (peer.friends.count(u)) continue;
        // Names after the limit are dropped; those added before it stay.
        if (peer.friends.size() >= limits_.friends) {
            Log("chat: " + peer.user + " is at its friend limit");
            break;
        }
        peer.friends.insert(u);
        // A friend who is not connected yields no frame. ConnectionOf has just found the key, so
        // peers_ gains no entry here.
        if (int other = ConnectionOf(u)) send_(connection, StatusFrame(peers_[other]));
    }
}

void ChatService::OnClosed(int connection) {
    auto it = peers_.find(connection);
    if (it == peers_.end()) return;
    Peer gone = std::move(it->second);
    // The entry goes before the broadcast, so the closed connection is never a receiver, even if
    // it lists its own user.
    peers_.erase(it);
    if (gone.user.empty()) return;
    gone.status = 0;
    gone.hasMessage = false;
    Status(gone);
}

} // namespace devserver
