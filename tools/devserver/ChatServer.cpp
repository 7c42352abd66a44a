/*
 * Runs a WebSocket server on the loopback address in its own thread and passes frames between its
 * clients and the chat service. An accepted socket is first read as an HTTP request and upgraded
 * if it asks for the chat path; Read then hands each message to the service, whose frames go
 * through Send into a queue that Pump writes out. Once Start has launched the thread, connections
 * and service are used there, so Stop posts its clean-up to the loop and joins. Connections finish
 * in End, which tells the service once.
 */
#include "tools/devserver/ChatServer.h"
#include "tools/devserver/LoopbackListen.h"

#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wtsan"   // Asio's fences in a thread-sanitizer build
#endif
#include <utility>   // before Asio: its coroutine header needs std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <deque>
#include <map>
#include <thread>

#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"

namespace devserver {

namespace chat_server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Pending handlers hold a shared pointer to this, so it outlives its map entry until they have
// run. The flag open is set after the handshake, writing while a write is in flight, and ended
// once End has begun.
struct ChatConn {
    ChatConn(int i, tcp::socket s) : id(i), ws(std::move(s)) {}
    int id;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    std::deque<std::string> queue;
    bool writing = false;
    bool open = false;
    bool ended = false;
};

} // namespace chat_server

using namespace chat_server;

// Members are built in declaration order, which matters here: db comes before the service that
// receives it, and io before the acceptor bound to it.
struct ChatServer::Impl {
    Impl(std::string path, ChatServerLimits l)
        : limits(l), databasePath(std::move(path)),
          service(
              db, [this](int c, const std::string& frame) { Send(c, frame); },
              [this](int c) {
                  if (auto it = conns.find(c); it != conns.end()) End(it->second);
              },
              l.service),
          acceptor(io) {}

