#pragma once
// The parse of the game server's web room list: a JSON array of room records. Outside input:
// the size, the record count and the text lengths are bounded, and a record that does not fit
// is left out with a note rather than failing the list.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/WebRoomInfo.h"

struct WebRoomsParse {
    static constexpr std::size_t kMaxReplyBytes = 4u << 20;
    static constexpr std::size_t kMaxRooms = 1000;
    static constexpr std::size_t kMaxNameBytes = 256;   // GameId, Region

    std::vector<std::shared_ptr<WebRoomInfo>> rooms;
    std::string error;                   // set when the reply as a whole is refused
    std::vector<std::string> notes;      // what was left out, at most one line of each kind

    // Parses text into rooms, or sets error (the rooms then stay empty).
    void Run(std::string_view text);
};
