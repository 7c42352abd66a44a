/*
 * Runs web requests on one background thread through libcurl's multi interface and hands the
 * results back on the main thread. Send copies the settings into an Order and gives it to Network,
 * which holds on to the WebRequest by id. The network thread builds a Transfer from the Order,
 * drives it and posts a Result; Deliver, hooked to the start of a frame, matches results to
 * requests and calls Finish. The network thread does not touch WebRequest objects, so only the
 * queues between the threads need mutex_. First use of Network starts the thread, and its
 * destructor joins it.
 */
#include "engine/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/Engine.h"

namespace engine {

// ---- forms

void WebForm::AddField(const std::string& name, const std::string& value) {
    entries_.push_back(Entry{name, value, false, {}, {}});
}

void WebForm::AddField(const std::string& name, int value) { AddField(name, std::to_string(value)); }

void WebForm::AddBinaryData(const std::string& name, std::string bytes, const std::string& fileName,
                            const std::string& mimeType) {
    entries_.push_back(Entry{name, std::move(bytes), true, fileName, mimeType});
}

bool WebForm::multipart() const {
    // One binary entry is enough to send the whole form as multipart, text fields included. An
    // empty form is not multipart.
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.binary; });
}

std::string WebForm::Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The bytes must be unsigned: as a negative char, 0xE9 would give a negative index into hex
    // below.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High four bits first, so '&' (0x26) becomes %26.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WebForm::UrlEncoded() const {
    std::string out;
    for (const auto& e : entries_) {
        // Each entry adds at least '=', so out is empty only before the first one, even when names
        // are empty.
        if (!out.empty()) out += '&';
        out += Escape(e.name);
        out += '=';
        out += Escape(e.value);
    }
    return out;
}

// ---- the network thread

namespace {

// A self-contained copy of a request's settings, moved to the network thread so that the
// WebRequest itself is not read there.
struct Order {
    std::uint64_t id = 0;
    std::string url;
    WebRequest::Method method = WebRequest::Method::Get;
    WebForm form;
    bool raw = false;
    std::string rawBody;
    std::vector<std::string> headers;   // "Name: value"
    bool follow = true;
    long connectMs = 0;
    long totalMs = 0;
    std::size_t maxBody = 0;
    bool localFile = false;
};

// Owns the libcurl handles and buffers of one running request. libcurl keeps raw pointers to this
// object and to its buffers, so it must not move in memory; it is therefore held by unique_ptr.
struct Transfer {
    Order order;
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    curl_slist* headers = nullptr;
    // libcurl does not copy the bytes given as CURLOPT_POSTFIELDS, so they have to live here until
    // the transfer ends.
    std::string postBody;
    std::string body;
    std::string statusLine;
    bool overflow = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first, because it still refers to the mime data and the header
        // list. Run must already have taken it out of the multi handle.
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
    }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Tested before appending, so body never grows past maxBody; a body of exactly maxBody bytes
    // still passes.
    if (t->body.size() + n > t->order.maxBody) {
        // Lets Outcome tell this case from other write errors.
        t->overflow = true;
        return 0;   // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // libcurl's header data is not null-terminated, so the length has to be passed.
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
        t->statusLine = line;   // the last response wins (redirects, 100 Continue)
    }
    // Returning any other count would make libcurl abort the transfer.
    return n;
}

long Millis(double seconds) {
    const double ms = seconds * 1000.0;
    // Written so that NaN fails as well as zero and negative values. The least result is 1,
    // because libcurl reads a zero timeout as its default or as no limit.
    if (!(ms >= 1.0)) return 1;
    // Caps the wait at 24 hours, which also keeps huge or infinite values out of the cast.
    if (ms > 86400000.0) return 86400000L;
    return static_cast<long>(ms);
}

