#pragma once
// Makes the steering wheel pull as a real one does: each frame the self-aligning moment of
// the two front tyres (the magic formula for aligning moment, on the load and side speed of
// each front wheel's collider) is summed and sent as the wheel's constant force.
#include <array>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Rigidbody;
class Transform;
}

class FFBGenerator : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> wheelFrontLeft;
    engine::Ref<engine::Transform> wheelFrontRight;
    float ffbScale = 1.0f;
    float FzFactor = 0.001f;
    int controllerID = 0;
    std::array<float, 18> c = {2.2f,    -3.9f,  -3.9f,  -1.26f, -8.2f,   0.025f, 0.0f,  0.044f, -0.58f,
                               0.18f,   0.043f, 0.048f, -0.0035f, -0.18f, 0.14f,  -1.029f, 0.27f, -1.1f};

    void SetControllerID(int index) { controllerID = index; }
    engine::Rigidbody* rigidbody();
    // The aligning moment of one front wheel; 0 without ground contact, without a wheel
    // collider, or when the formula has no finite value (no load).
    float CalcMz(engine::Transform* wheel);
    static float fastAtan(float x);

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
};
