/*
 * Routes incoming calls to a view's handlers and runs its state stream through its observers. A
 * call is looked up by name, then checked against the rules for that name, and only then offered
 * to each handler, which runs if the argument kinds fit. Streams are reused between updates by
 * clearing or swapping their item buffer.
 */
#include "platform/RoomView.h"

#include "engine/Log.h"

namespace platform {

void RoomStream::StartWriting() {
    writing_ = true;
    items_.clear();
    next_ = 0;
    sender_ = 0;
    mismatched_ = false;
}

// Swaps rather than copies, so items holds the stream's former buffer until SwapItems exchanges
// them again.
void RoomStream::StartReading(RoomArray& items, std::int32_t sender) {
    writing_ = false;
    items_.swap(items);
    next_ = 0;
    sender_ = sender;
    mismatched_ = false;
}

SenderRule SenderRule::Anyone() { return SenderRule(Kind::Anyone, "anyone"); }

SenderRule SenderRule::Self(std::size_t index) {
    SenderRule rule(Kind::Self, "self(" + std::to_string(index) + ")");
    rule.index_ = index;
    return rule;
}

SenderRule SenderRule::Master() { return SenderRule(Kind::Master, "master"); }
SenderRule SenderRule::Owner() { return SenderRule(Kind::Owner, "owner"); }

SenderRule SenderRule::Custom(std::string name, Check check) {
    SenderRule rule(Kind::Custom, std::move(name));
    rule.check_ = std::move(check);
    return rule;
}

bool SenderRule::Allows(const CallInfo& info, const RoomArray& args) const {
    switch (kind_) {
    case Kind::Anyone: return true;
    case Kind::Master: return info.senderIsMaster;
    case Kind::Owner: return info.senderIsOwner;
    // A custom rule with an empty check refuses the call.
    case Kind::Custom: return check_ && check_(info, args);
    case Kind::Self:
        if (index_ >= args.size()) return false;
        // Actor 0 stands for a player who has left, so it never counts as the sender, even if
        // info.sender is 0 too.
        if (const auto* ref = args[index_].Get<ActorRef>()) return ref->actor != 0 && ref->actor == info.sender;
        if (const auto* actor = args[index_].Get<std::int32_t>()) return *actor != 0 && *actor == info.sender;
        return false;
    }
    return false;
}

// Handlers under one name are kept, and later run, in the order they were added.
void RoomView::On(const std::string& method, std::vector<std::size_t> kinds, Handler handler) {
    handlers_.emplace(method, Entry{std::move(kinds), std::move(handler)});
}

void RoomView::Require(const std::string& method, SenderRule rule) { rules_[method].push_back(std::move(rule)); }

void RoomView::SetRules(const std::string& method, std::vector<SenderRule> rules) {
    // An empty list removes the entry, so HasRules turns false and the call is open to anyone.
    if (rules.empty())
        rules_.erase(method);
    else
        rules_[method] = std::move(rules);
}

bool RoomView::Permits(const CallInfo& info, const RoomArray& args) const {
    auto it = rules_.find(info.method);
    if (it == rules_.end()) return true;
    // Stops at the first rule that fails, so one refusal logs one line and later custom checks do
    // not run.
    for (const auto& rule : it->second) {
        if (rule.Allows(info, args)) continue;
        engine::Logger::LogError("room call " + info.method + " on view " + std::to_string(viewId) + " from actor " +
                                 std::to_string(info.sender) + " refused: rule " + rule.Name());
        return false;
    }
    return true;
}

// Returns how many handlers ran; 0 can mean no handler, a refusal, or arguments that fit none.
int RoomView::Dispatch(const CallInfo& info, const RoomArray& args) const {
    auto [first, last] = handlers_.equal_range(info.method);
    if (first == last) {
        engine::Logger::LogWarning("room call " + info.method + " has no handler on view " + std::to_string(viewId));
        return 0;
    }
    if (!Permits(info, args)) return 0;
    int ran = 0;
    for (auto it = first; it != last; ++it) {
        // Kinds are checked per handler, so one may be skipped while another of the same name
        // runs. Null passes any kind, so handlers must expect it.
        if (!ArgumentsMatch(args, it->second.kinds)) {
            engine::Logger::LogError("room call " + info.method + " from " + std::to_string(info.sender) +
                                     " dropped: its arguments do not match the handler's kinds");
            continue;
        }
        it->second.handler(info, args);
        ++ran;
    }
    return ran;
}

void RoomView::Serialize(RoomStream& stream) const {
    // Observers share one stream in the order they were added, so the reading side must add its
    // own in the same order.
    for (const auto& o : observers_) o(stream);
}

} // namespace platform