    void Accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec) {
                // A failed accept is tried again unless the acceptor has been closed, as Stop
                // does.
                if (!acceptor.is_open()) return;
            } else {
                Open(std::move(socket));
            }
            Accept();
        });
    }

    void Open(tcp::socket socket) {
        auto conn = std::make_shared<ChatConn>(nextId++, std::move(socket));
        // Registered before the handshake, so Stop also reaches connections that have not been
        // upgraded yet.
        conns[conn->id] = conn;
        // Limits the wait for the upgrade request. It is switched off before the upgrade, because
        // the WebSocket stream then runs its own timeouts and the two must not overlap.
        beast::get_lowest_layer(conn->ws).expires_after(limits.handshake);
        http::async_read(conn->ws.next_layer(), conn->buffer, conn->request, [this, conn](beast::error_code ec, std::size_t) {
            if (ec) return End(conn);
            if (!websocket::is_upgrade(conn->request) || conn->request.target() != kChatPath) return Refuse(conn);
            beast::get_lowest_layer(conn->ws).expires_never();
            websocket::stream_base::timeout timeout{};
            timeout.handshake_timeout = limits.handshake;
            timeout.idle_timeout = limits.idle;
            // Without pings, a client that stays silent for the idle limit is dropped.
            timeout.keep_alive_pings = false;
            conn->ws.set_option(timeout);
            conn->ws.read_message_max(limits.frameBytes);
            conn->ws.async_accept(conn->request, [this, conn](beast::error_code e) {
                if (e) return End(conn);
                conn->open = true;
                Read(conn);
                // Sends what the service may have queued before open was set, since Pump holds
                // frames back until then.
                Pump(conn);
            });
        });
    }

    void Refuse(const std::shared_ptr<ChatConn>& conn) {
        Log("chat: refused a request for " + std::string(conn->request.target()).substr(0, 80));
        // Held by the completion handler as well, because the write refers to the response until
        // it ends.
        auto res = std::make_shared<http::response<http::string_body>>(http::status::not_found, conn->request.version());
        res->set(http::field::server, "devserver");
        res->keep_alive(false);
        res->body() = "not found";
        res->prepare_payload();
        http::async_write(conn->ws.next_layer(), *res, [this, conn, res](beast::error_code, std::size_t) { End(conn); });
    }

    void Read(const std::shared_ptr<ChatConn>& conn) {
        // Reading appends to the buffer, so the previous message must be removed or it would be
        // delivered again in front of the next one.
        conn->buffer.consume(conn->buffer.size());
        conn->ws.async_read(conn->buffer, [this, conn](beast::error_code ec, std::size_t) {
            if (ec) {
                if (ec != websocket::error::closed) Log("chat: connection " + std::to_string(conn->id) + " ended: " + ec.message());
                return End(conn);
            }
            if (conn->ws.got_text()) service.OnText(conn->id, beast::buffers_to_string(conn->buffer.data()));
            else service.OnBinary(conn->id);
            // The service may have closed this connection while handling the message, in which
            // case no new read may start.
            if (!conn->ended) Read(conn);
        });
    }

    void Send(int id, const std::string& frame) {
        auto it = conns.find(id);
        // A frame for a connection that has already ended is dropped.
        if (it == conns.end()) return;
        it->second->queue.push_back(frame);
        Pump(it->second);
    }

    // Beast allows one write at a time on a stream, so this returns while one is in flight and the
    // completion handler calls it again for the next frame. The text is shared with that handler
    // to keep its bytes alive during the write.
    void Pump(const std::shared_ptr<ChatConn>& conn) {
        if (!conn->open || conn->writing || conn->ended || conn->queue.empty()) return;
        auto text = std::make_shared<std::string>(std::move(conn->queue.front()));
        conn->queue.pop_front();
        conn->writing = true;
        conn->ws.text(true);
        conn->ws.async_write(asio::buffer(*text), [this, conn, text](beast::error_code ec, std::size_t) {
            conn->writing = false;
            if (ec) return End(conn);
            Pump(conn);
        });
    }

    // By value: the caller's pointer may be the map's own entry, which the erase below frees.
    void End(std::shared_ptr<ChatConn> conn) {
        // Closing the socket makes pending operations fail, and their handlers call End again; the
        // flag turns those calls into nothing.
        if (conn->ended) return;
        conn->ended = true;
        beast::error_code ignored;
        beast::get_lowest_layer(conn->ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(conn->ws).socket().close(ignored);
        // Erased before the service is told, so a frame it sends to this id in response finds no
        // connection.
        conns.erase(conn->id);
        service.OnClosed(conn->id);
    }

    ChatServerLimits limits;
    std::string databasePath;
    Database db;   // the chat thread's connection
    ChatService service;
    asio::io_context io;
    tcp::acceptor acceptor;
    std::map<int, std::shared_ptr<ChatConn>> conns;   // the server's thread only
    int nextId = 1;
    std::thread thread;
    std::atomic<int> port{0};
};

ChatServer::ChatServer(std::string databasePath, ChatServerLimits limits)
    : impl_(std::make_unique<Impl>(std::move(databasePath), limits)) {}

ChatServer::~ChatServer() { Stop(); }

bool ChatServer::Start(int port, std::string& error) {
    // Port 0 is accepted, and the port stored below is read back from the bound acceptor, so
    // port() reports the number really in use.
    if (port < 0 || port > 65535) {
        error = "chat port out of range";
        return false;
    }
    if (!impl_->db.Open(impl_->databasePath, error)) return false;
    if (!ListenOnLoopback(impl_->acceptor, port, " for the chat", error)) {
        impl_->db.Close();
        return false;
    }
    impl_->port = impl_->acceptor.local_endpoint().port();
    // Queued before the thread starts, as run() returns at once when the loop has no work.
    impl_->Accept();
    impl_->thread = std::thread([this] { impl_->io.run(); });
    return true;
}

int ChatServer::port() const { return impl_->port; }

bool ChatServer::Running() const { return impl_->thread.joinable(); }

void ChatServer::Stop() {
    // Makes a second call, or the destructor's call after an explicit Stop, do nothing.
    if (!impl_->thread.joinable()) return;
    asio::post(impl_->io, [this] {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        // Walks a copy, because End erases entries from conns.
        for (auto& [id, conn] : std::map<int, std::shared_ptr<ChatConn>>(impl_->conns)) impl_->End(conn);
        impl_->io.stop();
    });
    impl_->thread.join();
    // Closed after the join, when the chat thread can no longer be using it.
    impl_->db.Close();
    impl_->port = 0;
    // A server stopped can start again on a fresh loop.
    impl_->io.restart();
}

} // namespace devserver
