#pragma once
// One client's connection to the room service: the in-process hub's or a TCP socket's.
// Polled from the client's thread; never blocks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RoomWire.h"

namespace platform {

class RoomLink {
public:
    virtual ~RoomLink() = default;
    virtual void Send(const RoomMessage& message) = 0;
    // Appends what has arrived; false once the link is closed (Failure() says why).
    virtual bool Poll(std::vector<RoomMessage>& out) = 0;
    virtual void Close() = 0;
    virtual std::string Failure() const = 0;
    // A delivered message handed back: a link may decode later messages over its storage.
    virtual void Recycle(RoomMessage&& message) { (void)message; }
    // Blocks until something has arrived to poll, or the time runs out (fast-forward runs only).
    virtual void WaitReadable(double seconds) { (void)seconds; }
};

// Opens a link; null with the reason when the service cannot be reached.
using RoomConnector = std::function<std::unique_ptr<RoomLink>(std::string& error)>;

// A TCP link to host:port (the loopback server or the development server).
RoomConnector TcpRoomConnector(const std::string& host, int port);

} // namespace platform
