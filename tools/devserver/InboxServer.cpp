/*
 * Runs the WebSocket side of the inbox: it accepts sockets, checks the upgrade request, passes
 * incoming messages to InboxService and writes the frames the service sends back. The service
 * knows connections only by number; Send looks the number up, queues the frame and lets Pump write
 * it. Once Start has launched the thread, the service, its database and the connection map are
 * used on that thread alone, so they need no locks. Other threads get work there by posting to the
 * io_context, as the notices' wake function and Stop do.
 */
#include "tools/devserver/InboxServer.h"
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

#include "core/ConfigFile.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/InboxNotices.h"
#include "tools/devserver/InboxService.h"

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

const std::string kInboxPath = "/" + ConfigFile::im_page + "/im";

// open is set once the WebSocket handshake is done, writing while a write is in flight, and ended
// once End has run. Frames wait in queue until open is set.
struct Conn {
    Conn(int i, tcp::socket s) : id(i), ws(std::move(s)) {}
    int id;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    std::deque<std::string> queue;
    bool writing = false;
    bool open = false;
    bool ended = false;
};

} // namespace

// service keeps a reference to db, and acceptor and the sockets in conns use io, so db and io must
// stay declared before them.
struct InboxServer::Impl {
    Impl(StateStore& files, std::string path, InboxLimits l)
        : limits(l), databasePath(std::move(path)),
          service(files, db, [this](int c, const std::string& frame) { Send(c, frame); }), acceptor(io) {}

