#pragma once
// The in-race way back to the garage: a press asks for confirmation, whose confirm button
// sends "OnExit"; leaving an online match keeps matchmaking out of the room while it plays.
// Either way the session is recorded as left by the player.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;

class GoToFirstScene : public engine::Behaviour {
public:
    GoToFirstScene();
    static engine::Ref<GoToFirstScene> instance;
    engine::Ref<GameSession> session;

    void OnPress(bool isPressed);
    // The same confirmation, from a menu button (its message carries the button, not a press).
    void AskToExit() { OnPress(true); }
    void OnExit();
    int exits = 0;

protected:
    void OnCreate() override { instance = this; }
    void OnStart() override;
};
