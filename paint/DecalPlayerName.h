#pragma once
// Fills the label decal on the same object with the player's name on the local player's
// car, "Player" on every other car.
#include "engine/Behaviour.h"

class DecalPlayerName : public engine::Behaviour {
protected:
    void OnStart() override;
};
