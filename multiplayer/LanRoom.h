#pragma once
// One room as announced on the local network, and its datagram text: a JSON object with
// the fields below as keys, in this order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DateTime.h"

struct LanRoom {
    engine::DateTime LastUpdate;          // when it was heard; the sender leaves it unset
    std::string Name;
    bool SessionIsBlocked = false;
    bool GameIsPlaying = false;
    std::int32_t PlayersCount = 0;
    std::int32_t MaxPlayers = 0;
    double Version = 0;
    std::optional<std::string> RoomType;  // none when the room has no "RoomType"

    // Everything but LastUpdate, which every receiver overwrites.
    bool SameFields(const LanRoom& other) const;
};

namespace LanRoomText {

// Receivers read at most this many bytes of a datagram.
inline constexpr std::size_t kDatagramLimit = 4048;
// Longest room name taken from the network, in bytes.
inline constexpr std::size_t kNameLimit = 64;

// The datagram text; "LastUpdate" is always "0001-01-01T00:00:00" and Version keeps a fraction.
std::string Write(const LanRoom& room);
// None (with the reason in `why`) for text that is not a JSON object, a key of the wrong
// kind, a count outside 32 bits, text over the limit, or a Name that is empty, too long or
// holds control characters. Missing keys keep their defaults, unknown keys are ignored, and
// any "LastUpdate" is accepted and left at its default.
std::optional<LanRoom> Read(std::string_view text, std::string* why = nullptr);
// Empty, over the limit, not UTF-8 or holding a control character.
bool NameAcceptable(std::string_view name);

} // namespace LanRoomText
