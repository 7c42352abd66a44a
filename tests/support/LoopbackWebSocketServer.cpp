/*
 * Runs a WebSocket server on one network thread that a test drives from its own thread. Accepted
 * sockets go through the handshake into a connection list; a read loop records what arrives, and a
 * queue per connection sends what the test asked for. Commands from the test are posted to the
 * network thread, which alone touches the connections, while records, counters and the mode are
 * shared under one mutex. A condition variable wakes the waiting test whenever a record or counter
 * changes. Stop closes the sockets on the network thread and then joins it.
 */
#include "support/LoopbackWebSocketServer.h"

#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wtsan"   // Asio's fences in a thread-sanitizer build
#endif
#include <utility>   // before Asio: its coroutine header needs std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Text and Binary are framed by Beast, while Raw and Cut write their bytes straight to the TCP
// socket. Cut also ends the connection once its bytes are out. Drop and Close carry no bytes.
struct Outgoing {
    enum class Kind { Text, Binary, Raw, Cut, Drop, Close };
    Kind kind = Kind::Text;
    std::string bytes;
};

} // namespace

// The asynchronous handlers hold this state through shared_from_this, so it has to be created as a
// shared_ptr before Accept runs.
struct LoopbackWebSocketServer::State : std::enable_shared_from_this<LoopbackWebSocketServer::State> {
    // Declared first and therefore destroyed last: the acceptor and the sockets below must not
    // outlive their io_context.
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread thread;
    int port = 0;

    // Guards records, connections, closed and mode. The condition variable goes with it.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<LoopbackWsRecord> records;
    int connections = 0;
    int closed = 0;
    Mode mode = Mode::Normal;   // under mutex

    struct Conn : std::enable_shared_from_this<Conn> {
        explicit Conn(tcp::socket s) : ws(std::move(s)) {}
        websocket::stream<beast::tcp_stream> ws;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        std::deque<Outgoing> queue;
        // True while a write or close is under way, which keeps Pump from starting a second one.
        bool writing = false;
        // Set once by End or Stop; later handlers of the connection see it and do nothing more.
        bool ended = false;
        std::string path;
    };
    std::list<std::shared_ptr<Conn>> conns;   // network thread only
    std::list<std::shared_ptr<tcp::socket>> silent;   // accepted, never answered
    std::list<std::shared_ptr<Conn>> opening;         // handshake under way

    void Record(LoopbackWsRecord r) {
        std::lock_guard lock(mutex);
        records.push_back(std::move(r));
        changed.notify_all();
    }

