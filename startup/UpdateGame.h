#pragma once
// The update button: kept across scene loads; a click opens the game's store page.
#include "engine/Behaviour.h"

class UpdateGame : public engine::Behaviour {
public:
    UpdateGame();
    void OnClick();

protected:
    void OnStart() override;
};
