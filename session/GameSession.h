#pragma once
// The session controller of every driving scene. So far only what other subsystems ask of it
// before the session issue builds it whole: the instance, the global time scale and the pause.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession : public engine::Behaviour {
public:
    static engine::Ref<GameSession> Instance;

    // The engine's global time scale, unchanged.
    static float timeScale();
    static void SetTimeScale(float scale);

    // Recorded as a pause action once the session log exists; counted until then.
    virtual void PauseGame();
    int pauseGameCalls = 0;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
