#pragma once
// The stand-in's chat listener: WebSocket (Beast over Asio) on 127.0.0.1 at "/chat", one
// thread for every connection, each text frame handed to the chat service in arrival order.
// Other paths get 404.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "tools/devserver/ChatService.h"

namespace devserver {

struct ChatServerLimits {
    std::size_t frameBytes = 64 * 1024;   // a larger frame ends the connection
    std::chrono::seconds idle{120};       // without any frame, ping included
    std::chrono::seconds handshake{10};
    ChatServiceLimits service;
};

inline const std::string kChatPath = "/chat";

class ChatServer {
public:
    // databasePath: the stand-in's database, opened by Start on a connection of the chat's own.
    explicit ChatServer(std::string databasePath, ChatServerLimits limits = {});
    ~ChatServer();
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    // Opens the database, listens on 127.0.0.1:port (0: a free port) and serves on a thread
    // of its own.
    bool Start(int port, std::string& error);
    int port() const;
    bool Running() const;
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace devserver
