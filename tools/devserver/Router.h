#pragma once
// Endpoint handlers by exact path. Handlers run one at a time on the server's thread, so
// they may share state without locks.
#include <functional>
#include <map>
#include <string>

#include "tools/devserver/FormDecoder.h"

namespace devserver {

struct DevRequest {
    std::string method;        // "GET", "POST" ...
    std::string path;          // without the query
    std::string query;
    std::string contentType;
    std::string body;
    Form form;                 // the URL-encoded body of a post, else the query
    std::string host;          // the address and port the request came in on (else its Host header)
};

struct DevResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";

    static DevResponse Json(std::string body);
    static DevResponse Text(std::string body);
    static DevResponse Status(int status, std::string body = "");
};

using Handler = std::function<DevResponse(const DevRequest&)>;

class Router {
public:
    // A later handler for the same path replaces the earlier one.
    void Add(const std::string& path, Handler handler);
    bool Has(const std::string& path) const;
    // Paths that start with prefix and have no exact handler (the longest prefix wins).
    void AddPrefix(const std::string& prefix, Handler handler);
    // A path whose bodies may be larger (or must be smaller) than the server's limit.
    void LimitBody(const std::string& path, std::size_t bytes);
    std::size_t BodyLimit(const std::string& path, std::size_t otherwise) const;
    // 404 for an unknown path; 500 when a handler throws.
    DevResponse Handle(const DevRequest& request) const;

private:
    std::map<std::string, Handler> handlers_;
    std::map<std::string, Handler> prefixes_;
    std::map<std::string, std::size_t> bodyLimits_;
};

} // namespace devserver