std::unique_ptr<Transfer> MakeTransfer(Order order) {
    auto t = std::make_unique<Transfer>();
    t->order = std::move(order);
    t->easy = curl_easy_init();
    if (!t->easy) return nullptr;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->order.url.c_str());
    // Stops libcurl from using signals for timeouts, which does not work well in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->order.connectMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->order.totalMs);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, t->order.localFile ? "file" : "http,https");
    // Set apart from the first request's protocols, so a redirect cannot lead to a file URL even
    // when localFile is on.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t->order.follow ? 1L : 0L);
    // A ninth redirect ends the transfer with an error.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 8L);
    // Certificates and host names are always checked.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "brimhalt");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Run reads this pointer back to find the Transfer that belongs to a finished handle.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // No "Expect: 100-continue" round trip before larger bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    // curl_slist_append copies the text. A header with nothing after its colon is not sent; it
    // removes libcurl's own header of that name, as the entry above does.
    for (const std::string& header : t->order.headers) t->headers = curl_slist_append(t->headers, header.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (t->order.method == WebRequest::Method::Post) {
        const WebForm& form = t->order.form;
        // A raw body takes precedence over the form.
        if (t->order.raw) {
            t->postBody = t->order.rawBody;
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // With an explicit size, zero bytes inside the body do not cut it short.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.data());
        } else if (form.multipart()) {
            t->mime = curl_mime_init(e);
            for (const auto& entry : form.entries()) {
                curl_mimepart* part = curl_mime_addpart(t->mime);
                curl_mime_name(part, entry.name.c_str());
                // curl_mime_data copies the bytes by length, so binary content with zeros
                // survives.
                curl_mime_data(part, entry.value.data(), entry.value.size());
                if (entry.binary) {
                    curl_mime_filename(part, entry.fileName.c_str());
                    curl_mime_type(part, entry.mimeType.c_str());
                }
            }
            // libcurl writes the multipart content type and its boundary itself.
            curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
        } else {
            // Kept in the Transfer because the pointer passed below must outlast this function.
            t->postBody = form.UrlEncoded();
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.data());
        }
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    return t;
}

// Sorts a finished transfer into success, network error or HTTP error. The body is moved out of
// the Transfer, so this can be called only once for each.
WebRequest::Result Outcome(Transfer& t, CURLcode code) {
    WebRequest::Result r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
    r.body = std::move(t.body);
    // Tested before code, since the stop in OnBody also arrives as a write error and this message
    // can name the limit.
    if (t.overflow) {
        r.error = "response body larger than " + std::to_string(t.order.maxBody) + " bytes";
        r.networkError = true;
    } else if (code != CURLE_OK) {
        // errorText holds the more specific message but may be empty, in which case the general
        // text for the code is used.
        r.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
        r.networkError = true;
    } else if (r.responseCode >= 400 || (!t.order.follow && r.responseCode >= 300)) {
        // With redirects switched off, a 302 ends up here as well. The body stays in the result,
        // so the server's error page can still be read.
        r.error = t.statusLine.empty() ? "HTTP error " + std::to_string(r.responseCode) : t.statusLine;
        r.httpError = true;
    }
    return r;
}

// Builds the result for a request that has no usable transfer: refused, not started or aborted.
WebRequest::Result Failure(const std::string& text) {
    WebRequest::Result r;
    r.error = text;
    r.networkError = true;
    return r;
}

class Network {
public:
    static Network& Get() {
        static Network network;
        return network;
    }

