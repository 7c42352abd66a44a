/*
 * Plain data: texts start empty and numbers at 0, and REPLY_RECORD lists the same seven members by
 * name.
 */
#pragma once
// Reply of "get_player_info.jsp": a player's public information.
#include <string>

#include "core/ReadReply.h"

struct PlayerInfoReply {
    std::string error;
    std::string avatar_url;
    std::string name;
    std::string country_code;
    std::string replay_thumbnail;
    int replay_hash = 0;
    int replay_like = 0;
};
REPLY_RECORD(PlayerInfoReply, error, avatar_url, name, country_code, replay_thumbnail, replay_hash, replay_like)
