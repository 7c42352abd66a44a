#pragma once
// The engine's ping (engine::Ping) answered without raw sockets: the round trip of a TCP
// connect to the address asked for ("host:port", "[v6]:port", or a bare host whose port the
// game names), made off the main thread and handed back at the start of a frame. A host that
// cannot be reached, refuses, or stays silent past the time limit never answers, as a lost
// ping would.
#include <functional>
#include <string>

namespace platform {

// The port to try for a bare host (0: the fallback port).
using PingPortFor = std::function<int(const std::string& host)>;

constexpr int kPingFallbackPort = 80;
constexpr double kPingTimeoutSeconds = 2.0;

// Replaces the engine's ping provider; pings already in flight still answer.
void InstallPing(PingPortFor portFor = {}, double timeoutSeconds = kPingTimeoutSeconds);
// Restores "never answers"; waits for pings in flight.
void UninstallPing();
// Blocks until a ping in flight has its answer ready for the next frame, or none is in flight,
// or the time runs out; true when one is ready. For tests and fast-forward runs.
bool WaitForPings(double seconds);

// "host:port", "[v6]:port", "[v6]", a bare host or IPv6 literal (port 0); false when malformed.
bool SplitHostPort(const std::string& address, std::string& host, int& port);
// One TCP connect, blocking: its round trip in ms, or -1 when it did not connect in time.
int MeasureConnect(const std::string& host, int port, double timeoutSeconds);

} // namespace platform
