#pragma once
// Two scene creatures: the eagle, which sits on its perch until a car drives into its trigger,
// then flies a curved path over a flying point to a landing point, flapping as it climbs and
// gliding as it sinks; and the walking figure, which walks to the point on the ground the
// player taps.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BezierCurve.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class Animation; class Animator; class Collider; class NavMeshAgent; class Transform; }

// The flight's progress for a frame: flyT grows by dt / (length / speed); a path shorter than
// 0.001 (or a speed of 0 on the first frame) has nothing to cover, so a short path ends at once.
float FlightStep(float flyT, float dt, float pathLength, float currentSpeed);

class Eagle : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> LandPoints, FlyingPoints;
    float speed = 1.0f;
    std::function<void()> OnLand;
    engine::Ref<engine::Animator> anim;
    std::unique_ptr<BezierCurve> waySpline;
    float flyT = 0.0f;
    float currentSpeed = 0.0f;
    bool idle = true;
    bool glide = false;
    engine::Vector3 oldPos;

    engine::Collider* collider();
    void TakeOff();
    void ComeTo(engine::Vector3 pos);
    void land(engine::Vector3) {}
    void enableCollider();
    engine::Routine flapGlide();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnZoneEnter(engine::Collider* other) override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void SetFlag(const char* name, bool on);
    void RestartWings();
    engine::Ref<engine::Collider> _collider;
    bool warnedNoPoints_ = false;
};

// An empty marker levels carry beside the eagle.
class EagleCall : public engine::Behaviour {};

class WalkAtClick : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pointObject;
    engine::Ref<engine::GameObject> locomotionObject;
    float reachDist = 0.5f;
    float rayLength = 200.0f;
    std::vector<std::string> excludeObjectsHasComponent;
    std::string locoState_ = "Locomotion_Stand";
    engine::Ref<engine::NavMeshAgent> agent;
    std::string walkAnim, idleAnim, runAnim;

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Animation* Anim() const;
    void Blend();
    void ToIdle();
    bool ready_ = false;
};
