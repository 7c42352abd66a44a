#pragma once
// A 0..1 shader clock "_G_Time" that ramps every 20 s of game time and restarts at each
// scene load; the object lives across loads.
#include "engine/Behaviour.h"
#include "engine/Event.h"

class GlobalShaderTime : public engine::Behaviour {
public:
    float time = 0.0f;

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    engine::EventToken sceneLoaded_;
};
