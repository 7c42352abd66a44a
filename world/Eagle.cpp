/*
 * Holds two independent behaviours. Eagle flies along a three-point curve, started by a car
 * entering its zone or by ComeTo; OnFrame advances flyT from 0 to 1, moves the bird and drops the
 * curve on arrival, while the flapGlide routine switches its wing animation by height. WalkAtClick
 * sends a navigation agent to the tapped point, marks it with pointObject, and blends walking and
 * idle clips from the agent's speed until it is within reachDist.
 */
#include "world/Eagle.h"

#include <algorithm>
#include <cmath>

#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/NavMeshAgent.h"
#include "engine/Random.h"
#include "engine/Ray.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "world/SceneryTypes.h"

using engine::Vector3;

namespace {
constexpr float kShortestPath = 0.001f;
constexpr float kLandingReach = 12.0f;
constexpr float kFade = 0.1f;

// Null for an empty list, and also when the chosen reference is empty, so callers must check.
engine::Transform* PickPoint(const std::vector<engine::Ref<engine::Transform>>& points) {
    if (points.empty()) return nullptr;
    return points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].get();
}
} // namespace

// Advances the 0 to 1 flight parameter by the share of the path covered in dt. A path of 50 at
// speed 10 takes 5 seconds, so dt 0.1 adds 0.02. The negated length test sends a NaN length past
// the end as well.
float FlightStep(float flyT, float dt, float pathLength, float currentSpeed) {
    if (!(pathLength >= kShortestPath)) return 1.0f + dt;   // nothing to cover: past the end
    if (currentSpeed <= 0.0f) return flyT;
    return flyT + dt / (pathLength / currentSpeed);
}

// --- eagle

void Eagle::OnCreate() {
    // StartRoutine, StopRoutine and Invoke look these up by name, so the strings must match the
    // ones used below.
    RegisterRoutine("flapGlide", &Eagle::flapGlide);
    RegisterMessage("enableCollider", &Eagle::enableCollider);
}

void Eagle::OnStart() {
    if (!anim) anim = GetComponentInChildren<engine::Animator>();
}

engine::Collider* Eagle::collider() {
    if (!_collider) _collider = GetComponent<engine::Collider>();
    return _collider.get();
}

void Eagle::SetFlag(const char* name, bool on) {
    if (anim) anim->SetBool(name, on);
}

void Eagle::RestartWings() {
    // Stopping first keeps a single wing loop alive when a new flight begins during another.
    StopRoutine("flapGlide");
    StartRoutine("flapGlide");
}

void Eagle::TakeOff() {
    engine::Transform* via = PickPoint(FlyingPoints);
    engine::Transform* to = PickPoint(LandPoints);
    // Both points are needed before any state changes; otherwise the bird stays as it is and the
    // warning is logged once.
    if (!via || !to) {
        if (!warnedNoPoints_) Debug::LogWarning("Eagle: no flying or landing point, stays perched", this);
        warnedNoPoints_ = true;
        return;
    }
    SetFlag("Fly", true);
    waySpline = std::make_unique<BezierCurve>();
    waySpline->AddPoint(transform()->position());
    waySpline->AddPoint(via->position());
    waySpline->AddPoint(to->position());
    flyT = 0.0f;
    idle = false;
    currentSpeed = 0.0f;
    if (engine::Collider* c = collider()) {
        // With the collider off for 4 seconds, the car that scared the bird cannot trigger another
        // take-off at once.
        c->SetEnabled(false);
        Invoke("enableCollider", 4.0f);
    }
    RestartWings();
}

void Eagle::ComeTo(Vector3 pos) {
    SetFlag("Fly", true);
    const Vector3 from = transform()->position();
    waySpline = std::make_unique<BezierCurve>();
    waySpline->AddPoint(from);
    // The middle point lies 35 above the midpoint: from (0, 0, 0) to (100, 0, 0) it is (50, 35,
    // 0).
    waySpline->AddPoint((from + pos) * 0.5f + Vector3(0.0f, 35.0f, 0.0f));
    waySpline->AddPoint(pos);
    flyT = 0.0f;
    idle = false;
    glide = true;
    currentSpeed = 0.0f;
    SetFlag("Glide", true);
    RestartWings();
}

