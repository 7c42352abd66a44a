#pragma once
// Starts the session of a track scene with the mode the menus chose.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;

class SetGameMode : public engine::Behaviour {
public:
    // Found in the scene on first access.
    static SetGameMode* instance();
    engine::Ref<GameSession> session;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    static engine::Ref<SetGameMode> cached_;
};
