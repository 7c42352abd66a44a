/*
 * Names the kinds of room values, converts between room and property values, and checks call
 * arguments against the kinds a handler expects. All of it rests on the variant's index, so the
 * order of kinds matters throughout.
 */
#include "platform/RoomValue.h"

namespace platform {

const char* KindName(std::size_t index) {
    // Must follow RoomVariant's order; an index past the end gives "unknown".
    static const char* const names[] = {"null",   "text",     "int32",  "byte",   "bool",
                                        "double", "float",    "int64",  "bytes",  "int16",
                                        "vector", "rotation", "player", "array",  "table"};
    return index < std::size(names) ? names[index] : "unknown";
}

const char* KindName(const RoomValue& value) { return KindName(value.v.index()); }

RoomValue FromProperty(const PropertyValue& value) {
    return std::visit([](const auto& x) { return RoomValue(x); }, value);
}

std::optional<PropertyValue> ToProperty(const RoomValue& value) {
    return std::visit(
        [](const auto& x) -> std::optional<PropertyValue> {
            using T = std::decay_t<decltype(x)>;
            // Being constructible is not enough: the kinds listed here are refused even if a
            // conversion could build a PropertyValue from them.
            if constexpr (std::is_constructible_v<PropertyValue, T> &&
                          !std::is_same_v<T, RoomArray> && !std::is_same_v<T, PropertyTable> &&
                          !std::is_same_v<T, std::int16_t> && !std::is_same_v<T, RoomVector> &&
                          !std::is_same_v<T, RoomRotation> && !std::is_same_v<T, ActorRef>)
                return PropertyValue(x);
            else
                return std::nullopt;
        },
        value.v);
}

// With kinds {2, 1}, (null, "a") and (5, "a") match, while ("a", 5) and (5) do not.
bool ArgumentsMatch(const RoomArray& args, const std::vector<std::size_t>& kinds) {
    if (kinds.empty()) return true;
    if (args.size() != kinds.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].IsNull()) continue;
        if (args[i].v.index() != kinds[i]) return false;
    }
    return true;
}

} // namespace platform
