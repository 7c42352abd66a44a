/*
 * Works out a steering force from tyre load and sideways speed. OnFrame finds the wheel device
 * through CarControls, adds the moments CalcMz gives for both front wheels, scales the sum and
 * sends it; without a device that has force feedback, nothing is computed. A wheel that cannot be
 * evaluated adds 0, so the other still counts.
 */
#include "car/wheel_device/FFBGenerator.h"

#include <cmath>

#include "car/input/CarControls.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "car/wheel_device/WheelCtrl.h"
#include "car/wheel_device/WheelInput.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace {
constexpr float kCamber = 0.02f;
constexpr float kGravity = 9.8f;
constexpr float kPi = 3.1415927f;
} // namespace

engine::Rigidbody* FFBGenerator::rigidbody() {
    if (!_rigidbody) _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
    return _rigidbody.get();
}

void FFBGenerator::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(wheelFrontLeft);
    map.Remap(wheelFrontRight);
    map.Remap(_rigidbody);
}

// Rational approximation of atan without a library call for it: at 1 it gives about 0.772 against
// 0.785, and large inputs tend to pi/2.
float FFBGenerator::fastAtan(float x) {
    const float a = std::fabs(x);
    return x * (1.0f + 1.1f * a) / (1.0f + (2.0f / kPi) * (1.6f * a + 1.1f * x * x));
}

float FFBGenerator::CalcMz(engine::Transform* wheel) {
    if (!wheel) return 0.0f;
    auto* collider = wheel->gameObject()->GetComponent<Halvori4::WheelCollider>();
    if (!collider) return 0.0f;
    engine::Rigidbody* body = collider->attachedRigidbody();
    const engine::Vector3 velocity = body ? body->GetPointVelocity(wheel->position()) : engine::Vector3::zero();
    const float s = wheel->InverseTransformDirection(velocity).x;

    engine::WheelHit hit;
    if (!collider->GetGroundHit(hit)) return 0.0f;
    engine::Rigidbody* own = rigidbody();
    const float maxLoad = own ? own->mass() * kGravity : 0.0f;
    float load = hit.force;
    if (load < 0.0f) load = 0.0f;
    // A hard landing can push the contact force past the car's weight, so it is capped there: a
    // mass of 1000 allows 9800, which the default FzFactor turns into 9.8.
    if (load > maxLoad) load = maxLoad;
    const float Fz = FzFactor * load;

    const float C = c[0];
    const float D = 1.9f * (c[1] * Fz * Fz + c[2] * Fz);
    const float BCD = (c[3] * Fz * Fz + c[4] * Fz) * (1.0f - c[6] * kCamber) * std::exp(-c[5] * Fz);
    // With no load both terms are 0 and the quotient is not a number; the finite check at the end
    // turns that into 0.
    const float B = BCD / (C * D);
    const float E = (c[7] * Fz * Fz + c[8] * Fz + c[9]) * (1.0f - c[10] * kCamber);
    const float Sh = c[11] * kCamber + c[12] * Fz + c[13];
    const float Sv = (c[14] * Fz * Fz + c[15] * Fz) * kCamber + c[16] * Fz + c[17];
    const float x = s + Sh;
    const float Mz = D * std::sin(C * fastAtan((1.0f - E) * B * x + E * fastAtan(B * x))) + Sv;
    return std::isfinite(Mz) ? Mz : 0.0f;
}

void FFBGenerator::OnFrame() {
    CarControls* controls = CarControls::instance.get();
    WheelCtrl* wheel = controls ? controls->wheelCtrl.get() : nullptr;
    WheelInput* layer = wheel ? wheel->dinput.get() : nullptr;
    if (!layer || !layer->HasForceFeedback(controllerID)) return;
    const float sum = (CalcMz(wheelFrontLeft.get()) + CalcMz(wheelFrontRight.get())) * ffbScale;
    if (!std::isfinite(sum)) return;
    layer->SetForceCoordinate(controllerID, sum);
}
