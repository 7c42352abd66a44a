/*
 * Turns name and value pairs into a form body, sends it as one POST to a loopback port, and cuts
 * the raw answer into status, body and content type. HttpPost asks the server to close the
 * connection, so it reads up to the close and parses the collected text afterwards. A result is
 * returned just when the body is as long as the reply's own Content-Length says. Calls share no
 * state, so several threads can post at once.
 */
#pragma once
// A blocking HTTP/1.1 form post to the stand-in on 127.0.0.1, for tests that drive the real
// program from several threads: one connection per post, a 10 s limit on every read.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct HttpReply {
    int status = 0;
    std::string body;
    std::string contentType;   // the reply's Content-Type header, "" without one
};

// Percent-encodes byte by byte: the pair "a b" and "1&2" becomes a%20b=1%262. A space turns into
// %20, not a plus sign, and no fields give an empty string.
inline std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out += '&';
        for (const std::string* part : {&key, &value}) {
            // The unsigned type matters: isalnum is undefined for negative values, which bytes
            // above 127 would be as plain char.
            for (unsigned char c : *part) {
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                    out += static_cast<char>(c);
                } else {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, "%%%02X", c);
                    out += hex;
                }
            }
            // Comparing addresses, not text, puts the '=' after the key even when key and value
            // are equal.
            if (part == &key) out += '=';
        }
    }
    return out;
}

// None when the server cannot be reached or the reply does not come whole.
inline std::optional<HttpReply> HttpPost(int port, const std::string& path, const std::string& formBody,
                                         const std::string& contentType = "application/x-www-form-urlencoded") {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::optional<HttpReply> reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                    "Content-Type: " + contentType + "\r\nConnection: close\r\n"
                                    "Content-Length: " + std::to_string(formBody.size()) + "\r\n\r\n" + formBody;
        std::size_t sent = 0;
        while (sent < request.size()) {
            const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        std::string text;
        char buffer[16384];
        // Reads nothing unless the whole request went out; the text then stays empty and the
        // checks below yield no reply.
        for (ssize_t n; sent == request.size() && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        const std::size_t head = text.find("\r\n\r\n");
        const std::size_t length = text.find("Content-Length: ");
        if (text.rfind("HTTP/1.1 ", 0) == 0 && head != std::string::npos && length != std::string::npos && length < head) {
            const std::size_t size = std::stoul(text.substr(length + 16));
            // With the blank line at offset 100 and 120 bytes in total, 120 - 100 - 4 leaves 16
            // body bytes, and Content-Length must say 16.
            if (text.size() - head - 4 == size) {
                reply = HttpReply{std::stoi(text.substr(9, 3)), text.substr(head + 4), ""};
                const std::size_t type = text.find("Content-Type: ");
                if (type != std::string::npos && type < head)
                    reply->contentType = text.substr(type + 14, text.find("\r\n", type) - type - 14);
            }
        }
    }
    ::close(fd);
    return reply;
}
