#pragma once
// The scene's two skid-mark meshes: ordinary ground and grass.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class Skidmarks;

class SkidManager : public engine::Behaviour {
public:
    static engine::Ref<SkidManager> instance;
    engine::Ref<Skidmarks> skidMark;
    engine::Ref<Skidmarks> skidMarkGrass;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
