/*
 * Serves a RoomHost over TCP on the loopback address. Once started, a single background thread
 * runs the socket loop, and the host and the connection map are used only there, so they need no
 * lock; Rooms and Stop post their work to it, and the other getters read atomics. Received bytes
 * pass through a connection's frame reader into the host, whose replies are queued per connection
 * and written one at a time. Pending handlers share ownership of the Impl, which therefore lives
 * until the last of them has run.
 */
#if defined(__GNUC__) && !defined(__clang__) && defined(__SANITIZE_THREAD__)
// The socket library's memory fences are not seen by the thread sanitizer; its locks are.
#pragma GCC diagnostic ignored "-Wtsan"
#endif
#include "platform/RoomServer.h"

#include <atomic>
#include <boost/asio.hpp>
#include <chrono>
#include <deque>
#include <future>
#include <map>
#include <thread>

#include "engine/Log.h"

namespace platform {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

struct RoomServer::Impl : std::enable_shared_from_this<RoomServer::Impl> {
    struct Conn {
        tcp::socket socket;
        RoomFrameReader reader;
        std::array<std::uint8_t, 16384> buffer{};
        // The front frame is the buffer of the write in progress. A deque keeps references to its
        // elements valid when more are pushed at the back, so Send may append meanwhile.
        std::deque<std::vector<std::uint8_t>> out;
        bool writing = false;
        bool closing = false;
        explicit Conn(asio::io_context& io) : socket(io) {}
    };

    RoomHostOptions options;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::unique_ptr<RoomHost> host;
    std::map<int, std::shared_ptr<Conn>> conns;
    std::vector<std::weak_ptr<Conn>> closing;   // closed by the host, still writing
    int nextId = 1;
    std::thread thread;
    std::atomic<int> port{0};
    // Copy of conns.size() for other threads, refreshed wherever the map changes while the service
    // runs.
    std::atomic<int> open{0};
    std::atomic<bool> running{false};

    // One accept is pending at a time and each success starts the next. Closing the acceptor in
    // Stop fails the pending one, which ends the chain.
    void Accept() {
        auto conn = std::make_shared<Conn>(io);
        acceptor.async_accept(conn->socket, [self = shared_from_this(), conn](boost::system::error_code ec) {
            if (ec) return;
            const int id = self->nextId++;
            boost::system::error_code ignored;
            // Small messages go out at once instead of being gathered into larger packets.
            conn->socket.set_option(tcp::no_delay(true), ignored);
            // Registered before Opened, since Send ignores ids missing from the map.
            self->conns[id] = conn;
            self->open = static_cast<int>(self->conns.size());
            self->host->Opened(id);
            self->Read(id, conn);
            self->Accept();
        });
    }

    // A read brings up to 16384 bytes, which may hold several frames or only part of one. The loop
    // handles each complete frame; the reader keeps the rest for the next read.
    void Read(int id, const std::shared_ptr<Conn>& conn) {
        conn->socket.async_read_some(asio::buffer(conn->buffer), [self = shared_from_this(), id, conn](
                                                                    boost::system::error_code ec, std::size_t n) {
            if (ec) return self->Gone(id);
            conn->reader.Feed(conn->buffer.data(), n);
            RoomMessage m;
            for (;;) {
                auto r = conn->reader.Next(m);
                if (r == RoomFrameReader::Result::NeedMore) break;
                if (r == RoomFrameReader::Result::Bad) {
                    engine::Logger::LogError("room service: bad frame, closing connection " + std::to_string(id) +
                                             ": " + conn->reader.error());
                    return self->Gone(id);
                }
                self->host->Handle(id, m);
                // Handling the message may have made the host close this connection. Its remaining
                // frames are then ignored and no new read starts.
                if (!self->conns.count(id)) return;
            }
            self->Read(id, conn);
        });
    }

    void Send(int id, const RoomMessage& m) {
        auto it = conns.find(id);
        if (it == conns.end()) return;
        it->second->out.push_back(EncodeRoomFrame(m));
        Write(id, it->second);
    }

    void Write(int id, const std::shared_ptr<Conn>& conn) {
        // One write at a time, as overlapping writes could mix the bytes of two frames. A frame
        // queued meanwhile is picked up by the completion handler.
        if (conn->writing || conn->out.empty()) return;
        conn->writing = true;
        asio::async_write(conn->socket, asio::buffer(conn->out.front()),
                          [self = shared_from_this(), id, conn](boost::system::error_code ec, std::size_t) {
                              // Cleared first, or the Write below would return at once and the
                              // queue would stall.
                              conn->writing = false;
                              if (ec) return self->Gone(id);
                              conn->out.pop_front();
                              if (!conn->out.empty()) return self->Write(id, conn);
                              if (conn->closing) {
                                  boost::system::error_code ignored;
                                  conn->socket.shutdown(tcp::socket::shutdown_both, ignored);
                                  conn->socket.close(ignored);
                              }
                          });
    }

