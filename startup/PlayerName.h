#pragma once
// The player-name fetch ("get_player_info.jsp"): stores the server's name under "playerName",
// else the games platform's user name while signed in, else keeps the old one.
#include <string>

#include "engine/Routine.h"

namespace player_name {

engine::Routine Fetch(std::string playerId);

// What a reply does: the name to store ("" keeps the old one) and the error to log.
struct Outcome {
    std::string name;
    std::string error;
};
Outcome Decide(const std::string& transportError, const std::string& replyText);

} // namespace player_name
