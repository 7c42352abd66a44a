/*
 * Moves and turns the replay camera once a frame from real elapsed time. OnFrame eases
 * currentTargetPos toward the target, drifts the camera while it is far from the goal nearest that
 * target, clamps it into its box and then looks at the eased point. OnStart records the home
 * position that Prepare later returns to, so it has to run first.
 */
#include "race_view/cameras/ReplayCamera.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "session/arena/FootballGoal.h"

namespace {
constexpr float kMaxRealStep = 0.5f;
constexpr float kDriftRate = 0.025f;
} // namespace

engine::Camera* ReplayCamera::camera() {
    if (!_camera) _camera = gameObject()->GetComponent<engine::Camera>();
    return _camera.get();
}

FootballGoal* ReplayCamera::getNearestGoal(engine::Vector3 to) {
    FootballGoal* nearest = nullptr;
    float best = 0.0f;
    for (const auto& goal : FootballGoal::all) {
        if (!goal) continue;
        const float d = (goal->transform()->position() - to).sqrMagnitude();
        // The strict comparison keeps the earlier goal on a tie; squared distances order the goals
        // the same way as true ones.
        if (!nearest || d < best) {
            nearest = goal.get();
            best = d;
        }
    }
    return nearest;
}

void ReplayCamera::LimitPosition() {
    if (!minObj || !maxObj) {
        if (!warnedNoBox_) Debug::LogWarning("replay camera without its box: not clamped");
        warnedNoBox_ = true;
        return;
    }
    const engine::Vector3 lo = minObj->transform()->position();
    const engine::Vector3 hi = maxObj->transform()->position();
    engine::Vector3 p = transform()->position();
    // Gives a defined result even if the corners are swapped, where std::clamp would not: with a
    // 10 and b 4, a v of 7 gives 10 and 12 gives 4.
    auto clamp = [](float v, float a, float b) { return v < a ? a : std::min(v, b); };
    p = {clamp(p.x, lo.x, hi.x), clamp(p.y, lo.y, hi.y), clamp(p.z, lo.z, hi.z)};
    transform()->SetPosition(p);
}

void ReplayCamera::Prepare() {
    transform()->SetPosition(startPos);
    // Jumps straight to the target, so a new replay does not begin with a sweep from the old look
    // point.
    if (target) currentTargetPos = target->position();
}

float ReplayCamera::getRealDeltaTime() {
    const float now = engine::Time::realtimeSinceStartup();
    const float e = now - lastRealtime;
    lastRealtime = now;
    return e;
}

void ReplayCamera::OnStart() {
    startPos = transform()->position();
    currentTargetPos = target ? target->position() : transform()->position() + transform()->forward();
    lastRealtime = engine::Time::realtimeSinceStartup();
    // Replaces any pace set before the start.
    moveSpeed = 3.0f;
    minObj = engine::GameObject::Find("MinObj_Replay");
    maxObj = engine::GameObject::Find("MaxObj_Replay");
}

void ReplayCamera::OnFrame() {
    const float e = getRealDeltaTime();
    // A step over half a second, as after a stall, is dropped. The clock was restamped above, so
    // the next frame measures only its own time.
    if (e > kMaxRealStep || !target) return;
    const engine::Vector3 aim = target->position();
    // At 0.02 s and a pace of 3 this closes 6% of the gap.
    currentTargetPos += (aim - currentTargetPos) * (e * moveSpeed);
    engine::Transform* self = transform();
    // Nearest to the target, not to the camera, so the chosen goal can change as the target moves.
    if (FootballGoal* goal = getNearestGoal(aim);
        goal && engine::Vector3::Distance(self->position(), goal->transform()->position()) > MinDistance) {
        const engine::Vector3 at = self->position();
        const float dx = currentTargetPos.x - at.x;
        const float dz = currentTargetPos.z - at.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        // dx and dz already carry the distance, so the step grows with its square: over 0.02 s, 40
        // units away gives k 0.02 and a move of 0.8, while 20 units away gives 0.2.
        const float k = kDriftRate * e * length;
        self->SetPosition(at + engine::Vector3(dx * k, 0.0f, dz * k));
        LimitPosition();
    }
    self->LookAt(currentTargetPos, engine::Vector3::up());
}

void ReplayCamera::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(target);
    map.Remap(minObj);
    map.Remap(maxObj);
    map.Remap(_camera);
}
