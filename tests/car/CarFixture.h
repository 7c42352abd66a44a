/*
 * Base for the car tests: SetUp prepares the world, Spawn puts a car in it and returns pointers to
 * its parts, and Steps moves time on. The engine owns the objects behind a Car, so its pointers
 * must not be used after teardown.
 */
#pragma once
// A fresh engine with the flat test arena, a 0.02 s physics step and helpers for one car.
#include "car/vehicle/CarWheel.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "car/vehicle/UlvekCarControl.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

class CarFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        content::BuildTestArena();
    }

    struct Car {
        engine::GameObject* object = nullptr;
        UlvekCarControl* control = nullptr;
        engine::Rigidbody* body = nullptr;
        // Index order is front left, front right, rear left, rear right; i must be 0 to 3.
        CarWheel* wheel(int i) const {
            CarWheel* w[4] = {control->WheelFL.get(), control->WheelFR.get(), control->WheelRL.get(), control->WheelRR.get()};
            return w[i];
        }
        float speed() const { return body->velocity().magnitude(); }
        engine::Vector3 position() const { return object->transform()->position(); }
    };

    Car Spawn(engine::Vector3 at = engine::Vector3(0, 0.5f, 0), const content::TestCarOptions& options = {}) {
        Car car;
        car.object = content::BuildTestCar(at, engine::Quaternion::identity(), options);
        car.control = car.object->GetComponent<UlvekCarControl>();
        car.body = car.object->GetComponent<engine::Rigidbody>();
        return car;
    }

    // Whole frames of exactly one physics step each.
    void Steps(int n) { RunFrames(n, 0.02); }
};
