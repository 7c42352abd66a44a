#pragma once
// ICMP ping of a host, answered by a platform provider (raw sockets need privileges; tests
// inject one). Without a provider a ping never answers.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Ping {
public:
    // What a provider fills in when the answer arrives (on the main thread).
    struct Reply {
        bool isDone = false;
        int time = -1;   // round trip in ms
    };
    using Provider = std::function<std::shared_ptr<Reply>(const std::string& address)>;

    explicit Ping(const std::string& address);

    const std::string& ip() const { return address_; }
    bool isDone() const { return reply_ && reply_->isDone; }
    int time() const { return isDone() ? reply_->time : -1; }
    // Drops the pending ping.
    void DestroyPing() { reply_.reset(); }

    // An empty provider restores "never answers".
    static void SetProvider(Provider provider);

private:
    std::string address_;
    std::shared_ptr<Reply> reply_;
};

} // namespace engine