void Eagle::enableCollider() {
    if (engine::Collider* c = collider()) c->SetEnabled(true);
}

void Eagle::OnZoneEnter(engine::Collider* other) {
    if (other && (other->GetComponent<CarControl>() || other->GetComponentInParent<CarControl>())) TakeOff();
}

void Eagle::OnFrame() {
    if (!waySpline || waySpline->GetNumPoints() == 0) return;
    const float dt = engine::Time::deltaTime();
    if (flyT > 1.0f) {
        // Exactly 1, so that the equality test further down recognises the end of the flight.
        flyT = 1.0f;
        if (OnLand) {
            StopRoutine("flapGlide");
            // Runs before the curve is read again, so a callback that starts a new flight resets
            // flyT and the rest of this frame uses the new curve.
            OnLand();
        }
    }
    Vector3 p;
    waySpline->GetInterpolatedPoint(flyT, p);
    engine::Transform* t = transform();
    Vector3 moved = p - t->position();
    // The heading ignores height, which keeps the bird level; tiny moves are skipped because they
    // give no reliable direction.
    moved.y = 0.0f;
    t->SetPosition(p);
    if (moved.magnitude() > 0.01f) t->SetRotation(engine::Quaternion::LookRotation(moved.normalized()));
    // Gains speed * dt per frame, so full speed is reached after about one second.
    currentSpeed = std::min(currentSpeed + dt * speed, speed);
    const float length = waySpline->PathLength();
    // Lowers the flag within the last 12 units: on a path of 60 that is past flyT 0.8. On a path
    // shorter than 12 it happens at once.
    if (!idle && length >= kShortestPath && flyT > 1.0f - kLandingReach / length) {
        SetFlag("Fly", false);
        idle = true;
    }
    if (flyT == 1.0f) {
        // Covers paths too short for the landing test above.
        if (!idle) {
            SetFlag("Fly", false);
            idle = true;
        }
        waySpline.reset();
        return;
    }
    flyT = FlightStep(flyT, dt, length, currentSpeed);
}

// Compares the height with the previous sample. A descending bird glides for 3 seconds and then
// flaps for at least 2; otherwise a glide left on, such as the one ComeTo starts, is ended.
engine::Routine Eagle::flapGlide() {
    co_await engine::WaitForSeconds(2.0f);
    for (;;) {
        if (transform()->position().y < oldPos.y) {
            if (!glide) SetFlag("Glide", glide = true);
            co_await engine::WaitForSeconds(3.0f);
            SetFlag("Glide", glide = false);
        } else if (glide) {
            SetFlag("Glide", glide = false);
        }
        oldPos = transform()->position();
        co_await engine::WaitForSeconds(2.0f);
    }
}

void Eagle::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(LandPoints);
    map.Remap(FlyingPoints);
    map.Remap(anim);
}

// --- walking figure

engine::Animation* WalkAtClick::Anim() const {
    return locomotionObject ? locomotionObject->GetComponent<engine::Animation>() : nullptr;
}

