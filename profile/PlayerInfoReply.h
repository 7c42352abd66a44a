/*
 * Plain values that start empty or zero; a new field goes into both the struct and the
 * REPLY_RECORD list below it.
 */
#pragma once
// The player-information record of "get_player_info.jsp".
#include <string>

#include "core/ReadReply.h"

struct PlayerInfoReply {
    std::string name;
    std::string avatar_url;
    std::string country_code;
    std::string replay_thumbnail;
    int replay_hash = 0;
    int replay_like = 0;
    std::string error;
};
REPLY_RECORD(PlayerInfoReply, name, avatar_url, country_code, replay_thumbnail, replay_hash, replay_like, error)
