#pragma once
// Drives the camera motion blur's amount from the race system's car speed.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class MotionBlur; }
class RacingSystem;

class CarMotionBlur : public engine::Behaviour {
public:
    engine::Ref<RacingSystem> system;
    engine::Ref<engine::MotionBlur> blur;

protected:
    void OnStart() override;
    void OnFrame() override;
};
