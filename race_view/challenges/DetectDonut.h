#pragma once
// The donut score holder on the player's car: rotation counters and their banked total.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarControl;
namespace engine { class GameObject; class Rigidbody; }

class DetectDonut : public engine::Behaviour {
public:
    engine::Ref<CarControl> carControl;
    float ln = 0.0f;   // angular speed at start
    float dt = 0.0f;   // share of that rotation about the car's up axis
    float tt = 0.0f;
    float lastTime = 0.0f;
    bool rotating = false;
    engine::Ref<engine::GameObject> main;
    engine::Vector3 lastPoint = engine::Vector3::zero();
    float tempRotation = 0.0f;
    std::int32_t currentRotation = 0;   // rotations of the spin in progress
    std::int32_t totalRotation = 0;     // rotations banked
    float angle = 0.0f;

    engine::Rigidbody* rigidbody();
    // Banks the spin in progress; the banked rotations.
    std::int32_t getFinalScore();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::Rigidbody> rigidbody_;
};
