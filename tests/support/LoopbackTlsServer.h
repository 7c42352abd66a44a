#pragma once
// A real HTTPS server on 127.0.0.1 with a free port and a self-signed certificate for
// 127.0.0.1 made in memory at start and trusted by nothing. It answers every POST and GET
// with one reply and counts the requests that got through the handshake.
#include <memory>
#include <string>

class LoopbackTlsServer {
public:
    LoopbackTlsServer();
    ~LoopbackTlsServer();
    LoopbackTlsServer(const LoopbackTlsServer&) = delete;
    LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

    int port() const;
    std::string Url(const std::string& path) const;   // "https://127.0.0.1:PORT" + path
    const std::string& certificatePem() const;        // for a client that chooses to trust it
    int Count() const;                                // requests served
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};
