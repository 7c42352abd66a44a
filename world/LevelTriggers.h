#pragma once
// Small level components that react to cars: recovery from the outer area, grass surfaces,
// objects shown while something is inside, the camera-offset helper, enabling a component
// by name, and the start-line trigger.
#include <string>

#include "ai/BaseStartTimeCollider.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class Renderer; }

// Sets a car that touches it upright, a little higher, stopped and braking.
class OuterAreaTrigger : public engine::Behaviour {
public:
    float pushupDistance = 2.0f;

protected:
    void OnHit(const engine::Collision& collision) override;
};

// Marks the car whose root carries a SkidChange as on grass while it is inside.
class GrassTrigger : public engine::Behaviour {
protected:
    void OnZoneEnter(engine::Collider* other) override;
    void OnZoneExit(engine::Collider* other) override;
};

// Hidden at creation; shown when a collider enters, hidden when any collider leaves.
class ToggleObjectTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> _renderer;

protected:
    void OnCreate() override;
    void OnZoneEnter(engine::Collider* other) override;
    void OnZoneExit(engine::Collider* other) override;
};

// Pulls the camera in front of obstacles between the target and the camera.
class KeepInBounds : public engine::Behaviour {
public:
    static constexpr int kObstacleMask = 0x444000;   // layers 14, 18 and 22

    static engine::Ref<KeepInBounds> Instance;
    static engine::Vector3 targetPosition;

    static engine::Vector3 AvoidObst(engine::Vector3 camPos, engine::Vector3 targetPos);

protected:
    void OnCreate() override;
};

// Enables, at the first frame, the first script component whose name is compName.
class EnableComponent : public engine::Behaviour {
public:
    std::string compName;

    void enableComponent(const std::string& cName);

protected:
    void OnStart() override;
};

// Editor-only marker drawing; nothing at run time.
class DrawGizmo : public engine::Behaviour {};

class StartTimeCollider : public BaseStartTimeCollider {};
