#pragma once
// The stand-in's messaging listener: WebSocket (Beast over Asio) on 127.0.0.1 at
// "/BrimhaltIM/im", one thread for every connection, each text message handed to the inbox
// service in arrival order. Pings are answered; other paths get 404.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace devserver {

class StateStore;
class InboxNotices;

struct InboxLimits {
    std::size_t messageBytes = 64 * 1024;             // a larger message ends the connection
    std::chrono::seconds idle{60};                    // without any frame, ping included
    std::chrono::seconds handshake{10};
};

class InboxServer {
public:
    // databasePath: the stand-in's database, opened by Start on a connection of the inbox's own.
    InboxServer(StateStore& files, std::string databasePath, InboxLimits limits = {});
    ~InboxServer();
    InboxServer(const InboxServer&) = delete;
    InboxServer& operator=(const InboxServer&) = delete;

    // Opens the database, loads the inbox state, listens on 127.0.0.1:port (0: a free port)
    // and serves on a thread of its own.
    bool Start(int port, std::string& error);
    int port() const;
    bool Running() const;
    void Stop();
    // Frames the HTTP pages queue for players; drained on the inbox's thread. Set before Start.
    void SetNotices(std::shared_ptr<InboxNotices> notices);
    // The HTTP pages' base address for the news' relative addresses. Set before Start.
    void SetWebBase(std::string base);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace devserver