    // The host closes: what is queued still goes out, then the socket closes.
    void CloseAfterWrites(int id) {
        auto it = conns.find(id);
        if (it == conns.end()) return;
        auto conn = it->second;
        // Out of the map at once, so the host can queue nothing more for it and a later Gone finds
        // nothing to do. A write in progress keeps the connection alive through its handler.
        conns.erase(it);
        open = static_cast<int>(conns.size());
        conn->closing = true;
        // Held weakly: a connection that finishes writing is freed by itself, and Stop closes
        // those still at it.
        closing.push_back(conn);
        if (!conn->writing && conn->out.empty()) {
            boost::system::error_code ignored;
            conn->socket.close(ignored);
        }
    }

    // Reading and writing may both fail on one connection; the first call erases the entry and
    // later ones return, so the host hears of it once. Erasing before Closed also keeps messages
    // sent during the departure from going to the dead socket.
    void Gone(int id) {
        auto it = conns.find(id);
        if (it == conns.end()) return;
        auto conn = it->second;
        conns.erase(it);
        open = static_cast<int>(conns.size());
        boost::system::error_code ignored;
        conn->socket.close(ignored);
        host->Closed(id);
    }
};

RoomServer::RoomServer(RoomHostOptions options) : impl_(std::make_shared<Impl>()) { impl_->options = std::move(options); }

RoomServer::~RoomServer() { Stop(); }

bool RoomServer::Start(int port) {
    if (impl_->running) return true;
    auto& d = *impl_;
    Impl* raw = impl_.get();
    // The callbacks take a raw pointer because the Impl owns the host: a shared one would form a
    // cycle and neither would be freed.
    d.host = std::make_unique<RoomHost>(
        d.options, [raw](int c, const RoomMessage& m) { raw->Send(c, m); }, [raw](int c) { raw->CloseAfterWrites(c); },
        &SteadySeconds);
    try {
        tcp::endpoint at(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
        d.acceptor.open(at.protocol());
        d.acceptor.set_option(tcp::acceptor::reuse_address(true));
        d.acceptor.bind(at);
        d.acceptor.listen();
        // With port 0 the system picks a free port, so the actual one is read back.
        d.port = d.acceptor.local_endpoint().port();
    } catch (const std::exception& e) {
        engine::Logger::LogError(std::string("room service cannot listen: ") + e.what());
        boost::system::error_code ignored;
        // Closed again so that another Start can open it.
        d.acceptor.close(ignored);
        return false;
    }
    // Must come before the thread starts: run() returns immediately when no work is pending.
    d.Accept();
    d.running = true;
    d.thread = std::thread([self = impl_] { self->io.run(); });
    return true;
}

int RoomServer::port() const { return impl_->port; }
bool RoomServer::Running() const { return impl_->running; }
int RoomServer::Connections() const { return impl_->open; }

std::vector<RoomHost::VisibleRoom> RoomServer::Rooms() const {
    if (!impl_->running) return {};
    auto self = impl_;
    // Shared with the task, which may still run after the caller has given up waiting. Calling
    // this on the service thread would block the very task it waits for.
    auto copied = std::make_shared<std::promise<std::vector<RoomHost::VisibleRoom>>>();
    auto result = copied->get_future();
    asio::post(self->io, [self, copied] { copied->set_value(self->host->Rooms()); });
    // A service stopping meanwhile may drop the task: never wait past it.
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return {};
    return result.get();
}

void RoomServer::Stop() {
    if (!impl_->running) return;
    auto self = impl_;
    asio::post(self->io, [self] {
        boost::system::error_code ignored;
        self->acceptor.close(ignored);
        for (auto& [id, c] : self->conns) c->socket.close(ignored);
        // Emptied before the aborted handlers run, so their calls to Gone find nothing and the
        // host gets no Closed for these connections.
        self->conns.clear();
        for (auto& weak : self->closing)
            if (auto c = weak.lock()) c->socket.close(ignored);
        self->closing.clear();
        // No io.stop(): the aborted handlers run and let go of what they hold, then run() ends.
    });
    // After the join no handler is running, and only then does the service report itself as
    // stopped.
    if (self->thread.joinable()) self->thread.join();
    self->running = false;
}

} // namespace platform
