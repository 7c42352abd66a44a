#include "support/LoopbackHttpServer.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <sys/socket.h>

namespace {

constexpr double kGateLimitSeconds = 60.0;   // a gate never opened still lets the server stop

// Keeps the order and repeated names. "a=1&&b&c=x%3Dy+z" gives (a, 1), (b, empty) and (c, "x=y
// z"): empty items are dropped, and splitting comes before decoding so that an encoded separator
// stays part of its value.
std::vector<std::pair<std::string, std::string>> ParseEncoded(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        if (!item.empty()) {
            const std::size_t eq = item.find('=');
            const std::string name = eq == std::string::npos ? item : item.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
            out.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
        }
        // After the last item this is one past the end of the text, which ends the loop.
        start = end + 1;
    }
    return out;
}

} // namespace

// The first match wins. A missing field and an empty one both give "", which HasField tells apart.
std::string LoopbackRequest::Field(const std::string& name) const {
    for (auto& [n, v] : fields)
        if (n == name) return v;
    return "";
}

bool LoopbackRequest::HasField(const std::string& name) const {
    for (auto& f : fields)
        if (f.first == name) return true;
    return false;
}

LoopbackReply LoopbackReply::Ok(std::string body, std::string contentType) {
    LoopbackReply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

LoopbackReply LoopbackReply::Status(int status, std::string body) {
    LoopbackReply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = "text/plain";
    return r;
}

LoopbackReply LoopbackReply::Garbage() {
    LoopbackReply r;
    r.body = "\x89<html>\x01\xfe{{not json";
    r.contentType = "text/html";
    return r;
}

LoopbackReply LoopbackReply::Dropped() {
    LoopbackReply r;
    r.drop = true;
    return r;
}

// Changes a copy, so calls can be chained. A reply with both a delay and a gate waits for the
// delay first, then for the gate.
LoopbackReply LoopbackReply::HeldBy(std::string gateName) const {
    LoopbackReply r = *this;
    r.gate = std::move(gateName);
    return r;
}

LoopbackReply LoopbackReply::After(double seconds) const {
    LoopbackReply r = *this;
    r.delaySeconds = seconds;
    return r;
}

LoopbackReply LoopbackReply::Redirect(int status, std::string location) {
    LoopbackReply r;
    r.status = status;
    r.location = std::move(location);
    r.contentType = "text/plain";
    return r;
}

namespace {

void RecordHead(const httplib::Request& req, LoopbackRequest& r) {
    // Kept beside the path because the target still has the query string.
    r.target = req.target;
    for (const auto& [name, value] : req.headers) r.headers.emplace_back(name, value);
}

// Header names are compared without case. The casts matter because tolower is undefined for
// negative char values.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

} // namespace

std::string LoopbackRequest::Header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (SameName(n, name)) return v;
    return "";
}

bool LoopbackRequest::HasHeader(const std::string& name) const {
    for (const auto& h : headers)
        if (SameName(h.first, name)) return true;
    return false;
}

// The library listens with a backlog of 5; a burst of connections beyond that would wait
// for the client's SYN retry (a second). Listening again on the socket raises the backlog.
class WideServer : public httplib::Server {
public:
    // Reaches the library's protected socket, hence the subclass. The socket must be bound
    // already.
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

struct LoopbackHttpServer::State {
    WideServer server;
    std::thread thread;
    int port = 0;
    // Read and written by Stop without the mutex, so Stop is for one thread at a time. The waiting
    // threads look at stopping instead, which is guarded.
    bool stopped = false;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::string, Handler> handlers;
    std::vector<LoopbackRequest> requests;
    std::set<std::string> openGates;
    bool stopping = false;

    // The handler is copied under the lock and called without it, so it may itself use On, Open or
    // Requests, and a slow one does not hold up other requests. Recording comes before the reply
    // is made, so a test can see a request arrive while its answer is still held at a gate.
    void Serve(const httplib::Request& req, httplib::Response& res, LoopbackRequest record) {
        Handler handler;
        {
            std::lock_guard lock(mutex);
            requests.push_back(record);
            auto it = handlers.find(record.path);
            if (it != handlers.end()) handler = it->second;
            changed.notify_all();
        }
        LoopbackReply reply = handler ? handler(record) : LoopbackReply::Status(404, "not found");
        Wait(reply);
        if (reply.drop) {
            // Promise 1000 bytes, send a few, then give up: the client sees the connection close.
            res.status = 200;
            res.set_content_provider(1000, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write("partial", 7);
                return false;
            });
            return;
        }
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        res.set_content(reply.body, reply.contentType.c_str());
    }

    void Wait(const LoopbackReply& reply) {
        // Waiting releases the mutex, so other requests go on. Each new request wakes the waiters
        // too; the conditions send them back to sleep, so a delay is cut short only by the stop.
        std::unique_lock lock(mutex);
        if (reply.delaySeconds > 0.0)
            changed.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds), [&] { return stopping; });
        if (!reply.gate.empty())
            changed.wait_for(lock, std::chrono::duration<double>(kGateLimitSeconds),
                             [&] { return stopping || openGates.count(reply.gate) > 0; });
    }
};

