#pragma once
// An axle's anti-roll bar: each physics step it pushes the more compressed wheel down and
// the other up, by the difference of their suspension extensions shaped by a bias curve.
// The controller sets its factor every step; the conversion to the scripted wheel points it
// at the scripted colliders. A bar missing either scripted wheel does nothing.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace Halvori4 { class WheelCollider; }
namespace engine {
class Rigidbody;
class WheelCollider;
}

class CarAntiRollBar : public engine::Behaviour {
public:
    engine::Ref<engine::WheelCollider> WheelL;
    engine::Ref<engine::WheelCollider> WheelR;
    engine::Ref<Halvori4::WheelCollider> oWheelL;
    engine::Ref<Halvori4::WheelCollider> oWheelR;
    float AntiRoll = 5000.0f;
    float AntiRollFactor = 1.0f;
    float AntiRollBias = 0.5f;
    int StrictMode = 0;
    float m_extensionL = 0.0f;
    float m_extensionR = 0.0f;
    float m_antiRollForce = 0.0f;
    float m_antiRollRatio = 0.0f;
    float m_lastExponent = -1.0f;
    float m_lastBias = -1.0f;

    float getExtensionL() const { return m_extensionL; }
    float getExtensionR() const { return m_extensionR; }
    float getAntiRollForce() const { return m_antiRollForce; }
    float getAntiRollRatio() const { return m_antiRollRatio; }
    float getAntiRollTravel() const { return m_extensionL - m_extensionR; }

    // Signed bias curve of |x| in 0..1; b 0.5 is linear.
    float Bias(float x, float b);
    float BiasRaw(float x, float b);

    void OnPhysicsStep() override;

    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(WheelL);
        map.Remap(WheelR);
        map.Remap(oWheelL);
        map.Remap(oWheelR);
        rigidbody_.Reset();
    }

private:
    engine::Rigidbody* rigidbody();
    // 0 compressed .. 1 fully extended; true when the wheel touches the ground.
    static bool Extension(const Halvori4::WheelCollider& wheel, float& extension);
    void Push(const Halvori4::WheelCollider& wheel, bool grounded, float force);

    engine::Ref<engine::Rigidbody> rigidbody_;
};
