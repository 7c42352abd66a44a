#pragma once
// Reply of "get_player_info.jsp": another player's public information.
#include <string>

#include "core/ReadReply.h"

struct PlayerInfoReply {
    std::string error;
    std::string avatar_url;
};
REPLY_RECORD(PlayerInfoReply, error, avatar_url)
