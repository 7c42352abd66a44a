/*
 * Accepts loopback TCP connections and turns their HTTP requests into router calls, all on the one
 * thread that runs the io_context. Impl accepts sockets and starts a Session on each; a Session
 * reads a header, picks the body limit for its path, reads the body, asks the router for the
 * answer and writes it, then reads the next request or closes. A request over a limit goes through
 * Refuse and Drain instead. Router calls run on that same thread, so a slow handler holds up the
 * other connections. The router must outlive the server, because only references to it are kept.
 */
#include "tools/devserver/HttpServer.h"

#include <utility>   // before Asio: its coroutine header needs std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <cctype>
#include <limits>
#include <optional>
#include <thread>

#include "tools/devserver/DevLog.h"
#include "tools/devserver/LoopbackListen.h"
#include "tools/devserver/Router.h"

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Splits the target at the first '?': "/a?x=1" gives path "/a" and query "x=1". Without a '?' the
// position is npos, and substr then takes the whole target as the path.
DevRequest ToDevRequest(const http::request<http::string_body>& req) {
    DevRequest out;
    out.method = std::string(req.method_string());
    const std::string target(req.target());
    const std::size_t q = target.find('?');
    out.path = target.substr(0, q);
    out.query = q == std::string::npos ? "" : target.substr(q + 1);
    out.contentType = std::string(req[http::field::content_type]);
    out.host = std::string(req[http::field::host]);
    out.body = req.body();
    // A prefix test on the lowered text, so a type followed by "; charset=utf-8" still counts as a
    // form.
    const bool encoded = Lower(out.contentType).rfind("application/x-www-form-urlencoded", 0) == 0;
    out.form = DecodeForm(req.method() == http::verb::post && encoded ? out.body : out.query);
    return out;
}

// Handlers of pending operations hold a shared_ptr to the session and nothing else owns it, so it
// is freed once no operation is pending.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, const Router& router, const HttpLimits& limits)
        : stream_(std::move(socket)), router_(router), limits_(limits) {}

    void Run() { Read(); }

