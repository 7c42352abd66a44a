#pragma once
// A level table reply; no client requests one yet.
#include <string>
#include <vector>

#include "core/ReadReply.h"
#include "engine/Behaviour.h"

struct LevelInfo {
    int level = 0;
    int xp_required = 0;
    std::vector<std::string> rewards;
};
REPLY_RECORD(LevelInfo, level, xp_required, rewards)

struct LevelInfoReply {
    std::vector<LevelInfo> levels;
    std::string error;
};
REPLY_RECORD(LevelInfoReply, levels, error)

class LevelConfig : public engine::Behaviour {};
