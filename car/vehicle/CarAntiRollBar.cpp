/*
 * Resists body roll by comparing the suspension of an axle's two wheels. Each physics step
 * measures both extensions, shapes their difference with a bias curve and scales it into a force.
 * With positive settings the rigidbody is pushed up at the more compressed wheel and down at the
 * other.
 */
#include "car/vehicle/CarAntiRollBar.h"

#include <cmath>

#include "car/vehicle/Halvori4WheelCollider.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

using engine::Vector3;

float CarAntiRollBar::BiasRaw(float x, float b) {
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    if (b <= 0.0f) return 0.0f;
    if (b >= 1.0f) return 1.0f;
    if (b == 0.5f) return x;
    if (b != m_lastBias) {
        // -1.4427 is about 1 / ln(0.5), so the curve passes through (0.5, b): b = 0.25 gives
        // exponent 2, and 0.5 squared is 0.25.
        m_lastExponent = std::log(b) * -1.4427f;
        m_lastBias = b;
    }
    return std::pow(x, m_lastExponent);
}

float CarAntiRollBar::Bias(float x, float b) {
    // Above 0.5 the curve is the lower one turned around: b = 0.75 at x = 0.5 gives 1 - 0.25 =
    // 0.75.
    const float r = b > 0.5f ? 1.0f - BiasRaw(1.0f - std::fabs(x), 1.0f - b) : BiasRaw(std::fabs(x), b);
    return x < 0.0f ? -r : r;
}

engine::Rigidbody* CarAntiRollBar::rigidbody() {
    if (!rigidbody_) rigidbody_ = engine::Ref<engine::Rigidbody>(GetComponentInParent<engine::Rigidbody>());
    return rigidbody_.get();
}

bool CarAntiRollBar::Extension(const Halvori4::WheelCollider& wheel, float& extension) {
    engine::WheelHit hit;
    extension = 1.0f;
    if (!wheel.GetGroundHit(hit)) return false;
    const float travel = wheel.suspensionDistance();
    const float y = wheel.transform()->InverseTransformPoint(hit.point).y;
    // A hit 0.45 below the wheel's origin with radius 0.35 and travel 0.2 gives 0.1 / 0.2 = 0.5.
    // The result is not clamped.
    extension = travel > 0.0f ? (-y - wheel.radius()) / travel : 0.0f;
    if (!std::isfinite(extension)) extension = 0.0f;
    return true;
}

void CarAntiRollBar::Push(const Halvori4::WheelCollider& wheel, bool grounded, float force) {
    engine::Rigidbody* rb = rigidbody();
    if (!rb || force == 0.0f) return;
    const Vector3 f = wheel.transform()->up() * force;
    // For a wheel off the ground, mode 2 still pushes at the wheel, mode 1 pushes at the centre of
    // mass, where the force causes no turning, and mode 0 skips it.
    if (grounded || StrictMode == 2) rb->AddForceAtPosition(f, wheel.transform()->position());
    else if (StrictMode == 1) rb->AddForceAtPosition(f, rb->worldCenterOfMass());
}

void CarAntiRollBar::OnPhysicsStep() {
    const Halvori4::WheelCollider* left = oWheelL.get();
    const Halvori4::WheelCollider* right = oWheelR.get();
    if (!left || !right) return;
    const bool groundedL = Extension(*left, m_extensionL);
    const bool groundedR = Extension(*right, m_extensionR);
    m_antiRollRatio = Bias(m_extensionL - m_extensionR, AntiRollBias);
    m_antiRollForce = m_antiRollRatio * AntiRoll * AntiRollFactor;
    if (!std::isfinite(m_antiRollForce)) m_antiRollForce = 0.0f;
    // Extensions of 0.2 left and 0.6 right, with the default settings, give a force of -2000: the
    // left side gets 2000 upwards, the right 2000 downwards.
    Push(*left, groundedL, -m_antiRollForce);
    Push(*right, groundedR, m_antiRollForce);
}
