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

// How a view's ownership may pass, as the owner's streams declare it to the service (the
// values are the wire's): fixed never; take-over to whoever takes it; request only when the
// current owner grants it.
enum class ViewOwnership : std::uint8_t { Fixed = 0, Takeover = 1, Request = 2 };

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

    // Reuse without allocating: a writer starts over on its kept buffer; a reader swaps a
    // message's items in and, once read, swaps them back so the message keeps its storage.
    void StartWriting();
    void StartReading(RoomArray& items, std::int32_t sender);
    void SwapItems(RoomArray& other) { items_.swap(other); }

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
    // Stamped by the service as it took the call: whether it held the sender as the room's
    // master, and as the owner of the view. A receiver's own view may lag behind both.
    bool senderIsMaster = false;
    bool senderIsOwner = false;
};

// Who may make a call; checked before any handler of the call runs.
class SenderRule {
public:
    using Check = std::function<bool(const CallInfo&, const RoomArray&)>;

    static SenderRule Anyone();
    // The player argument at that index (a player or an actor number) is the sender.
    static SenderRule Self(std::size_t index);
    static SenderRule Master();
    static SenderRule Owner();
    // A rule of the call's own, for checks that need the call's data.
    static SenderRule Custom(std::string name, Check check);

    bool Allows(const CallInfo& info, const RoomArray& args) const;
    const std::string& Name() const { return name_; }

private:
    enum class Kind { Anyone, Self, Master, Owner, Custom };
    SenderRule(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    Kind kind_;
    std::string name_;
    std::size_t index_ = 0;
    Check check_;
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
    // Adds a rule the sender of that call must meet (every rule of a name must hold); a name
    // without rules is open to anyone. A refused call runs no handler and is logged.
    void Require(const std::string& method, SenderRule rule);
    // Replaces the rules of that call.
    void SetRules(const std::string& method, std::vector<SenderRule> rules);
    bool HasRules(const std::string& method) const { return rules_.count(method) > 0; }
    // True when every rule of the call holds (logged when one does not).
    bool Permits(const CallInfo& info, const RoomArray& args) const;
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
    std::map<std::string, std::vector<SenderRule>> rules_;
    std::vector<Observer> observers_;
};

} // namespace platform
