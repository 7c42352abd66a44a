// A local-network room datagram: any bytes either fail to read or give a room whose text
// reads back as the same room and writes the same text again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "multiplayer/LanRoom.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto room = LanRoomText::Read(text);
    if (!room) return 0;
    const std::string once = LanRoomText::Write(*room);
    const auto back = LanRoomText::Read(once);
    if (!back || !back->SameFields(*room)) std::abort();
    if (LanRoomText::Write(*back) != once) std::abort();
    return 0;
}
