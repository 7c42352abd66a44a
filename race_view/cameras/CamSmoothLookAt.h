#pragma once
// Fixed camera: holds a point that input moves and turns toward the target, with zoom.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class Camera; class Rigidbody; }

class CamSmoothLookAt : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> target_rigidbody;
    float damping = 6.0f;
    float minFov = 10.0f;
    float maxFov = 60.0f;
    float fovSensitivity = 20.0f;
    float fovDamping = 4.0f;
    float moveSpeed = 2.0f;
    float moveDamping = 5.0f;
    engine::Vector3 m_Pos = engine::Vector3::zero();
    float m_fov = 0.0f;
    float m_savedFov = 0.0f;
    engine::Ref<engine::Camera> m_Camera;

    engine::GameObject* target() const { return _target.get(); }
    // Also takes the target's rigid body (none without one).
    void SetTarget(engine::GameObject* object);
    engine::Rigidbody* rigidbody();
    void CustomLateUpdate();

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void HoldHere();
    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool rigidbodyLooked_ = false;
};
