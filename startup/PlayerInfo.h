#pragma once
// Per-player information cache; fetching is not offered yet.
#include <functional>
#include <map>
#include <string>

#include "engine/Behaviour.h"

class PlayerInfo : public engine::Behaviour {
public:
    std::map<std::string, PlayerInfo*> cached;

    // Does nothing and answers false.
    static bool Get(const std::string& id, std::function<void(PlayerInfo*)> onDone);
    void onDone(PlayerInfo* info);
};
