#pragma once
// The camera anchors every car carries, and the markers that turn toward the ball.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "race_view/cameras/CamType.h"

class LookAtTheTarget : public engine::Behaviour {
public:
    engine::Vector3 currentTargetPos = engine::Vector3::zero();
    float moveSpeed = 1.0f;
    engine::Ref<engine::GameObject> target;
    float lastRealtime = 0.0f;

    void OnAwake();
    float getRealDeltaTime();

protected:
    void OnStart() override;
    void OnFrame() override;
};

class CarCameras : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> FixedCamPos;
    engine::Ref<engine::GameObject> CamLookAt;
    bool OverrideValues = false;
    float CamDistance = 7.6f;
    float CamHeight = 2.93f;
    float MaxMove = 1.0f;
    engine::Ref<LookAtTheTarget> BallDirMarker;
    engine::Ref<LookAtTheTarget> ConeMarker;

    // Shows the marker of the camera type: the cone in the dash camera, the ball arrow in front.
    void SetCamType(CamType cam);

protected:
    void OnStart() override;

private:
    engine::Routine WaitForBall();
};