    // Main thread.
    void Submit(Order order, std::shared_ptr<WebRequest> request) {
        // Keeps the request alive until its result is delivered, even if the caller drops its own
        // pointer. The id is read here because order is moved away below.
        waiting_[order.id] = std::move(request);
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(order));
            ++running_;
        }
        // Wakes the network thread from curl_multi_poll, where it could otherwise sleep for up to
        // a second.
        curl_multi_wakeup(multi_);
    }

    void Abort(std::uint64_t id) {
        {
            std::lock_guard lock(mutex_);
            // Only queues the id. The request completes later, when the network thread has posted
            // a result and Deliver hands it over.
            aborts_.push_back(id);
        }
        curl_multi_wakeup(multi_);
    }

    void Deliver() {
        std::vector<std::pair<std::uint64_t, WebRequest::Result>> batch;
        {
            std::lock_guard lock(mutex_);
            // Takes the whole batch in one swap, so Finish runs without the lock and code it sets
            // off can submit or abort without deadlock.
            batch.swap(finished_);
        }
        for (auto& [id, result] : batch) {
            auto it = waiting_.find(id);
            if (it == waiting_.end()) continue;
            std::shared_ptr<WebRequest> request = std::move(it->second);
            // Removed before Finish runs, so pending() no longer counts this request by then.
            waiting_.erase(it);
            request->Finish(std::move(result));
        }
    }

    bool Wait(double seconds) {
        std::unique_lock lock(mutex_);
        // Also ends early when nothing is running, since no result could then arrive. True means
        // that results are ready, not that they have been delivered.
        cv_.wait_for(lock, std::chrono::duration<double>(seconds),
                     [&] { return !finished_.empty() || running_ == 0; });
        return !finished_.empty();
    }

    int pending() const { return static_cast<int>(waiting_.size()); }

    ~Network() {
        // The order matters: the flag is set before the wake-up so the thread sees it, and the
        // multi handle is freed only after the join, because Run uses it to the end.
        stop_.store(true);
        curl_multi_wakeup(multi_);
        if (thread_.joinable()) thread_.join();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

private:
    Network() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        hook_ = Engine::AddHook(EnginePhase::FrameStart, [this] { Deliver(); });
        // Started last, since Run uses multi_ at once.
        thread_ = std::thread([this] { Run(); });
    }

    void Post(std::uint64_t id, WebRequest::Result result) {
        std::lock_guard lock(mutex_);
        finished_.emplace_back(id, std::move(result));
        // Balances the increment in Submit. Each order must be posted once, or Wait would stop too
        // early or keep waiting for nothing.
        --running_;
        cv_.notify_all();
    }

    // Network thread.
    void Run() {
        // Local to the network thread, so it needs no lock.
        std::map<std::uint64_t, std::unique_ptr<Transfer>> active;
        while (!stop_.load()) {
            std::vector<Order> add;
            std::vector<std::uint64_t> cancel;
            {
                std::lock_guard lock(mutex_);
                add.swap(incoming_);
                cancel.swap(aborts_);
            }
            // New orders go before cancellations, so an order aborted in the same pass is already
            // in active when its id is looked up.
            for (auto& order : add) {
                const std::uint64_t id = order.id;
                auto t = MakeTransfer(std::move(order));
                // A failed start is still posted, so the request completes with an error instead
                // of waiting forever.
                if (!t || curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
                    Post(id, Failure("could not start the request"));
                    continue;
                }
                active[id] = std::move(t);
            }
            for (std::uint64_t id : cancel) {
                auto it = active.find(id);
                // The transfer has already ended and its result is posted, so the late abort is
                // dropped.
                if (it == active.end()) continue;
                // Detached before the erase, which destroys the handle.
                curl_multi_remove_handle(multi_, it->second->easy);
                active.erase(it);
                Post(id, Failure("Request aborted"));
            }

            int still = 0;
            curl_multi_perform(multi_, &still);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                // Copied now, because msg is no longer valid once the handle is removed from
                // multi_.
                const CURLcode code = msg->data.result;
                Transfer* t = nullptr;
                curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
                if (!t) continue;
                // Copied as well, since erasing from active destroys t.
                const std::uint64_t id = t->order.id;
                WebRequest::Result result = Outcome(*t, code);
                curl_multi_remove_handle(multi_, easy);
                active.erase(id);
                Post(id, std::move(result));
            }
            // Sleeps until there is network activity, a wake-up or a second has gone by, so the
            // loop does not spin.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // On shutdown, unfinished handles are detached before active destroys them; no results are
        // posted for them.
        for (auto& [id, t] : active) curl_multi_remove_handle(multi_, t->easy);
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    EventToken hook_;

    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Order> incoming_;
    std::vector<std::uint64_t> aborts_;
    std::vector<std::pair<std::uint64_t, WebRequest::Result>> finished_;
    // Orders submitted whose result has not been posted yet; guarded by mutex_. It can reach zero
    // while waiting_ still holds requests that await delivery.
    int running_ = 0;

    std::map<std::uint64_t, std::shared_ptr<WebRequest>> waiting_;   // main thread only
};

