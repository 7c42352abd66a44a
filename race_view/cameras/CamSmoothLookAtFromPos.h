#pragma once
// Ball camera: stands at an anchor and looks at a rigid body; the cone camera, its
// stand-alone cousin; and the unused override values.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Rigidbody; class Transform; }

class CamSmoothLookAtFromPos : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pos;
    engine::Ref<engine::Transform> transform_;
    int carbodyLayer = 0;
    float posY = 0.0f;
    engine::Ref<engine::GameObject> target;
    float damping = 6.0f;
    float positionZ = -10.0f;
    float positionY = 2.5f;
    engine::Ref<engine::Rigidbody> rigid;
    bool carViewBlockTest = false;
    float blockPushAmount = 2.0f;
    float blockSolveSpeed = 0.3f;
    std::vector<std::string> obsLayers{"ground", "wall"};
    int obsLayersInt = 0;

    // Sets target; its rigid body, when it has one, becomes rigid.
    void SetTarget(engine::GameObject* object);
    engine::GameObject* GetTarget() const { return target.get(); }
    void SetCameraHeight();
    void SetCameraDistance();
    engine::Rigidbody* rigidbody();
    void CustomLateUpdate();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    float HeightGoal() const;
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool rigidbodyLooked_ = false;
};

class ConeCamSmoothLookAtFromPos : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pos;
    engine::Ref<engine::Rigidbody> target_rigidbody;
    float damping = 6.0f;
    float positionZ = -10.0f;
    float positionY = 2.0f;

    engine::GameObject* target() const { return _target.get(); }
    // Also takes the target's rigid body.
    void SetTarget(engine::GameObject* object);
    engine::Rigidbody* rigidbody();

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool rigidbodyLooked_ = false;
};

// Values nothing reads.
class CamSmoothLookAtFromPosOverride : public engine::Behaviour {
public:
    float Damping = 6.0f;
    float PositionZ = -8.5f;
    float PositionY = 2.0f;
};
