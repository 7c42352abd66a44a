/*
 * Runs WebSocket clients on one shared io_context thread. The public methods post work there, and
 * a Session moves through resolve, connect, handshake, a read loop and a write queue until Finish
 * ends it. Pending handlers hold a shared_ptr to the Session, so it can outlive its WebSocket.
 * Connection fields belong to the network thread and need no lock; state is atomic and signalled
 * under stateMutex, while callbackMutex guards the callbacks and the detached flag.
 */
#include "engine/WebSocket.h"

#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wtsan"   // Asio's fences in a thread-sanitizer build
#endif
#include <utility>   // before Asio: its coroutine header needs std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// The network thread of every socket; stopped and joined at exit.
class NetworkThread {
public:
    // Members initialise in declaration order, so the context and its guard exist before the
    // thread calls run(). Without the guard, run() would return as soon as it had no work.
    NetworkThread() : guard_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}
    ~NetworkThread() {
        guard_.reset();
        // Makes run() return even with operations pending; their handlers are dropped, and join()
        // waits only for a handler that is running now.
        io_.stop();
        thread_.join();
    }
    asio::io_context& io() { return io_; }

private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
    std::thread thread_;
};

asio::io_context& NetworkIo() {
    static NetworkThread thread;
    return thread.io();
}

struct ParsedUrl {
    std::string host;
    std::string port;
    std::string target;
};

std::optional<ParsedUrl> ParseUrl(const std::string& url) {
    const std::string scheme = "ws://";
    if (url.rfind(scheme, 0) != 0) return std::nullopt;
    const std::string rest = url.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    ParsedUrl out;
    out.target = slash == std::string::npos ? "/" : rest.substr(slash);
    const std::size_t colon = authority.rfind(':');
    out.host = authority.substr(0, colon);
    out.port = colon == std::string::npos ? "80" : authority.substr(colon + 1);
    // The five-digit cap keeps std::stoi below from throwing on overflow: "99999" still converts
    // and then fails the range check.
    if (out.host.empty() || out.port.empty() || out.port.size() > 5) return std::nullopt;
    for (char c : out.port)
        if (c < '0' || c > '9') return std::nullopt;
    const int port = std::stoi(out.port);
    if (port <= 0 || port > 65535) return std::nullopt;
    return out;
}

} // namespace

struct WebSocket::Session : std::enable_shared_from_this<WebSocket::Session> {
    struct Outgoing {
        bool ping = false;
        std::string text;
    };

    Session(WebSocketCallbacks cb, WebSocketSettings s)
        : io(NetworkIo()), resolver(io), ws(io), closeTimer(io), callbacks(std::move(cb)), settings(s) {}

    asio::io_context& io;
    tcp::resolver resolver;
    websocket::stream<beast::tcp_stream> ws;
    asio::steady_timer closeTimer;
    beast::flat_buffer buffer;
    std::deque<Outgoing> queue;
    // True while a ping, text or close is in flight. Beast forbids overlapping async_write calls,
    // so Pump starts nothing until the handler clears this.
    bool writing = false;
    bool closeWanted = false;
    // Set when async_close is issued, so it is issued once; OnRead also uses it to take an aborted
    // read as a normal end.
    bool closeSent = false;
    bool started = false;
    bool finished = false;
    ParsedUrl address;

    std::atomic<WebSocketState> state{WebSocketState::Connecting};
    std::mutex stateMutex;
    std::condition_variable closedSignal;

    std::mutex callbackMutex;
    WebSocketCallbacks callbacks;
    bool detached = false;
    WebSocketSettings settings;

    template <class F>
    void Fire(F&& f) {
        // Held for the whole callback, which is how Detach waits for one in progress. The mutex is
        // not recursive, so a callback must not call Detach or destroy its own socket.
        std::lock_guard lock(callbackMutex);
        if (!detached) f(callbacks);
    }

    void SetState(WebSocketState s) {
        // The store happens under the mutex that WaitClosed holds while testing the state, so a
        // waiter cannot miss the notification between its test and its sleep.
        std::lock_guard lock(stateMutex);
        state = s;
        if (s == WebSocketState::Closed) closedSignal.notify_all();
    }

