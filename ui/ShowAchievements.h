#pragma once
// Opens the games platform's achievements screen, or asks a signed-out player to sign in.
#include "engine/Behaviour.h"

class ShowAchievements : public engine::Behaviour {
public:
    ShowAchievements();
    ShowAchievements(const ShowAchievements&) = default;
    void OnClick();
};
