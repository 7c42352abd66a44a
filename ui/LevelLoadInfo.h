#pragma once
// One level requested through the single-player loader.
#include <string>

struct LevelLoadInfo {
    std::string name;
    bool sync = false;
};
