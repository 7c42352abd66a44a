#pragma once
// A row's join-or-watch button for a player in a running online game; the screens that follow
// online rooms show and bind it.
#include <string>

#include "engine/Behaviour.h"

class JoinWatchButton : public engine::Behaviour {
public:
    std::string roomName;
};
