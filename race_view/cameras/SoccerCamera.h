#pragma once
// The chase camera. So far what the session and the cars ask of it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class SoccerCamera : public engine::Behaviour {
public:
    static engine::Ref<SoccerCamera> Instance;

    engine::Ref<engine::GameObject> ShakeAnimator;   // carries the camera shake
    bool followsDirector = false;                   // a director or spectator leads
    engine::Ref<engine::GameObject> target;
    bool shaking = false;

    bool shouldFollow() const { return followsDirector; }
    void ShakeCam(bool on) { shaking = on; }
    void Follow(engine::GameObject* car) { target = car; }
    int nextCalls = 0; void Next() { ++nextCalls; }   // the next camera view (counted until the camera is built)

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
