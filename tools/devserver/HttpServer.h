#pragma once
// The stand-in's HTTP/1.1 server (Beast over Asio) on 127.0.0.1: keep-alive connections, a
// limit on header and body size, a timeout on every read and write, one log line per request.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace devserver {

class Router;

struct HttpLimits {
    std::size_t headerBytes = 16 * 1024;
    std::size_t bodyBytes = 1024 * 1024;          // larger bodies get 413
    std::chrono::milliseconds timeout{10000};     // per read or write of a connection
};

class HttpServer {
public:
    HttpServer(const Router& router, HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) and serves on a thread of its own.
    bool Start(int port, std::string& error);
    int port() const;
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace devserver
