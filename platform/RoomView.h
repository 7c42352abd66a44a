#pragma once
// A networked object's channel: id, owner, interest group, call handlers by name and the
// observers that write and read its state stream.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/RoomValue.h"

namespace platform {

enum class ViewOwnership { Fixed, Takeover };

// Ordered typed items of one stream update. Writing appends; reading takes them in order,
// and an item that is missing or of another kind reads as none; Mismatched() tells the
// second from the first.
class RoomStream {
public:
    explicit RoomStream(bool writing) : writing_(writing) {}
    RoomStream(RoomArray items, std::int32_t sender) : writing_(false), items_(std::move(items)), sender_(sender) {}

    bool IsWriting() const { return writing_; }
    bool IsReading() const { return !writing_; }
    std::int32_t Sender() const { return sender_; }
    void SendNext(RoomValue value) { items_.push_back(std::move(value)); }
    template <class T>
    std::optional<T> ReceiveNext() {
        if (next_ >= items_.size()) return std::nullopt;
        const RoomValue& v = items_[next_++];
        if (const T* t = v.Get<T>()) return *t;
        mismatched_ = true;
        return std::nullopt;
    }
    // An item read so far was present but of another kind.
    bool Mismatched() const { return mismatched_; }
    const RoomArray& Items() const { return items_; }
    RoomArray TakeItems() { return std::move(items_); }

private:
    bool writing_;
    RoomArray items_;
    std::size_t next_ = 0;
    std::int32_t sender_ = 0;
    bool mismatched_ = false;
};

struct CallInfo {
    std::int32_t sender = 0;      // stamped by the service from the connection
    std::int32_t view = 0;
    std::string method;
};

class RoomView {
public:
    using Handler = std::function<void(const CallInfo&, const RoomArray&)>;
    using Observer = std::function<void(RoomStream&)>;

    std::int32_t viewId = 0;
    std::int32_t ownerActor = 0;          // 0: none (the master streams it)
    std::uint8_t group = 0;
    ViewOwnership ownership = ViewOwnership::Fixed;
    bool keepWhenOwnerLeaves = false;

    // Every handler of a name runs; kinds empty accepts any arguments.
    void On(const std::string& method, std::vector<std::size_t> kinds, Handler handler);
    void Observe(Observer observer) { observers_.push_back(std::move(observer)); }
    void ClearObservers() { observers_.clear(); }

    // Runs the handlers of a call; arguments of other kinds are logged and dropped.
    int Dispatch(const CallInfo& info, const RoomArray& args) const;
    bool HasObservers() const { return !observers_.empty(); }
    void Serialize(RoomStream& stream) const;

private:
    struct Entry {
        std::vector<std::size_t> kinds;
        Handler handler;
    };
    std::multimap<std::string, Entry> handlers_;
    std::vector<Observer> observers_;
};

} // namespace platform
