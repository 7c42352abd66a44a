#pragma once
// An axle's anti-roll bar. The controller sets its factor every step and the conversion to
// the scripted wheel points it at the scripted colliders; its own step comes with the car
// states and assists.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace Halvori4 { class WheelCollider; }
namespace engine { class WheelCollider; }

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

    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(WheelL);
        map.Remap(WheelR);
        map.Remap(oWheelL);
        map.Remap(oWheelR);
    }
};
