#pragma once
// The camera that films a goal replay: it stands near the goal nearest the action, turns
// smoothly toward its target (the ball, or the car that scored) and, while the action is far
// from that goal, drifts horizontally toward it inside the box of "MinObj_Replay" and
// "MaxObj_Replay". It keeps its pace on the real-time clock, so slow motion does not slow it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class FootballGoal;
namespace engine { class Camera; }

class ReplayCamera : public engine::Behaviour {
public:
    engine::Vector3 currentTargetPos{};
    float moveSpeed = 3.0f;
    float MinDistance = 25.0f;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::GameObject> minObj;
    engine::Ref<engine::GameObject> maxObj;
    engine::Vector3 startPos{};
    engine::Ref<engine::Camera> _camera;
    float lastRealtime = 0.0f;

    // The camera on this object, looked up once.
    engine::Camera* camera();
    // The goal of the scene nearest the point (the first of equals); none without goals.
    static FootballGoal* getNearestGoal(engine::Vector3 to);
    // Clamps the camera into its box; without the box nothing (one warning).
    void LimitPosition();
    // Home position and look point afresh.
    void Prepare();
    // Real seconds since the last stamp; restamps.
    float getRealDeltaTime();

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    bool warnedNoBox_ = false;
};
