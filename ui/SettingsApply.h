#pragma once
// The camera effects a scene runs by the device's quality, set when the scene starts: motion
// blur above quality 50 while the player keeps it on, the replay camera's effect from 100.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class ImageEffect;
class MotionBlur;
}

class SettingsApply : public engine::Behaviour {
public:
    engine::Ref<engine::MotionBlur> motionBlur;
    engine::Ref<engine::ImageEffect> ReplayCameraEffect;

    void Apply();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
