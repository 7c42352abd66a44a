/*
 * Turns the car body's velocity into a needle angle each frame. SetCar supplies the object and its
 * body, OnStart records the resting angles, and OnFrame adds the new angle to them on the chosen
 * axis.
 */
#include "race_view/hud/SpeedoMeter.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

void SpeedoMeter::SetCar(engine::GameObject* car) {
    car_ = car;
    car_rigid = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
}

void SpeedoMeter::OnStart() {
    angles = engine::Vector3::zero();
    startAngle = transform()->localEulerAngles();
}

void SpeedoMeter::OnFrame() {
    if (!car_) return;
    // A needle without a body to read or a top speed to divide by keeps its start angles.
    if (!car_rigid || maxSpeed == 0) return;
    const engine::Vector3 v = car_rigid->velocity();
    engine::Transform* carTransform = car_->transform();
    // Vertical motion is left out, so a fall does not move the needle. Forward 30 and sideways 40
    // give a length of 50, so speed is 180; with maxSpeed 240 and maxAngle 120 the needle turns 90
    // degrees.
    vel = {engine::Vector3::Dot(v, carTransform->forward()), engine::Vector3::Dot(v, carTransform->right())};
    const float speed = vel.magnitude() * 3.6f;
    const float angle = speed / static_cast<float>(maxSpeed) * static_cast<float>(maxAngle);
    // A velocity that is NaN or infinite leaves the needle at its last turn.
    if (!std::isfinite(angle)) return;
    switch (axis) {
    case Axis::X: angles.x = angle; break;
    case Axis::Y: angles.y = angle; break;
    case Axis::Z: angles.z = angle; break;
    }
    transform()->SetLocalEulerAngles(startAngle + angles);
}

void SpeedoMeter::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(car_rigid);
    map.Remap(car_);
}