std::uint64_t NextId() {
    // A plain counter with no lock, so it must be called from one thread only. Ids start at 1.
    static std::uint64_t next = 0;
    return ++next;
}

} // namespace

// ---- requests

WebRequest::WebRequest(std::string url, Method method, WebForm form, bool picture)
    : url_(std::move(url)), method_(method), form_(std::move(form)), picture_(picture) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(std::move(url), Method::Get, WebForm{}, false);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, WebForm form) {
    return std::make_shared<WebRequest>(std::move(url), Method::Post, std::move(form), false);
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    return std::make_shared<WebRequest>(std::move(url), Method::Get, WebForm{}, true);
}

std::shared_ptr<WebRequest> WebRequest::PostRaw(std::string url, std::string body, std::string contentType) {
    auto request = std::make_shared<WebRequest>(std::move(url), Method::Post, WebForm{}, false);
    request->raw_ = true;
    request->rawBody_ = std::move(body);
    // A content type that fails the header check does not stop creation; the request fails when it
    // is sent.
    request->SetRequestHeader("Content-Type", contentType);
    return request;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // A line break in a name or value would end the header early and let the rest pass as further
    // headers.
    const auto bad = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    if (name.empty() || name.find(':') != std::string::npos || std::any_of(name.begin(), name.end(), bad) ||
        std::any_of(value.begin(), value.end(), bad)) {
        // Remembered rather than just skipped, so Send fails the request instead of sending it
        // without the header.
        badHeader_ = true;
        return;
    }
    headers_.emplace_back(name, value);
}

WaitAwaiter WebRequest::Send() {
    // Only the first Send starts anything; a later call, or one after Abort, just returns another
    // awaiter for the same request.
    if (!sent_ && !isDone() && badHeader_) {
        Finish(Failure("invalid request header"));
    } else if (!sent_ && !isDone()) {
        sent_ = true;
        id_ = NextId();
        Order order;
        order.id = id_;
        order.url = url_;
        order.method = method_;
        order.form = form_;
        order.raw = raw_;
        order.rawBody = rawBody_;
        for (const auto& [name, value] : headers_) order.headers.push_back(name + ": " + value);
        order.follow = followRedirects_;
        order.connectMs = Millis(connectTimeout_);
        order.totalMs = Millis(timeout_);
        order.maxBody = maxBodyBytes_;
        order.localFile = localFile_;
        // shared_from_this needs the object to be owned by a shared_ptr, which the factory
        // functions see to.
        Network::Get().Submit(std::move(order), shared_from_this());
    }
    return WaitFor(shared_from_this());
}

void WebRequest::Abort() {
    if (isDone()) return;
    // The network thread knows nothing of an unsent request, so it is completed on the spot.
    if (!sent_) {
        Finish(Failure("Request aborted"));
        return;
    }
    Network::Get().Abort(id_);
}

void WebRequest::Finish(Result result) {
    // The first result wins; a later one is ignored.
    if (isDone()) return;
    responseCode_ = result.responseCode;
    body_ = std::move(result.body);
    error_ = std::move(result.error);
    networkError_ = result.networkError;
    httpError_ = result.httpError;
    // Comes last, so the result fields are filled in by the time the request counts as complete.
    Complete();
}

// Waits for results without delivering them; Deliver still has to run before a request is done.
bool WebRequest::WaitForNetwork(double seconds) { return Network::Get().Wait(seconds); }

int WebRequest::pendingCount() { return Network::Get().pending(); }

} // namespace engine
