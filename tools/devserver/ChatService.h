#pragma once
// The stand-in's chat and presence service: what each frame of a connection does, and which
// frames go back to whom. Every message, private message and status is stamped with the
// connection's own user, never a sender the client names. A publish is stored in one
// transaction (the channel keeps its last lines) and sent, to every subscriber the sender
// included, only after its commit; history is read in one transaction. Bad frames are logged
// and dropped; a connection that sends too many is closed. Runs on the chat listener's thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace platform {
struct ChatFrame;
}

namespace devserver {

class Database;

struct ChatServiceLimits {
    std::size_t subscriptions = 64;   // a connection's channels
    std::size_t friends = 500;        // a connection's friend list
    int badFrames = 20;               // then the connection is closed
};

class ChatService {
public:
    using SendFn = std::function<void(int connection, const std::string& frame)>;
    using CloseFn = std::function<void(int connection)>;
    using ClockFn = std::function<std::int64_t()>;   // milliseconds since 1970

    ChatService(Database& db, SendFn send, CloseFn close, ChatServiceLimits limits = {}, ClockFn clock = nullptr);

    void OnText(int connection, const std::string& text);
    void OnBinary(int connection);
    void OnClosed(int connection);

    // For tests: the user a connection proved, "" before connect.
    std::string UserOf(int connection) const;

private:
    struct Peer {
        std::string user;
        std::set<std::string> channels;
        std::set<std::string> friends;
        int status = 0;
        std::string message;
        bool hasMessage = false;
        int bad = 0;
    };

    void Handle(int connection, Peer& peer, const platform::ChatFrame& frame);
    void Connect(int connection, Peer& peer, const std::string& user);
    void Subscribe(int connection, Peer& peer, const platform::ChatFrame& frame);
    void Publish(const Peer& peer, const platform::ChatFrame& frame);
    void Private(int connection, const Peer& peer, const platform::ChatFrame& frame);
    void Status(const Peer& peer);
    void AddFriends(int connection, Peer& peer, const platform::ChatFrame& frame);
    void Bad(int connection, const std::string& why);
    std::string StatusFrame(const Peer& peer) const;
    int ConnectionOf(const std::string& user) const;

    Database& db_;
    SendFn send_;
    CloseFn close_;
    ChatServiceLimits limits_;
    ClockFn clock_;
    std::map<int, Peer> peers_;
};

} // namespace devserver
