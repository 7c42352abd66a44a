/*
 * Maps a request path to a handler and turns the outcome into a response. Handlers and body limits
 * are registered in separate maps, so a path can have a limit without a handler. Handle tries the
 * exact path first, then the prefixes, and answers failures itself.
 */
#include "tools/devserver/Router.h"

#include <exception>

#include "tools/devserver/DevLog.h"

namespace devserver {

DevResponse DevResponse::Json(std::string body) {
    DevResponse r;
    r.body = std::move(body);
    return r;
}

DevResponse DevResponse::Text(std::string body) {
    DevResponse r;
    r.body = std::move(body);
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

DevResponse DevResponse::Status(int status, std::string body) {
    DevResponse r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

void Router::Add(const std::string& path, Handler handler) { handlers_[path] = std::move(handler); }

void Router::AddPrefix(const std::string& prefix, Handler handler) { prefixes_[prefix] = std::move(handler); }

bool Router::Has(const std::string& path) const { return handlers_.count(path) > 0; }

void Router::LimitBody(const std::string& path, std::size_t bytes) { bodyLimits_[path] = bytes; }

std::size_t Router::BodyLimit(const std::string& path, std::size_t otherwise) const {
    auto it = bodyLimits_.find(path);
    return it == bodyLimits_.end() ? otherwise : it->second;
}

DevResponse Router::Handle(const DevRequest& request) const {
    const Handler* handler = nullptr;
    if (auto it = handlers_.find(request.path); it != handlers_.end()) handler = &it->second;
    // Reverse key order reaches the longest match first, because a string sorts after its own
    // prefixes: for "/a/b/c", "/a/b/" is tried before "/a/". The !handler test skips the search
    // after an exact match.
    for (auto it = prefixes_.rbegin(); !handler && it != prefixes_.rend(); ++it)
        if (request.path.compare(0, it->first.size(), it->first) == 0) handler = &it->second;
    if (!handler) return DevResponse::Status(404, "not found");
    try {
        return (*handler)(request);
    } catch (const std::exception& e) {
        // The exception text goes to the log only; the client gets a fixed message.
        Log("handler of " + request.path + " failed: " + e.what());
        return DevResponse::Status(500, "internal error");
    }
}

} // namespace devserver
