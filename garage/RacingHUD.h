#pragma once
// The classic race's HUD: the speedo needle, the HUD and camera swaying with throttle,
// steering and a shake off the road or after a crash, the race system's counters and, when
// the race ends, the result panel.
#include <string>
#include <vector>

#include "core/CatmullRomSplines.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class RacingSystem;
class CarControl;
class OutOfRoadChecking;
namespace engine { class UILabel; }

class RacingHUD : public engine::Behaviour {
public:
    RacingHUD();

    engine::Ref<RacingSystem> racingSystem;
    engine::Ref<engine::GameObject> car;
    engine::Ref<CarControl> carControl;
    engine::Ref<OutOfRoadChecking> checker;
    engine::Ref<engine::GameObject> speedoNeedle;
    int speedoMaxAngle = 270;
    int speedoMaxSpeed = 240;
    engine::Vector2 speedoVel;
    engine::Vector3 speedoAngles, speedoStartAngles;
    float hudMoveDist = 0.0f, hudMoveSpeed = 0.0f, hudSteerDist = 0.0f;
    engine::Vector3 hudMoveVec;
    engine::Ref<engine::GameObject> cameraObject;
    engine::Vector3 cameraShakeAmount, orginalCameraPosition;
    float camMoveDist = 0.0f, camMoveSpeed = 0.0f;
    engine::Vector3 camMoveVec;
    std::vector<engine::Ref<engine::GameObject>> shakingObjects;
    std::vector<engine::Vector3> originalShakingPositions;
    engine::Vector3 shakeAmount;
    float shakeTime = 1.0f;
    float elapsedShakeTime = 0.0f;
    CatmullRomSplines shakeSpline;
    engine::Vector3 shakeVec, inputVec;
    engine::Ref<engine::UILabel> speedLabel, wrongWayCountLabel, outOfTrackCountLabel, speedFinesLabel, lapCounter, order,
        trackPercentage, time;
    engine::Ref<engine::GameObject> wrongWayStop, steering, steering_h, wrongWay, wrongWay_h, outOfTrack, outOfTrack_h,
        brake, brake_h;
    float lastCarCollisionTime = 0.0f;
    engine::Ref<engine::GameObject> finalResultHud;
    engine::Ref<engine::UILabel> finalPosLabel, finalTimeLabel, finalWrongWayLabel, finalOutOfTrackLabel,
        finalSpeedFinesLabel, finalScoreValue;

    // The car; takes its controls and off-road check.
    void Car(engine::GameObject* value);
    void OnObjectCollision(engine::GameObject*) { lastCarCollisionTime = 0.0f; }
    void RaceIsFinished();

    // Shake strength at a speed (0..1) and the shake period (s) it gives.
    float ShakeStrength(float speed) const;
    float ShakePeriod(float strength) const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void BuildShakeCurve();
    float Speed();
    void Sway(float dt, float speed);
    void ShowCounters();
};
