#include "platform/RoomView.h"

#include "engine/Log.h"

namespace platform {

void RoomView::On(const std::string& method, std::vector<std::size_t> kinds, Handler handler) {
    handlers_.emplace(method, Entry{std::move(kinds), std::move(handler)});
}

int RoomView::Dispatch(const CallInfo& info, const RoomArray& args) const {
    auto [first, last] = handlers_.equal_range(info.method);
    if (first == last) {
        engine::Logger::LogWarning("room call " + info.method + " has no handler on view " + std::to_string(viewId));
        return 0;
    }
    int ran = 0;
    for (auto it = first; it != last; ++it) {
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
    for (const auto& o : observers_) o(stream);
}

} // namespace platform