    // The predicate runs with the mutex held, so it must read the fields directly. Calling
    // Records() or Count() from it would lock the same mutex twice. Returns the predicate's last
    // result, false after a timeout.
    template <class Pred>
    bool WaitFor(double seconds, Pred pred) const {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::duration<double>(seconds), pred);
    }

    void Accept() {
        acceptor.async_accept([self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
            // Closing the acceptor in Stop ends the pending accept with an error, and not
            // accepting again lets the thread run out of work.
            if (ec) return;
            self->OnAccepted(std::move(socket));
            self->Accept();
        });
    }

    void OnAccepted(tcp::socket socket) {
        // The mode is copied once, so a later SetMode does not change a connection that is already
        // being set up.
        Mode m;
        {
            std::lock_guard lock(mutex);
            m = mode;
        }
        if (m == Mode::NoHandshake) {
            // Keeping the socket holds the connection open. Destroying it would close it, and the
            // client would see a failure instead of silence.
            silent.push_back(std::make_shared<tcp::socket>(std::move(socket)));
            return;
        }
        auto conn = std::make_shared<Conn>(std::move(socket));
        opening.push_back(conn);
        // The upgrade request is read here rather than by Beast's own accept, because its target
        // is needed as the path of the records.
        http::async_read(conn->ws.next_layer(), conn->buffer, conn->request,
                         [self = shared_from_this(), conn, m](beast::error_code ec, std::size_t) {
                             if (ec) {
                                 self->opening.remove(conn);
                                 return;
                             }
                             conn->path = std::string(conn->request.target());
                             conn->ws.async_accept(conn->request, [self, conn, m](beast::error_code e) { self->OnHandshake(conn, e, m); });
                         });
    }

    void OnHandshake(const std::shared_ptr<Conn>& conn, beast::error_code ec, Mode m) {
        opening.remove(conn);
        // ended is already set when Stop closed the socket during the handshake; such a connection
        // is not counted.
        if (ec || conn->ended) return;
        conns.push_back(conn);
        // The callback is stored inside the connection's stream, so it takes a plain pointer: a
        // shared_ptr would make the connection own itself. Beast calls it during reads, so pings
        // go unrecorded and unanswered in NoReading mode.
        conn->ws.control_callback([this, c = conn.get()](websocket::frame_type kind, beast::string_view payload) {
            if (kind == websocket::frame_type::ping) Record({LoopbackWsRecord::Kind::Ping, std::string(payload), c->path});
        });
        {
            std::lock_guard lock(mutex);
            ++connections;
            changed.notify_all();
        }
        if (m == Mode::Normal) Read(conn);
    }

    void Read(const std::shared_ptr<Conn>& conn) {
        // Drops the previous message, as async_read appends to the buffer and the next record
        // would otherwise contain both.
        conn->buffer.consume(conn->buffer.size());
        conn->ws.async_read(conn->buffer, [self = shared_from_this(), conn](beast::error_code ec, std::size_t) {
            if (ec) return self->End(conn);
            const auto kind = conn->ws.got_text() ? LoopbackWsRecord::Kind::Text : LoopbackWsRecord::Kind::Binary;
            self->Record({kind, beast::buffers_to_string(conn->buffer.data()), conn->path});
            self->Read(conn);
        });
    }

    // Reached from a failed read, a failed write, a Cut or a Drop. Closing the socket makes the
    // other pending operation fail and call End again; the ended flag keeps closed from being
    // counted twice.
    void End(const std::shared_ptr<Conn>& conn) {
        if (conn->ended) return;
        conn->ended = true;
        beast::error_code ignored;
        beast::get_lowest_layer(conn->ws).socket().close(ignored);
        conns.remove(conn);
        std::lock_guard lock(mutex);
        ++closed;
        changed.notify_all();
    }

    // The item goes to the connections open when the posted handler runs. It is not kept for later
    // ones, so a test should wait for the connection before sending.
    void Send(Outgoing item) {
        asio::post(io, [self = shared_from_this(), item] {
            // Iterates over a copy because Pump can call End, which removes the connection from
            // conns.
            for (auto& c : std::list<std::shared_ptr<Conn>>(self->conns)) {
                c->queue.push_back(item);
                self->Pump(c);
            }
        });
    }

    // Starts the next queued item if none is under way. Beast allows one write at a time on a
    // stream, so done calls Pump again and the items leave in the order queued.
    void Pump(const std::shared_ptr<Conn>& c) {
        if (c->writing || c->queue.empty() || c->ended) return;
        Outgoing item = std::move(c->queue.front());
        c->queue.pop_front();
        // An asynchronous write does not own its buffer; done holds this pointer until the write
        // has finished.
        auto bytes = std::make_shared<std::string>(std::move(item.bytes));
        auto done = [self = shared_from_this(), c, bytes, kind = item.kind](beast::error_code ec, std::size_t = 0) {
            c->writing = false;
            if (ec || kind == Outgoing::Kind::Cut) return self->End(c);
            self->Pump(c);
        };
        c->writing = true;
        switch (item.kind) {
        case Outgoing::Kind::Text:
        case Outgoing::Kind::Binary:
            c->ws.text(item.kind == Outgoing::Kind::Text);
            c->ws.async_write(asio::buffer(*bytes), done);
            break;
        case Outgoing::Kind::Raw:
        case Outgoing::Kind::Cut:
            asio::async_write(beast::get_lowest_layer(c->ws).socket(), asio::buffer(*bytes), done);
            break;
        case Outgoing::Kind::Drop:
            // Nothing is written here, so done will not run and the flag is reset by hand.
            c->writing = false;
            End(c);
            break;
        case Outgoing::Kind::Close:
            // The completion does not call End. In Normal mode the pending read fails when the
            // connection closes, and its handler does the counting.
            c->ws.async_close(websocket::close_code::normal, [c](beast::error_code) { c->writing = false; });
            break;
        }
    }
};

LoopbackWebSocketServer::LoopbackWebSocketServer() : state_(std::make_shared<State>()) {
    // Port 0 lets the system choose a free port, which is read back after binding.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    state_->acceptor.open(endpoint.protocol());
    state_->acceptor.set_option(asio::socket_base::reuse_address(true));
    state_->acceptor.bind(endpoint);
    state_->acceptor.listen();
    state_->port = state_->acceptor.local_endpoint().port();
    // Accepting before the thread starts gives the io_context work; run() would return at once
    // without it.
    state_->Accept();
    state_->thread = std::thread([s = state_.get()] { s->io.run(); });
}

LoopbackWebSocketServer::~LoopbackWebSocketServer() { Stop(); }