private:
    void Read() {
        // A parser serves one message, so each request gets a new one. buffer_ is kept, as it may
        // already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(limits_.headerBytes));
        // The header's length is checked against the route's own limit once the path is known.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        // One deadline covers the wait for a request, its header and its body, since OnHeader does
        // not set it again.
        stream_.expires_after(limits_.timeout);
        http::async_read_header(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::OnHeader, shared_from_this()));
    }

    // The path is known once the header is read: its own body limit applies to the rest.
    void OnHeader(beast::error_code ec, std::size_t) {
        if (ec == http::error::header_limit) return Refuse(431, "header too large");
        if (ec) return Close();
        const std::string target(parser_->get().target());
        const std::size_t limit = router_.BodyLimit(target.substr(0, target.find('?')), limits_.bodyBytes);
        // A chunked body has no Content-Length; the limit set on the parser below then stops the
        // read and OnRead answers 413. A length equal to the limit passes.
        const auto length = parser_->content_length();
        if (length && *length > limit) return Refuse(413, "body too large");
        parser_->body_limit(limit);
        http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (ec == http::error::body_limit) return Refuse(413, "body too large");
        if (ec == http::error::header_limit) return Refuse(431, "header too large");
        if (ec) return Close();   // end of stream, timeout, broken request
        const auto& req = parser_->get();
        DevRequest request = ToDevRequest(req);
        beast::error_code local;
        const auto here = beast::get_lowest_layer(stream_).socket().local_endpoint(local);
        // The router sees the address the connection came in on, not the client's Host header,
        // which stays only when the endpoint cannot be read.
        if (!local) request.host = "127.0.0.1:" + std::to_string(here.port());
        DevResponse answer = router_.Handle(request);
        Log(request.method + " " + request.path + " " + std::to_string(answer.status) + " " +
            std::to_string(answer.body.size()) + " bytes");
        Write(std::move(answer), req.version(), req.keep_alive());
    }

    void Write(DevResponse answer, unsigned version, bool keepAlive) {
        // async_write keeps a reference to the response, not a copy, so the handler captures res
        // to hold it until the write ends.
        auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(answer.status), version);
        res->set(http::field::server, "devserver");
        res->set(http::field::content_type, answer.contentType);
        res->keep_alive(keepAlive);
        res->body() = std::move(answer.body);
        // Sets Content-Length from the body, so it must come after the body is assigned.
        res->prepare_payload();
        stream_.expires_after(limits_.timeout);
        http::async_write(stream_, *res, [self = shared_from_this(), res, keepAlive](beast::error_code ec, std::size_t) {
            if (ec) return self->Close();
            if (keepAlive) self->Read();
            else self->Close();
        });
    }

    // Answers a request that is not read whole, then drains what the client still sends so
    // that closing does not reset the connection before the answer is read.
    void Refuse(int status, const char* text) {
        Log("refused a request: " + std::to_string(status) + " " + text);
        auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(status), 11);
        res->set(http::field::server, "devserver");
        res->set(http::field::content_type, "text/plain; charset=utf-8");
        res->keep_alive(false);
        res->body() = text;
        res->prepare_payload();
        stream_.expires_after(limits_.timeout);
        http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
            if (ec) return self->Close();
            beast::error_code ignored;
            // Ends the sending side only: the client sees the answer is complete, while its
            // remaining bytes can still be read and thrown away.
            self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            self->drained_ = 0;
            self->Drain();
        });
    }

    void Drain() {
        stream_.expires_after(limits_.timeout);
        stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
            self->drained_ += n;
            // Ends when the client closes, on a timeout or error, or once more than 64 MiB (64 <<
            // 20 = 67,108,864 bytes) has been drained.
            if (ec || self->drained_ > kMaxDrain) return self->Close();
            self->Drain();
        });
    }

    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

    static constexpr std::size_t kMaxDrain = 64u << 20;

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    const Router& router_;
    HttpLimits limits_;
    std::array<char, 16384> scratch_{};
    std::size_t drained_ = 0;
};

} // namespace

// The order of the members matters: the acceptor is built on io, so io must be declared before it
// and is destroyed after it.
struct HttpServer::Impl {
    Impl(const Router& r, HttpLimits l) : router(r), limits(l), acceptor(io) {}

    void Accept() {
        acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (ec) {
                // A failed accept is tried again; only a closed acceptor, as Stop leaves it, ends
                // the loop.
                if (!acceptor.is_open()) return;
            } else {
                std::make_shared<Session>(std::move(socket), router, limits)->Run();
            }
            Accept();
        });
    }

    const Router& router;
    HttpLimits limits;
    asio::io_context io;
    tcp::acceptor acceptor;
    std::thread thread;
    int port = 0;
};

HttpServer::HttpServer(const Router& router, HttpLimits limits) : impl_(std::make_unique<Impl>(router, limits)) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(int port, std::string& error) {
    if (!ListenOnLoopback(impl_->acceptor, port, "", error)) return false;
    // Read back from the socket, so that port 0 turns into the port the system chose.
    impl_->port = impl_->acceptor.local_endpoint().port();
    // Must come before the thread starts: io.run() returns at once when it has no work pending.
    impl_->Accept();
    impl_->thread = std::thread([this] { impl_->io.run(); });
    return true;
}

int HttpServer::port() const { return impl_->port; }

// Closes the acceptor on the server's thread, the one that uses it, then waits for that thread.
// Without a running thread it does nothing, so the destructor may follow an earlier Stop. It must
// not be called from a router handler, since the thread cannot join itself.
void HttpServer::Stop() {
    if (!impl_->thread.joinable()) return;
    asio::post(impl_->io, [this] {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        impl_->io.stop();
    });
    impl_->thread.join();
}

} // namespace devserver
