#pragma once
// An absolute URL split as the HTTP client reads it.
#include <optional>
#include <string>

namespace engine {

struct UrlParts {
    std::string scheme;   // lower case
    std::string user;     // "" without a user part
    std::string host;     // an IPv6 literal keeps its brackets
    std::string port;     // "" when none is given
    std::string path;
};

// None when the text is not an absolute URL with a scheme and a host.
std::optional<UrlParts> ParseUrl(const std::string& url);

// 127.0.0.0/8 as a dotted quad, "localhost" or "[::1]".
bool IsLoopbackHost(const std::string& host);

} // namespace engine
