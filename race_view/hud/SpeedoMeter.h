#pragma once
// A needle that turns on one axis with a car's speed: speed / maxSpeed × maxAngle degrees
// over its start angles (not clamped). Without a rigid body or a top speed it stays put.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine { class Rigidbody; }

class SpeedoMeter : public engine::Behaviour {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    engine::Ref<engine::Rigidbody> car_rigid;
    int maxAngle = 0;
    int maxSpeed = 0;
    Axis axis = Axis::Z;
    engine::Vector2 vel;
    engine::Vector3 angles;
    engine::Vector3 startAngle;

    engine::GameObject* Car() const { return car_.get(); }
    // Also takes the car's rigid body.
    void SetCar(engine::GameObject* car);

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::GameObject> car_;
};