// A second call finds the thread no longer joinable and returns.
void LoopbackWebSocketServer::Stop() {
    if (!state_->thread.joinable()) return;
    // With the acceptor and every socket closed the pending operations end and the thread
    // runs out of work; their handlers (which hold the state) are gone then.
    asio::post(state_->io, [s = state_] {
        beast::error_code ignored;
        s->acceptor.close(ignored);
        for (auto& c : s->conns) {
            // Marked as ended without going through End, so connections closed by Stop do not
            // raise Closed().
            c->ended = true;
            beast::get_lowest_layer(c->ws).socket().close(ignored);
        }
        for (auto& sock : s->silent) sock->close(ignored);
        for (auto& c : s->opening) {
            c->ended = true;
            beast::get_lowest_layer(c->ws).socket().close(ignored);
        }
        s->opening.clear();
        s->conns.clear();
        s->silent.clear();
    });
    state_->thread.join();
}

int LoopbackWebSocketServer::port() const { return state_->port; }

std::string LoopbackWebSocketServer::Url(const std::string& path) const {
    return "ws://127.0.0.1:" + std::to_string(state_->port) + path;
}

// Binds a free port to learn its number, then releases it.
int LoopbackWebSocketServer::RefusingPort() {
    asio::io_context io;
    tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const int port = a.local_endpoint().port();
    a.close();
    return port;
}

void LoopbackWebSocketServer::SetMode(Mode mode) {
    std::lock_guard lock(state_->mutex);
    state_->mode = mode;
}

std::vector<LoopbackWsRecord> LoopbackWebSocketServer::Records() const {
    std::lock_guard lock(state_->mutex);
    return state_->records;
}

std::vector<std::string> LoopbackWebSocketServer::Texts() const {
    std::vector<std::string> out;
    for (auto& r : Records())
        if (r.kind == LoopbackWsRecord::Kind::Text) out.push_back(r.text);
    return out;
}

int LoopbackWebSocketServer::Count() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->records.size());
}

int LoopbackWebSocketServer::PingCount() const {
    int n = 0;
    for (auto& r : Records()) n += r.kind == LoopbackWsRecord::Kind::Ping;
    return n;
}

int LoopbackWebSocketServer::Connections() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections;
}

int LoopbackWebSocketServer::Closed() const {
    std::lock_guard lock(state_->mutex);
    return state_->closed;
}

bool LoopbackWebSocketServer::WaitForCount(int count, double timeoutSeconds) const {
    return state_->WaitFor(timeoutSeconds, [&] { return static_cast<int>(state_->records.size()) >= count; });
}

namespace {
// Takes the records as an argument because the wait predicates call it with the mutex already
// held.
int CountKind(const std::vector<LoopbackWsRecord>& records, LoopbackWsRecord::Kind kind) {
    int n = 0;
    for (auto& r : records) n += r.kind == kind;
    return n;
}
} // namespace

bool LoopbackWebSocketServer::WaitForTexts(int count, double timeoutSeconds) const {
    return state_->WaitFor(timeoutSeconds, [&] { return CountKind(state_->records, LoopbackWsRecord::Kind::Text) >= count; });
}

bool LoopbackWebSocketServer::WaitForPings(int count, double timeoutSeconds) const {
    return state_->WaitFor(timeoutSeconds, [&] { return CountKind(state_->records, LoopbackWsRecord::Kind::Ping) >= count; });
}

bool LoopbackWebSocketServer::WaitForConnections(int count, double timeoutSeconds) const {
    return state_->WaitFor(timeoutSeconds, [&] { return state_->connections >= count; });
}

bool LoopbackWebSocketServer::WaitForClosed(int count, double timeoutSeconds) const {
    return state_->WaitFor(timeoutSeconds, [&] { return state_->closed >= count; });
}

// The record counts and their waits start from zero again; Connections() and Closed() keep their
// totals.
void LoopbackWebSocketServer::ClearRecords() {
    std::lock_guard lock(state_->mutex);
    state_->records.clear();
}

void LoopbackWebSocketServer::SendText(const std::string& text) { state_->Send({Outgoing::Kind::Text, text}); }
void LoopbackWebSocketServer::SendBinary(const std::string& bytes) { state_->Send({Outgoing::Kind::Binary, bytes}); }
// The bytes bypass Beast's framing, so the caller supplies whole frames if the client is to
// understand them.
void LoopbackWebSocketServer::SendRaw(const std::string& bytes) { state_->Send({Outgoing::Kind::Raw, bytes}); }

// 0x81 is a final text frame, 0x7e says that a 16-bit length follows, and 0x01 0x00 is that
// length. The string's size is given as 4 because its last byte is zero and would end a plain C
// string early.
void LoopbackWebSocketServer::CutFrame() {
    // A text frame announcing 256 bytes, of which 10 arrive.
    state_->Send({Outgoing::Kind::Cut, std::string("\x81\x7e\x01\x00", 4) + "IMMessage:"});
}

void LoopbackWebSocketServer::Drop() { state_->Send({Outgoing::Kind::Drop, {}}); }
void LoopbackWebSocketServer::Close() { state_->Send({Outgoing::Kind::Close, {}}); }
