#pragma once
// The football side-choice overlay. So far its instance and the initialisation a session
// set-up asks for.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;

class TeamSelection : public engine::Behaviour {
public:
    static engine::Ref<TeamSelection> Instance;

    // Remembers the session the overlay belongs to; counted for the set-up's readers.
    static void Initialize(GameSession* session);
    static int initializeCalls;
    engine::Ref<GameSession> session;

protected:
    void OnCreate() override;
};
