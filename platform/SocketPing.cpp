/*
 * Times TCP connects on worker threads and fills in the engine's ping replies at the start of a
 * frame. InstallPing sets a provider that splits the address, settles the port and starts
 * MeasureConnect; the unanswered reply goes back to the caller and, with its future, into the
 * pending list. Deliver later collects the finished futures. Workers get copies and return only a
 * number, so the pending list is not shared with them.
 */
#include "platform/SocketPing.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <future>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Ping.h"

namespace platform {
namespace {

// The reply is shared with whoever asked for the ping. A future from std::async blocks in its
// destructor until the work ends, so dropping an unfinished entry would stall the frame.
struct Pending {
    std::shared_ptr<engine::Ping::Reply> reply;
    std::future<int> roundTrip;
};

// Main thread only: the pings in flight and the frame hook that hands their answers over.
struct PingState {
    std::vector<Pending> pending;
    engine::EventToken hook;
};

PingState& S() {
    static PingState s;
    return s;
}

void Deliver() {
    auto& pending = S().pending;
    for (auto it = pending.begin(); it != pending.end();) {
        // A wait of zero only polls, so a slow connect does not hold up the frame.
        if (it->roundTrip.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        const int ms = it->roundTrip.get();
        // A connect that failed gives -1: its reply is left untouched and the entry is dropped.
        if (ms >= 0) {
            it->reply->time = ms;
            it->reply->isDone = true;
        }
        it = pending.erase(it);
    }
}

// Connects one resolved address within the time left; true when it connected.
bool ConnectOne(const addrinfo& a, int timeoutMs) {
    // Non-blocking, so connect returns at once and poll can limit the wait. Close-on-exec keeps
    // the descriptor out of programs started meanwhile.
    const int fd = socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) return false;
    bool ok = false;
    if (connect(fd, a.ai_addr, a.ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, timeoutMs) == 1) {
            int err = 0;
            socklen_t len = sizeof err;
            // A refused connect also wakes poll, so writable alone proves nothing; a pending
            // socket error of 0 means it connected.
            ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    close(fd);
    return ok;
}

} // namespace

// True with port 0 means that no port was given. For "[::1]:80" the bracket closes at 4, the host
// is "::1" and the rest is "80".
bool SplitHostPort(const std::string& address, std::string& host, int& port) {
    host.clear();
    port = 0;
    std::string rest;
    if (!address.empty() && address.front() == '[') {
        const auto close = address.find(']');
        if (close == std::string::npos || close == 1) return false;
        host = address.substr(1, close - 1);
        rest = address.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
        // Drops the colon. "[::1]" ends here with port 0, while "[::1]:" leaves an empty rest and
        // fails below.
        if (!rest.empty()) rest.erase(0, 1);
        else return true;
    } else {
        const auto colon = address.find(':');
        if (colon == std::string::npos || address.find(':', colon + 1) != std::string::npos) {
            host = address;   // a bare name, or an IPv6 literal without a port
            return !host.empty();
        }
        host = address.substr(0, colon);
        rest = address.substr(colon + 1);
        if (host.empty()) return false;
    }
    // Five digits at most keep stoi within int: 99999 converts, then fails the range check.
    if (rest.empty() || rest.size() > 5) return false;
    for (char c : rest)
        if (c < '0' || c > '9') return false;
    port = std::stoi(rest);
    return port > 0 && port <= 65535;
}

int MeasureConnect(const std::string& host, int port, double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // One deadline for the whole call: the name lookup and each address tried eat into the same
    // time.
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return -1;
    int result = -1;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        // Each attempt is timed on its own. If the lookup takes 50 ms, one address refuses after
        // 30 and the next connects in 20, the result is 20. A connect under half a millisecond
        // rounds to 0, which still counts as an answer.
        const auto began = Clock::now();
        if (ConnectOne(*a, static_cast<int>(left))) {
            result = static_cast<int>(std::lround(std::chrono::duration<double, std::milli>(Clock::now() - began).count()));
            break;
        }
    }
    freeaddrinfo(found);
    return result;
}

void InstallPing(PingPortFor portFor, double timeoutSeconds) {
    // The hook is added once; a second install only swaps the provider.
    if (!S().hook) S().hook = engine::Engine::AddHook(engine::EnginePhase::FrameStart, [] { Deliver(); });
    engine::Ping::SetProvider([portFor = std::move(portFor), timeoutSeconds](const std::string& address) {
        auto reply = std::make_shared<engine::Ping::Reply>();
        std::string host;
        int port = 0;
        if (!SplitHostPort(address, host, port)) {
            engine::Logger::LogWarning("Ping: \"" + address + "\" is not a host address");
            return reply;
        }
        if (port == 0 && portFor) port = portFor(host);
        if (port <= 0) port = kPingFallbackPort;
        // The async policy matters: a deferred task would not start by itself, and Deliver's poll
        // would never see it ready.
        S().pending.push_back({reply, std::async(std::launch::async, [host, port, timeoutSeconds] {
                                   return MeasureConnect(host, port, timeoutSeconds);
                               })});
        return reply;
    });
}

void UninstallPing() {
    // The provider goes first so no new ping can join while the old ones are waited for. Their
    // results are then discarded and the replies stay unanswered.
    engine::Ping::SetProvider({});
    for (auto& p : S().pending) p.roundTrip.wait();
    S().pending.clear();
}

bool WaitForPings(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto& pending = S().pending;
    if (pending.empty()) return false;
    if (pending.front().roundTrip.wait_until(deadline) == std::future_status::ready) return true;
    for (auto& p : pending)
        if (p.roundTrip.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return true;
    return false;
}

} // namespace platform