    // Ends the connection once: an error (when given), the close, then the closed state.
    void Finish(const std::string& error) {
        // Closing the socket below fails the pending operations, and their handlers may call
        // Finish again; the flag keeps onError and onClose from repeating.
        if (finished) return;
        finished = true;
        closeTimer.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
        queue.clear();
        if (!error.empty()) Fire([&](WebSocketCallbacks& c) { if (c.onError) c.onError(error); });
        // Runs before the Closed state is published, so when WaitClosed returns true, onClose has
        // already returned unless the socket was detached.
        Fire([](WebSocketCallbacks& c) { if (c.onClose) c.onClose(); });
        SetState(WebSocketState::Closed);
    }

    void Start(const std::string& url) {
        started = true;
        // A Close posted before Connect has already finished the session, so this call returns
        // without firing a second onClose.
        if (closeWanted) return Finish("");
        auto parsed = ParseUrl(url);
        if (!parsed) {
            Finish("bad address: " + url);
            return;
        }
        address = *parsed;
        ws.read_message_max(settings.maxMessageBytes);
        beast::get_lowest_layer(ws).expires_after(settings.connectTimeout);
        resolver.async_resolve(address.host, address.port,
                               [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                                   self->OnResolved(ec, results);
                               });
    }

    void OnResolved(beast::error_code ec, const tcp::resolver::results_type& results) {
        // Tested before ec: RequestClose cancels the resolver, and the resulting error would
        // otherwise be reported as a failed resolve.
        if (closeWanted) return Finish("");
        if (ec) return Finish("resolve failed: " + ec.message());
        beast::get_lowest_layer(ws).async_connect(results, [self = shared_from_this()](beast::error_code e, const tcp::endpoint&) {
            self->OnConnected(e);
        });
    }

