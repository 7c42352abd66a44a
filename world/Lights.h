#pragma once
// Shows the car's light objects and plays their switch clips while the control's light flag
// is set. Two seconds after start (or a Reset) it switches them on, unless the scene is sunny.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarControl;
namespace engine { class Animation; class Transform; }

class Lights : public engine::Behaviour {
public:
    static constexpr float kStartDelay = 2.0f;

    engine::Ref<CarControl> carControl;
    engine::Ref<engine::Transform> startupObject;
    engine::Ref<engine::Animation> lightAnimation;
    std::string lightsUp = "lightsUp";
    std::string lightsDown = "lightsDown";
    bool isLightOn = false;

    // Restarts the start-up decision.
    void Reset();

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine StartUp();
    engine::RoutineHandle startUp_;
};