    void Accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec) {
                if (!acceptor.is_open()) return;
            } else {
                Open(std::move(socket));
            }
            Accept();
        });
    }

    void Open(tcp::socket socket) {
        auto conn = std::make_shared<Conn>(nextId++, std::move(socket));
        // Entered before the handshake, so that Stop also closes connections that have not
        // finished it.
        conns[conn->id] = conn;
        beast::get_lowest_layer(conn->ws).expires_after(limits.handshake);
        // The upgrade request is read as plain HTTP first, so that its path can be checked before
        // the WebSocket is accepted.
        http::async_read(conn->ws.next_layer(), conn->buffer, conn->request, [this, conn](beast::error_code ec, std::size_t) {
            if (ec) return End(conn);
            if (!websocket::is_upgrade(conn->request) || conn->request.target() != kInboxPath) return Refuse(conn);
            // The WebSocket stream has timeouts of its own; the TCP stream's timer must be off or
            // it would cut the connection after the handshake time.
            beast::get_lowest_layer(conn->ws).expires_never();
            websocket::stream_base::timeout timeout{};
            timeout.handshake_timeout = limits.handshake;
            timeout.idle_timeout = limits.idle;
            // The server sends no pings itself, so a client that stays silent for the idle time is
            // disconnected.
            timeout.keep_alive_pings = false;
            conn->ws.set_option(timeout);
            conn->ws.read_message_max(limits.messageBytes);
            conn->ws.async_accept(conn->request, [this, conn](beast::error_code e) {
                if (e) return End(conn);
                conn->open = true;
                Read(conn);
                Pump(conn);
            });
        });
    }

    // Anything but the inbox's upgrade gets 404 and the connection ends.
    void Refuse(const std::shared_ptr<Conn>& conn) {
        Log("inbox: refused a request for " + std::string(conn->request.target()).substr(0, 80));
        auto res = std::make_shared<http::response<http::string_body>>(http::status::not_found, conn->request.version());
        res->set(http::field::server, "devserver");
        res->keep_alive(false);
        res->body() = "not found";
        res->prepare_payload();
        http::async_write(conn->ws.next_layer(), *res, [this, conn, res](beast::error_code, std::size_t) { End(conn); });
    }

    void Read(const std::shared_ptr<Conn>& conn) {
        // async_read appends to the buffer; without this the next message would arrive glued to
        // the last one.
        conn->buffer.consume(conn->buffer.size());
        conn->ws.async_read(conn->buffer, [this, conn](beast::error_code ec, std::size_t) {
            if (ec) {
                if (ec != websocket::error::closed) Log("inbox: connection " + std::to_string(conn->id) + " ended: " + ec.message());
                return End(conn);
            }
            if (conn->ws.got_text()) service.OnText(conn->id, beast::buffers_to_string(conn->buffer.data()));
            else service.OnBinary(conn->id, conn->buffer.size());
            if (!conn->ended) Read(conn);
        });
    }

    void Send(int id, const std::string& frame) {
        auto it = conns.find(id);
        if (it == conns.end()) return;
        it->second->queue.push_back(frame);
        Pump(it->second);
    }

    // A WebSocket stream allows one write at a time. Send and the end of a write both come here,
    // and the writing flag lets only one frame out, which also keeps the frames in order.
    void Pump(const std::shared_ptr<Conn>& conn) {
        if (!conn->open || conn->writing || conn->ended || conn->queue.empty()) return;
        // The handler captures text, because the buffer given to async_write only points at it.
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

    // A pending read and a pending write can both fail on the same connection, so the flag makes
    // the second call do nothing. The connection leaves conns before OnClosed, so frames sent from
    // there can no longer reach it.
    void End(const std::shared_ptr<Conn>& conn) {
        if (conn->ended) return;
        conn->ended = true;
        beast::error_code ignored;
        beast::get_lowest_layer(conn->ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(conn->ws).socket().close(ignored);
        conns.erase(conn->id);
        service.OnClosed(conn->id);
    }

    InboxLimits limits;
    std::string databasePath;
    Database db;   // the inbox thread's connection
    InboxService service;
    asio::io_context io;
    tcp::acceptor acceptor;
    std::map<int, std::shared_ptr<Conn>> conns;   // the server's thread only
    int nextId = 1;
    std::shared_ptr<InboxNotices> notices;
    std::thread thread;
    std::atomic<int> port{0};
};

InboxServer::InboxServer(StateStore& files, std::string databasePath, InboxLimits limits)
    : impl_(std::make_unique<Impl>(files, std::move(databasePath), limits)) {}

InboxServer::~InboxServer() { Stop(); }

void InboxServer::SetWebBase(std::string base) { impl_->service.SetWebBase(std::move(base)); }

bool InboxServer::Start(int port, std::string& error) {
    if (port < 0 || port > 65535) {
        error = "inbox port out of range";
        return false;
    }
    if (!impl_->db.Open(impl_->databasePath, error)) return false;
    // The state is loaded before the port opens, so no client can log in to a half-loaded inbox.
    impl_->service.Load();
    if (!ListenOnLoopback(impl_->acceptor, port, " for the inbox", error)) {
        impl_->db.Close();
        return false;
    }
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->Accept();
    if (auto notices = impl_->notices) {
        notices->SetWake([this, notices] {
            // The wake function runs on the thread that pushed, so it only posts; draining and
            // Notify happen on the inbox's thread. One drain may take several notices, and the
            // later ones then find the queue empty.
            asio::post(impl_->io, [this, notices] {
                for (auto& n : notices->Drain()) impl_->service.Notify(n.user, n.frame);
            });
        });
    }
    impl_->thread = std::thread([this] { impl_->io.run(); });
    return true;
}

void InboxServer::SetNotices(std::shared_ptr<InboxNotices> notices) { impl_->notices = std::move(notices); }

int InboxServer::port() const { return impl_->port; }

bool InboxServer::Running() const { return impl_->thread.joinable(); }

void InboxServer::Stop() {
    if (!impl_->thread.joinable()) return;
    // Cleared first, so that later pushes stay in the queue and do not post to a server that is
    // stopping.
    if (impl_->notices) impl_->notices->SetWake(nullptr);
    asio::post(impl_->io, [this] {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        // Loops over a copy of the map, since End erases from conns.
        for (auto& [id, conn] : std::map<int, std::shared_ptr<Conn>>(impl_->conns)) impl_->End(conn);
        impl_->io.stop();
    });
    impl_->thread.join();
    // Only after the join: until then the inbox's thread may still use the database, for example
    // from OnClosed.
    impl_->db.Close();
    impl_->port = 0;
}

} // namespace devserver
