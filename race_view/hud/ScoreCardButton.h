#pragma once
// The HUD button that opens the score card.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ScoreCardButton : public engine::Behaviour {
public:
    ScoreCardButton();
    static engine::Ref<ScoreCardButton> instance;

    // Opens the card when it exists and turns the player's nitro off.
    void Show();
    void OnClick() { Show(); }
    void Hide();

protected:
    void OnCreate() override;
};
