#pragma once
// Values carried by the room service: call arguments, stream items and message fields. A
// value keeps the kind it was written with; readers that expect another kind get nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/PropertyTable.h"

namespace platform {

struct RoomVector {
    float x = 0, y = 0, z = 0;
    bool operator==(const RoomVector&) const = default;
};
struct RoomRotation {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const RoomRotation&) const = default;
};
// A room player by actor number; arrives with actor 0 when that player has left.
struct ActorRef {
    std::int32_t actor = 0;
    bool operator==(const ActorRef&) const = default;
};

struct RoomValue;
using RoomArray = std::vector<RoomValue>;

// The kind order is the wire's tag order: append only.
using RoomVariant = std::variant<std::monostate, std::string, std::int32_t, std::uint8_t, bool, double, float,
                                 std::int64_t, std::vector<std::uint8_t>, std::int16_t, RoomVector, RoomRotation,
                                 ActorRef, RoomArray, PropertyTable>;

struct RoomValue {
    RoomVariant v;

    RoomValue() = default;
    template <class T>
    RoomValue(T value) : v(std::move(value)) {}
    RoomValue(const char* text) : v(std::string(text)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    const T* Get() const { return std::get_if<T>(&v); }
    bool operator==(const RoomValue& other) const { return v == other.v; }
};

// The kind's name for logs ("int32", "text" ...).
const char* KindName(const RoomValue& value);
const char* KindName(std::size_t kindIndex);

// Property values are a subset of room values; a room value of another kind gives none.
RoomValue FromProperty(const PropertyValue& value);
std::optional<PropertyValue> ToProperty(const RoomValue& value);

// Kinds a call handler expects, by kind index (RoomVariant's order); empty accepts anything.
template <class T>
constexpr std::size_t KindOf() {
    return RoomVariant(T{}).index();
}
// True when every argument has the expected kind (a null matches every kind but arrays'
// items are not checked).
bool ArgumentsMatch(const RoomArray& args, const std::vector<std::size_t>& kinds);

} // namespace platform
