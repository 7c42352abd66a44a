#pragma once
// A car without wheels for the effect and sound components: a body that keeps the velocity
// it is given (no gravity, no colliders) and a control that only holds inputs.
#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

class InputOnlyControl : public CarControl {
public:
    void FixCenterOfMass() override {}
    void DisableCar() override {}
    void SelectCar() override {}
};

struct BareCar {
    engine::GameObject* object = nullptr;
    InputOnlyControl* control = nullptr;
    engine::Rigidbody* body = nullptr;

    static BareCar Make(const char* name = "BareCar") {
        BareCar car;
        car.object = engine::GameObject::Create(name);
        car.body = car.object->AddComponent<engine::Rigidbody>();
        car.body->SetUseGravity(false);
        car.control = car.object->AddComponent<InputOnlyControl>();
        return car;
    }
    // Forward speed in km/h.
    void SetSpeedKmh(float kmh) const { body->SetVelocity(engine::Vector3(0, 0, kmh / 3.6f)); }
};