LoopbackHttpServer::LoopbackHttpServer(bool keepAlive) : state_(std::make_shared<State>()) {
    // The routes and the thread keep this plain pointer. It stays valid because Stop joins the
    // thread before the destructor lets the state go.
    State* s = state_.get();
    auto& svr = s->server;
    // A held or delayed reply occupies its thread until it is released, so the pool has to be
    // larger than the number of replies a test holds at once.
    svr.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // One request per connection unless keep-alive is asked for. With it, an idle connection keeps
    // a pool thread busy until the one-second timeout below.
    if (!keepAlive) svr.set_keep_alive_max_count(1);
    svr.set_keep_alive_timeout(1);
    svr.set_tcp_nodelay(true);   // headers and body go out in separate writes

    svr.Get(".*", [s](const httplib::Request& req, httplib::Response& res) {
        LoopbackRequest r;
        r.method = "GET";
        r.path = req.path;
        RecordHead(req, r);
        const std::size_t q = req.target.find('?');
        if (q != std::string::npos) r.fields = ParseEncoded(req.target.substr(q + 1));
        s->Serve(req, res, std::move(r));
    });
    svr.Post(".*", [s](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        LoopbackRequest r;
        r.method = "POST";
        r.path = req.path;
        RecordHead(req, r);
        r.contentType = req.get_header_value("Content-Type");
        if (req.is_multipart_form_data()) {
            // The first callback opens a part; the second may come several times for the same
            // part, so its bytes are appended to the last one.
            reader(
                [&](const httplib::MultipartFormData& part) {
                    r.parts.push_back(LoopbackPart{part.name, part.filename, part.content_type, ""});
                    return true;
                },
                [&](const char* data, std::size_t length) {
                    if (!r.parts.empty()) r.parts.back().data.append(data, length);
                    return true;
                });
            // Parts without a file name also become fields, so Field finds them as it does
            // url-encoded ones. Files stay in parts alone.
            for (auto& p : r.parts)
                if (p.fileName.empty()) r.fields.emplace_back(p.name, p.data);
        } else {
            reader([&](const char* data, std::size_t length) {
                r.body.append(data, length);
                return true;
            });
            // Tests only the start, since the header may go on with "; charset=UTF-8". The raw
            // body is kept as well.
            if (r.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) r.fields = ParseEncoded(r.body);
        }
        s->Serve(req, res, std::move(r));
    });

    // Binding before the thread starts makes the port known, so Url is usable as soon as the
    // constructor returns.
    s->port = svr.bind_to_any_port("127.0.0.1");
    svr.WidenBacklog();
    s->thread = std::thread([s] { s->server.listen_after_bind(); });
    // The socket already listens; wait until the accept loop runs so Stop() can end it.
    while (!svr.is_running()) std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

int LoopbackHttpServer::port() const { return state_->port; }

std::string LoopbackHttpServer::host() const { return "127.0.0.1:" + std::to_string(state_->port); }

std::string LoopbackHttpServer::Url(const std::string& path) const { return "http://" + host() + path; }

// Replaces an earlier handler for the path; a request already being served keeps the copy it took.
void LoopbackHttpServer::On(const std::string& path, Handler handler) {
    std::lock_guard lock(state_->mutex);
    state_->handlers[path] = std::move(handler);
}

void LoopbackHttpServer::On(const std::string& path, LoopbackReply reply) {
    On(path, [reply](const LoopbackRequest&) { return reply; });
}

std::vector<LoopbackRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::vector<LoopbackRequest> LoopbackHttpServer::RequestsTo(const std::string& path) const {
    std::vector<LoopbackRequest> out;
    // Walks a copy of the list, so the filtering itself runs without the mutex.
    for (auto& r : Requests())
        if (r.path == path) out.push_back(r);
    return out;
}

int LoopbackHttpServer::Count() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->requests.size());
}

int LoopbackHttpServer::Count(const std::string& path) const { return static_cast<int>(RequestsTo(path).size()); }

// Counts from the server's start, not from this call, so requests that came earlier satisfy it at
// once. False means the time ran out first.
bool LoopbackHttpServer::WaitForCount(const std::string& path, int count, double timeoutSeconds) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] {
        int n = 0;
        for (auto& r : state_->requests) n += r.path == path ? 1 : 0;
        return n >= count;
    });
}

bool LoopbackHttpServer::WaitForCount(int count, double timeoutSeconds) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                    [&] { return static_cast<int>(state_->requests.size()) >= count; });
}

void LoopbackHttpServer::Open(const std::string& gate) {
    std::lock_guard lock(state_->mutex);
    // A gate stays open once opened, so a reply that reaches it later passes straight through.
    state_->openGates.insert(gate);
    state_->changed.notify_all();
}

// The flag and the wake-up come first, because the join would otherwise wait for held replies, up
// to 60 s at a closed gate. A second call returns at once, so the destructor may follow an
// explicit Stop.
void LoopbackHttpServer::Stop() {
    if (state_->stopped) return;
    state_->stopped = true;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->changed.notify_all();
    }
    state_->server.stop();
    if (state_->thread.joinable()) state_->thread.join();
}

// The packaged cpp-httplib is not built with ThreadSanitizer: its own synchronisation is
// invisible to it, so accesses inside the library would read as races. Our code stays checked.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LOOPBACK_UNDER_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(LOOPBACK_UNDER_TSAN)
// ThreadSanitizer's runtime finds this function by its name, hence the C linkage and no caller
// here. GCC announces the sanitizer with a macro and Clang through __has_feature, so both are
// checked above.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so\n"
           "race:libcpp-httplib.so\n";
}
#endif
