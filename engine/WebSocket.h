#pragma once
// A "ws://" client socket. Connecting, sending, pinging and closing never wait: the work runs
// on one network thread shared by every socket, and the callbacks run there too. Once the
// owner drops the socket (or calls Detach) no callback runs again.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class WebSocketState { Connecting, Open, Closing, Closed };
enum class WebSocketMessageKind { Text, Binary };

struct WebSocketSettings {
    std::chrono::milliseconds connectTimeout{10000};   // connection and opening handshake
    std::chrono::milliseconds closeTimeout{5000};      // then the connection is torn down
    std::size_t maxMessageBytes = 16 * 1024 * 1024;    // a larger message fails the connection
};

struct WebSocketCallbacks {
    std::function<void(WebSocketMessageKind, const std::string&)> onMessage;
    std::function<void()> onOpen;
    std::function<void()> onPong;
    std::function<void()> onClose;                        // always the last callback
    std::function<void(const std::string&)> onError;     // followed by onClose
};

class WebSocket {
public:
    WebSocket(std::string url, WebSocketCallbacks callbacks, WebSocketSettings settings = {});
    // Detaches and starts closing; never waits.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    const std::string& url() const { return url_; }
    WebSocketState state() const;

    void Connect();
    // Queued in order; dropped unless the socket is open.
    void SendText(std::string text);
    void Ping();
    // Starts the closing handshake; after the close timeout the connection is torn down.
    void Close();
    // Waits at most the close timeout (plus a little) until the socket reports closed.
    bool WaitClosed();
    // No callback runs after this returns (one running now is waited for).
    void Detach();

    struct Session;

private:
    std::string url_;
    WebSocketSettings settings_;
    std::shared_ptr<Session> session_;
};

} // namespace engine
