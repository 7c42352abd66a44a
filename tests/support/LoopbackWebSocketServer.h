#pragma once
// A real WebSocket server on 127.0.0.1 with a free port, for tests. It records every message
// and ping it receives in order, sends text, binary or raw bytes to the connected clients, and
// misbehaves on request: never answer the handshake, stop reading (no pong, no close answer),
// cut a frame, drop or close the connection.
#include <memory>
#include <string>
#include <vector>

struct LoopbackWsRecord {
    enum class Kind { Text, Binary, Ping };
    Kind kind = Kind::Text;
    std::string text;
    std::string path;   // the handshake's target of the connection
};

class LoopbackWebSocketServer {
public:
    enum class Mode { Normal, NoHandshake, NoReading };

    LoopbackWebSocketServer();
    ~LoopbackWebSocketServer();
    LoopbackWebSocketServer(const LoopbackWebSocketServer&) = delete;
    LoopbackWebSocketServer& operator=(const LoopbackWebSocketServer&) = delete;

    int port() const;
    std::string Url(const std::string& path) const;   // "ws://127.0.0.1:PORT" + path
    // A port on 127.0.0.1 where nothing listens: connections are refused.
    static int RefusingPort();

    // For the connections accepted from now on.
    void SetMode(Mode mode);

    std::vector<LoopbackWsRecord> Records() const;
    std::vector<std::string> Texts() const;   // the text messages, in order
    int Count() const;
    int PingCount() const;
    int Connections() const;   // handshakes answered
    int Closed() const;        // connections ended
    bool WaitForCount(int count, double timeoutSeconds = 10.0) const;        // messages and pings
    bool WaitForTexts(int count, double timeoutSeconds = 10.0) const;
    bool WaitForPings(int count, double timeoutSeconds = 10.0) const;
    bool WaitForConnections(int count, double timeoutSeconds = 10.0) const;
    bool WaitForClosed(int count, double timeoutSeconds = 10.0) const;
    void ClearRecords();

    // To every open connection, in order.
    void SendText(const std::string& text);
    void SendBinary(const std::string& bytes);
    void SendRaw(const std::string& bytes);
    // The header and part of a text frame, then the connection is cut.
    void CutFrame();
    void Drop();    // closes the TCP connection without a closing handshake
    void Close();   // closing handshake
    void Stop();

private:
    struct State;
    std::shared_ptr<State> state_;
};
