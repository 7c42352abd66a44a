/*
 * Splits URLs with libcurl's URL parser and recognises loopback hosts from their text alone,
 * without resolving names. ParseUrl reads the parts from one handle that is released on each
 * return path. A part that cannot be read comes back empty, which is how a lacking scheme or host
 * is noticed.
 */
#include "engine/UrlParts.h"

#include <curl/curl.h>

#include <cctype>

namespace engine {
namespace {

struct UrlHandle {
    CURLU* url = curl_url();
    ~UrlHandle() {
        if (url) curl_url_cleanup(url);
    }
};

std::string Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    // curl allocated the text, so it is released with curl_free once copied.
    curl_free(text);
    return out;
}

bool IsOctet(const std::string& text) {
    // At most three digits also keeps std::stoi from overflowing; leading zeros pass, so "007"
    // counts as 7.
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return std::stoi(text) <= 255;
}

} // namespace

std::optional<UrlParts> ParseUrl(const std::string& url) {
    UrlHandle handle;
    if (!handle.url || curl_url_set(handle.url, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
    UrlParts parts;
    parts.scheme = Part(handle.url, CURLUPART_SCHEME);
    parts.user = Part(handle.url, CURLUPART_USER);
    parts.host = Part(handle.url, CURLUPART_HOST);
    parts.port = Part(handle.url, CURLUPART_PORT);
    parts.path = Part(handle.url, CURLUPART_PATH);
    if (parts.scheme.empty() || parts.host.empty()) return std::nullopt;
    for (char& c : parts.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return parts;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    std::string octets[4];
    int count = 0;
    std::size_t start = 0;
    while (count < 4) {
        const std::size_t dot = host.find('.', start);
        octets[count++] = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (dot == std::string::npos) break;
        start = dot + 1;
        if (count == 4) return false;   // a fifth part
    }
    // Short forms end here: "127.1" has only two parts and is not taken as loopback.
    if (count != 4) return false;
    for (const std::string& octet : octets)
        if (!IsOctet(octet)) return false;
    return octets[0] == "127";
}

} // namespace engine
