#pragma once
// Small stand-alone look-at components: on real time, at a fixed offset, straight down.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class LookAtRealTarget : public engine::Behaviour {
public:
    float damping = 1.0f;
    engine::Ref<engine::GameObject> target;
    float lastRealtime = 0.0f;

    void OnAwake();
    float getRealDeltaTime();

protected:
    void OnLateFrame() override;
};

class CamLookAtTarget : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;

protected:
    void OnLateFrame() override;
};

class AlwaysLookDown : public engine::Behaviour {
protected:
    void OnLateFrame() override;
};
