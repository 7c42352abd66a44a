#pragma once
// Objects that face, look at, follow or attach to a camera or target.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class GameObject; class Transform; }

// Faces away from "MainCamera" (from "MainConeCamera" while the session is paused).
class billboard : public engine::Behaviour {
public:
    engine::Vector3 forward;
    engine::Ref<engine::Transform> mainCamera;
    engine::Ref<engine::Transform> mainConeCamera;
    engine::Ref<engine::Transform> _transform;

protected:
    void OnStart() override;
    void OnLateFrame() override;
};

// Looks at a named camera; during a replay, away from the replay camera's view.
class LookAtTolmekCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> targetCamera;
    std::string tolmekCameraName = "MainCamera";

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnBecameVisible() override { SetEnabled(true); }
    void OnBecameInvisible() override { SetEnabled(false); }
};

// Looks at its target at most ten times per second of real time.
class LookAtTheTargetVisible : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float lastRealtime = 0.0f;
    float elapsed = 2.0f;

    void OnAwake();

protected:
    void OnFrame() override;
    void OnBecameVisible() override { SetEnabled(true); }
    void OnBecameInvisible() override { SetEnabled(false); }
};

// Becomes a child of "MainCamera" as soon as it exists, then removes itself.
class MoveToMainCamera : public engine::Behaviour {
protected:
    void OnCreate() override { TryAttach(); }
    void OnFrame() override { TryAttach(); }

private:
    void TryAttach();
    bool done_ = false;
};

// Holds its object at the target's position.
class MoveCameraToCharacter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Target;

protected:
    void OnFrame() override;
};
