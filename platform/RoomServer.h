#pragma once
// The room service over TCP on 127.0.0.1: one thread runs the sockets and the room host.
// A bad frame is logged and closes that connection only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/RoomHost.h"

namespace platform {

class RoomServer {
public:
    explicit RoomServer(RoomHostOptions options = {});
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Port 0 takes a free one. False (and logged) when it cannot listen.
    bool Start(int port = 0);
    int port() const;
    void Stop();
    bool Running() const;
    // Connections open now (read across threads).
    int Connections() const;
    // Every visible room, copied on the service's own thread (this call waits for it); empty
    // while not running.
    std::vector<RoomHost::VisibleRoom> Rooms() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace platform