    void OnConnected(beast::error_code ec) {
        if (closeWanted) return Finish("");
        if (ec) return Finish("connect failed: " + ec.message());
        // The TCP stream's own deadline has to go before the websocket timeouts take over, or it
        // would still cut the connection later.
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = settings.connectTimeout;
        // A silent connection is neither closed nor pinged automatically; the owner learns whether
        // the peer still answers through Ping and onPong.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws.set_option(timeouts);
        // Captures a plain this because the stream storing the callback is a member of the
        // Session; a shared_ptr here would form a cycle and keep the Session alive.
        ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::pong) Fire([](WebSocketCallbacks& c) { if (c.onPong) c.onPong(); });
        });
        ws.async_handshake(address.host + ":" + address.port, address.target,
                           [self = shared_from_this()](beast::error_code e) { self->OnHandshake(e); });
    }

    void OnHandshake(beast::error_code ec) {
        if (ec) return Finish(closeWanted ? "" : "handshake failed: " + ec.message());
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = settings.closeTimeout;   // bounds the closing handshake
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws.set_option(timeouts);
        if (closeWanted) {
            SetState(WebSocketState::Closing);
            StartCloseTimer();
            // Even a closing socket needs a read under way, since that read is what receives the
            // peer's close answer. The state must already have left Connecting, or Pump would
            // return at once.
            Read();
            return Pump();
        }
        SetState(WebSocketState::Open);
        Fire([](WebSocketCallbacks& c) { if (c.onOpen) c.onOpen(); });
        Read();
        Pump();
    }

    void Read() {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (finished) return;
        if (ec == websocket::error::closed) return Finish("");
        if (ec) return Finish(closeSent && ec == asio::error::operation_aborted ? "" : "connection failed: " + ec.message());
        const auto kind = ws.got_text() ? WebSocketMessageKind::Text : WebSocketMessageKind::Binary;
        const std::string text = beast::buffers_to_string(buffer.data());
        // async_read appends to the buffer, so without this the next message would begin with the
        // bytes of this one.
        buffer.consume(buffer.size());
        Fire([&](WebSocketCallbacks& c) { if (c.onMessage) c.onMessage(kind, text); });
        // The next read starts after onMessage returns, so messages arrive in order, and a slow
        // callback holds up every socket on the thread.
        Read();
    }

    void StartCloseTimer() {
        closeTimer.expires_after(settings.closeTimeout);
        closeTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
            // A cancelled wait arrives with ec set and does nothing. When the time does run out,
            // this ends a session whose peer never answers the close.
            if (!ec) self->Finish("");
        });
    }

    // Sends the queued frames one at a time; the close goes after the frame in flight.
    void Pump() {
        if (writing || finished || state == WebSocketState::Connecting) return;
        if (closeWanted) {
            if (closeSent) return;
            closeSent = true;
            // With A in flight and B and C queued when Close arrives, A completes, B and C are
            // dropped, and the close frame follows.
            queue.clear();
            writing = true;
            ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code ec) {
                self->writing = false;
                if (ec) self->Finish("");
                // Otherwise the pending read ends with the peer's close answer.
            });
            return;
        }
        if (queue.empty()) return;
        auto self = shared_from_this();
        writing = true;
        if (queue.front().ping) {
            queue.pop_front();
            ws.async_ping({}, [self](beast::error_code ec) { self->OnWritten(ec); });
        } else {
            // The bytes must stay put until the write completes. A string captured by value could
            // move with the handler, taking its short in-place text along; the shared_ptr keeps
            // one address.
            auto text = std::make_shared<std::string>(std::move(queue.front().text));
            queue.pop_front();
            ws.text(true);
            ws.async_write(asio::buffer(*text), [self, text](beast::error_code ec, std::size_t) { self->OnWritten(ec); });
        }
    }

    void OnWritten(beast::error_code ec) {
        writing = false;
        if (finished) return;
        if (ec) return Finish(closeWanted ? "" : "send failed: " + ec.message());
        Pump();
    }

    void Enqueue(Outgoing item) {
        // Checked when the posted work runs, not when SendText is called: a text sent right after
        // Connect finds the state still Connecting and is dropped.
        if (state != WebSocketState::Open || closeWanted) return;
        queue.push_back(std::move(item));
        Pump();
    }

    void RequestClose() {
        if (closeWanted || finished) return;
        closeWanted = true;
        if (!started) return Finish("");
        if (state == WebSocketState::Connecting) {
            // The handshake ends at the connect timeout at the latest; cut it short.
            resolver.cancel();
            beast::error_code ignored;
            // Makes a pending connect or handshake fail; its handler then sees closeWanted and
            // finishes without an error.
            beast::get_lowest_layer(ws).socket().close(ignored);
            return;
        }
        SetState(WebSocketState::Closing);
        StartCloseTimer();
        Pump();
    }
};

WebSocket::WebSocket(std::string url, WebSocketCallbacks callbacks, WebSocketSettings settings)
    : url_(std::move(url)), settings_(settings), session_(std::make_shared<Session>(std::move(callbacks), settings)) {}

WebSocket::~WebSocket() {
    // Detaching first means the close started below brings no onClose to an owner that is going
    // away.
    Detach();
    Close();
}

WebSocketState WebSocket::state() const { return session_->state; }

void WebSocket::Connect() {
    asio::post(session_->io, [s = session_, url = url_] { s->Start(url); });
}

void WebSocket::SendText(std::string text) {
    asio::post(session_->io, [s = session_, t = std::move(text)]() mutable { s->Enqueue({false, std::move(t)}); });
}

void WebSocket::Ping() {
    asio::post(session_->io, [s = session_] { s->Enqueue({true, {}}); });
}

void WebSocket::Close() {
    asio::post(session_->io, [s = session_] { s->RequestClose(); });
}

bool WebSocket::WaitClosed() {
    std::unique_lock lock(session_->stateMutex);
    // The extra half second lets the close timer's handler run: with the default 5000 ms the wait
    // is at most 5500 ms. It returns false if the socket is still not closed, for example when
    // Close was not called.
    const auto limit = settings_.closeTimeout + std::chrono::milliseconds(500);
    return session_->closedSignal.wait_for(lock, limit, [&] { return session_->state == WebSocketState::Closed; });
}

void WebSocket::Detach() {
    std::lock_guard lock(session_->callbackMutex);
    session_->detached = true;
}

} // namespace engine
