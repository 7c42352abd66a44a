#pragma once
// A real HTTP server on 127.0.0.1 with a free port, started and stopped by a test. It records
// every request (path, fields in order, parts) and answers from per-path replies or handlers:
// delays, gates the test opens, error statuses, garbage bodies and dropped connections.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct LoopbackPart {
    std::string name;
    std::string fileName;        // "" for a text part
    std::string contentType;
    std::string data;
};

struct LoopbackRequest {
    std::string method;
    std::string path;            // without the query
    std::string contentType;
    // The query, the URL-encoded body or the text parts, decoded, in the order sent.
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<LoopbackPart> parts;    // every multipart part, in order
    std::string body;                   // the raw body unless multipart

    std::string Field(const std::string& name) const;   // first value, "" when absent
    bool HasField(const std::string& name) const;

    std::string target;                 // the raw request target, query included
    std::vector<std::pair<std::string, std::string>> headers;   // as received
    std::string Header(const std::string& name) const;   // first value (any case), "" when absent
    bool HasHeader(const std::string& name) const;
};

struct LoopbackReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::string gate;            // when set, the answer waits until the test opens this gate
    double delaySeconds = 0.0;   // real time before answering (cut short when the server stops)
    bool drop = false;           // headers and part of the body, then the connection closes

    static LoopbackReply Ok(std::string body, std::string contentType = "application/json");
    static LoopbackReply Status(int status, std::string body = "");
    static LoopbackReply Garbage();
    static LoopbackReply Dropped();
    LoopbackReply HeldBy(std::string gateName) const;
    LoopbackReply After(double seconds) const;

    std::string location;        // sent as the Location header when set
    static LoopbackReply Redirect(int status, std::string location);
};

class LoopbackHttpServer {
public:
    using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

    // Without keep-alive every answer closes its connection, so stopping never waits on an
    // idle client connection.
    explicit LoopbackHttpServer(bool keepAlive = false);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const;
    std::string host() const;                          // "127.0.0.1:PORT"
    std::string Url(const std::string& path) const;    // "http://127.0.0.1:PORT" + path

    // Unknown paths answer 404.
    void On(const std::string& path, Handler handler);
    void On(const std::string& path, LoopbackReply reply);

    std::vector<LoopbackRequest> Requests() const;
    std::vector<LoopbackRequest> RequestsTo(const std::string& path) const;
    int Count() const;
    int Count(const std::string& path) const;
    // Waits on the recording (not a timing check): true once path has count requests.
    bool WaitForCount(const std::string& path, int count, double timeoutSeconds = 10.0) const;
    bool WaitForCount(int count, double timeoutSeconds = 10.0) const;   // any path

    void Open(const std::string& gate);
    void Stop();

private:
    struct State;
    std::shared_ptr<State> state_;
};
