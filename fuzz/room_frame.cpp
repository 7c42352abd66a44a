// The room service's frame reader, as both sides run it: any bytes either fail or cut into
// messages, and every message read writes back to bytes that read as the same message
// (compared as bytes, so NaN payloads count as equal). Messages are read into one kept
// message, as the room client does, and must match a fresh message read from the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/RoomWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::RoomFrameReader reader;
    // Fed in two pieces, as a socket may deliver them.
    const std::size_t cut = size ? data[0] % (size + 1) : 0;
    reader.Feed(data, cut);
    reader.Feed(data + cut, size - cut);
    platform::RoomFrameReader fresh;
    fresh.Feed(data, size);
    platform::RoomMessage m;
    while (reader.Next(m) == platform::RoomFrameReader::Result::Message) {
        const auto once = platform::EncodeRoomFrame(m);
        platform::RoomMessage first;
        if (fresh.Next(first) != platform::RoomFrameReader::Result::Message) std::abort();
        if (platform::EncodeRoomFrame(first) != once) std::abort();
        platform::RoomFrameReader again;
        again.Feed(once.data(), once.size());
        platform::RoomMessage back;
        if (again.Next(back) != platform::RoomFrameReader::Result::Message) std::abort();
        if (platform::EncodeRoomFrame(back) != once) std::abort();
    }
    return 0;
}