void WalkAtClick::OnStart() {
    agent = GetComponent<engine::NavMeshAgent>();
    if (!agent) agent = gameObject()->AddComponent<engine::NavMeshAgent>();
    agent->autoTraverseOffMeshLink = false;
    agent->SetEnabled(true);
    agent->updatePosition = true;
    agent->updateRotation = true;
    // Set before the animation checks, so the figure can still walk without a usable animation.
    ready_ = true;
    if (!locomotionObject) {
        Debug::Log("GoTo : locomation object is null", this);
        return;
    }
    engine::Animation* a = Anim();
    if (!a) {
        Debug::Log("GoTo : no animation found : try to fix locomation object", this);
        return;
    }
    // Takes whichever spelling of the clip exists; an empty name means neither does, and the
    // callers then skip that clip.
    const auto pick = [a](const char* lower, const char* upper) {
        if (a->GetState(lower)) return std::string(lower);
        if (a->GetState(upper)) return std::string(upper);
        return std::string();
    };
    walkAnim = pick("walk", "Walk");
    idleAnim = pick("idle", "Idle");
    runAnim = pick("run", "Run");
    if (engine::AnimationState* walk = walkAnim.empty() ? nullptr : a->GetState(walkAnim)) walk->layer = 1;
    a->SyncLayer(1);
    if (!idleAnim.empty()) a->CrossFade(idleAnim, kFade, engine::PlayMode::StopAll);
}

void WalkAtClick::ToIdle() {
    engine::Animation* a = Anim();
    // StopAll also ends the walk clip, which plays on its own layer.
    if (a && !idleAnim.empty()) a->CrossFade(idleAnim, kFade, engine::PlayMode::StopAll);
}

void WalkAtClick::Blend() {
    if (!agent) {
        Debug::Log("No agent found", this);
        return;
    }
    engine::Animation* a = Anim();
    Vector3 v = agent->velocity();
    v.y = 0.0f;
    const float speedNow = v.magnitude();
    if (walkAnim.empty() || !a) return;
    // Ties the playback rate to the ground speed so the steps follow it: speed 3 plays at 0.9.
    if (engine::AnimationState* walk = a->GetState(walkAnim)) walk->speed = speedNow * 0.3f;
    if (speedNow > 0.1f) a->CrossFade(walkAnim, kFade);
    else ToIdle();
}

void WalkAtClick::OnFrame() {
    if (!ready_ || !agent) return;
    const bool touched = engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    if (engine::Input::GetMouseButtonDown(0) || touched) {
        engine::Camera* camera = engine::Camera::main();
        const auto at = touched ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
        engine::RaycastHit hit;
        const engine::Ray ray = camera ? camera->ScreenPointToRay(Vector3(at.x, at.y, 0.0f)) : engine::Ray();
        // Taps on the interface are left out, so pressing a button does not send the figure
        // walking.
        if (camera && pointObject && !TapOnInterface(at.x, at.y) && engine::Physics::Raycast(ray.origin, ray.direction, hit, rayLength)) {
            bool excluded = false;
            if (engine::Collider* c = hit.collider.get())
                for (const std::string& type : excludeObjectsHasComponent) excluded = excluded || engine::ComponentTypes::Find(c->gameObject(), type);
            if (!excluded) {
                pointObject->transform()->SetPosition(hit.point);
                // Undoes the stop made on arrival; without it the agent would not move the figure
                // to the new point.
                agent->updatePosition = true;
                agent->updateRotation = true;
                agent->Resume();
                agent->SetDestination(hit.point);
            }
        }
    }
    if (!pointObject) return;
    Vector3 to = pointObject->transform()->position() - transform()->position();
    // Height is ignored, so a marker above or below the figure can still be reached.
    to.y = 0.0f;
    const float distance = to.magnitude();
    if (distance < reachDist) {
        ToIdle();
        agent->Stop();
        agent->updatePosition = false;
        agent->updateRotation = false;
    }
    if (!Anim()) return;
    // Both states blend the same way; the name only records whether the figure is beyond
    // reachDist, and a distance equal to it counts as standing.
    if (locoState_ == "Locomotion_Stand") {
        Blend();
        if (distance > reachDist) locoState_ = "Locomotion_Move";
    } else {
        Blend();
        if (distance <= reachDist) locoState_ = "Locomotion_Stand";
    }
}

void WalkAtClick::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(pointObject);
    map.Remap(locomotionObject);
    map.Remap(agent);
}
