// The web room list reply: any bytes give either a refusal with no rooms, or at most the
// limit of rooms with bounded names, whose reads never fail.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "multiplayer/WebRoomsParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WebRoomsParse parse;
    parse.Run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parse.error.empty()) {
        if (!parse.rooms.empty() || parse.error.rfind("failed ", 0) != 0) std::abort();
        return 0;
    }
    if (parse.rooms.size() > WebRoomsParse::kMaxRooms || parse.notes.size() > 3) std::abort();
    for (const auto& room : parse.rooms) {
        if (!room || room->GameId.size() > WebRoomsParse::kMaxNameBytes ||
            room->Region.size() > WebRoomsParse::kMaxNameBytes)
            std::abort();
        const std::int32_t players = room->PlayersCount();
        const std::int32_t seats = room->MaxPlayersCount();
        const std::int32_t team = room->MaxTeamCount();
        (void)players;
        (void)seats;
        (void)team;
        (void)room->GetPassword();
        (void)room->IsRanked(room->RedTeamName());
        (void)room->IsChallenge(room->BlueTeamName());
        (void)room->WithAI();
    }
    return 0;
}
