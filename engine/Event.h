#pragma once
// Multicast event. Subscribing returns a token; dropping the token unsubscribes, so a
// destroyed listener is never called. Raising while handlers subscribe or leave is safe.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class EventToken {
public:
    EventToken() = default;
    explicit EventToken(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}
    void Reset() { handle_.reset(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }
private:
    std::shared_ptr<void> handle_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] EventToken Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        Compact();
        slots_.push_back(slot);
        std::weak_ptr<Slot> weak = slot;
        return EventToken(std::shared_ptr<void>(nullptr, [weak](void*) {
            if (auto s = weak.lock()) s->alive = false;
        }));
    }

    void Raise(Args... args) {
        // Handlers added while raising wait for the next raise; removed ones are skipped.
        const std::size_t count = slots_.size();
        ++raising_;
        for (std::size_t i = 0; i < count && i < slots_.size(); ++i) {
            std::shared_ptr<Slot> slot = slots_[i];
            if (slot->alive) slot->handler(args...);
        }
        --raising_;
        Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (auto& s : slots_) n += s->alive ? 1 : 0;
        return n;
    }

    void Clear() {
        for (auto& s : slots_) s->alive = false;
        Compact();
    }

private:
    struct Slot {
        Handler handler;
        bool alive = true;
    };

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    int raising_ = 0;
};

} // namespace engine
