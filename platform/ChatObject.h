#pragma once
// A message object the chat client carries, known to it by its one-byte type code.
#include <cstdint>
#include <memory>

namespace platform {

class ChatObject {
public:
    virtual ~ChatObject() = default;
    virtual std::uint8_t TypeCode() const = 0;
};

using ChatObjectPtr = std::shared_ptr<ChatObject>;

} // namespace platform
