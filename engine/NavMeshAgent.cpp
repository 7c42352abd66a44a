/*
 * Moves an object in a straight line over the ground plane, one step per frame. SetDestination
 * records the target; OnFrame then builds each speed on the velocity_ left by the frame before.
 * Arriving zeroes velocity_ but keeps the destination, so an object pushed away sets off again.
 */
#include "engine/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

namespace {
constexpr float kArrived = 0.01f;

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }
} // namespace

bool NavMeshAgent::SetDestination(Vector3 target) {
    destination_ = target;
    hasDestination_ = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    return hasDestination_ ? Flat(destination_ - transform()->position()).magnitude() : 0.0f;
}

void NavMeshAgent::OnFrame() {
    const float dt = Time::deltaTime();
    if (!hasDestination_ || isStopped || dt <= 0.0f) {
        velocity_ = Vector3::zero();
        return;
    }
    Transform* t = transform();
    const Vector3 to = Flat(destination_ - t->position());
    const float left = to.magnitude();
    // This exit also keeps left above zero for the division below.
    if (left <= std::max(stoppingDistance, kArrived) || !std::isfinite(left)) {
        velocity_ = Vector3::zero();
        return;
    }
    const Vector3 way = to * (1.0f / left);
    // Ramp up, and slow down so as not to overshoot.
    float now = std::min(velocity_.magnitude() + acceleration * dt, std::max(0.0f, speed));
    // Braking at `acceleration` from sqrt(2 * a * left) stops within left: 4 at a = 8 and left =
    // 1.
    now = std::min(now, std::sqrt(2.0f * std::max(acceleration, 0.001f) * left) + acceleration * dt);
    const float move = std::min(now * dt, left - std::max(stoppingDistance, 0.0f));
    velocity_ = way * now;
    if (updatePosition && move > 0.0f) t->SetPosition(t->position() + way * move);
    if (updateRotation) t->SetRotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(way), angularSpeed * dt));
}

} // namespace engine
