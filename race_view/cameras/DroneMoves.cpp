/*
 * Computes camera moves, orbit and clock changes without keeping state of its own: the rigidbody,
 * the orbit point and the countdown come in by reference and are updated in place. Both SafeMove
 * and KeepOnThisSide cast rays from a centre and use radius as the distance to keep from a
 * surface. Every clock change writes both Settings::DirectorTimeScale and the session's time
 * scale, so the two agree. Step only starts the countdown; the caller must go on calling
 * CountDownStep with real seconds to end it.
 */
#include "race_view/cameras/DroneMoves.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "menus/Settings.h"
#include "session/GameSession.h"

using engine::Vector3;

namespace drone {

Vector3 SafeMove(Vector3 from, Vector3 m, float radius, int mask) {
    if (m.sqrMagnitude() < kTiny) return Vector3::zero();
    engine::RaycastHit hit;
    // The ray reaches radius beyond the move, so the centre stops short of the wall. A move of 0.1
    // with radius 1 is checked over 1.1.
    if (!engine::Physics::Raycast(from, m.normalized(), hit, m.magnitude() + radius, mask)) return m;
    const Vector3 n = hit.normal;
    // Removes the part of the move that points into the surface. With m = (3, -1, 0) and n = (0,
    // 1, 0) the dot product is -1 and (3, 0, 0) remains.
    const Vector3 slid = m - n * Vector3::Dot(m, n);
    // A head-on move has nothing left to slide, and such a short vector gives no usable ray
    // direction.
    if (slid.sqrMagnitude() < kTiny) return Vector3::zero();
    // The second ray covers corners, where sliding along one wall would run into another.
    if (engine::Physics::Raycast(from, slid.normalized(), hit, slid.magnitude() + radius, mask)) return Vector3::zero();
    return slid;
}

void MoveWithCollision(engine::Transform* obj, Vector3 m, float radius, int mask) {
    if (!obj || m.sqrMagnitude() < kTiny) return;
    const Vector3 s = SafeMove(obj->position(), m, radius, mask);
    if (s.sqrMagnitude() > 0.0f) obj->SetPosition(obj->position() + s);
}

void KeepOnThisSide(Vector3 from, engine::Transform* body, float radius, int mask) {
    if (!body) return;
    const Vector3 to = body->position() - from;
    const float distance = to.magnitude();
    // With both positions equal there is no direction, and the division below would be by zero.
    if (distance <= 0.00001f) return;
    const Vector3 dir = to / distance;
    engine::RaycastHit hit;
    // With a wall 4 units away and radius 1 the body ends up 3 units from the starting point.
    if (engine::Physics::Raycast(from, dir, hit, distance, mask)) body->SetPosition(hit.point - dir * radius);
}

engine::Rigidbody* AddBodyRigidbody(engine::GameObject* body) {
    auto* rig = body->AddComponent<engine::Rigidbody>();
    rig->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    rig->SetUseGravity(false);
    rig->SetMass(1.0f);
    // Strong damping, because PullBody adds velocity on every step and the body would otherwise
    // overshoot the stick.
    rig->SetDrag(10.0f);
    rig->SetAngularDrag(10.0f);
    rig->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    return rig;
}

engine::SphereCollider* AddBodySphere(engine::GameObject* body, std::shared_ptr<engine::PhysicMaterial> material) {
    auto* sphere = body->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(1.0f);
    sphere->SetSharedMaterial(std::move(material));
    return sphere;
}

void PullBody(engine::Transform* body, engine::Transform* stick, engine::Rigidbody& rig, float dt, bool linked,
              float radius, int mask) {
    const Vector3 v = rig.velocity();
    // Physics does not move the body at time scale zero, so its transform is changed directly. At
    // dt = 0.02 it covers 10% of the remaining way and 6% of the turn per step.
    if (engine::Time::timeScale() == 0.0f) {
        MoveWithCollision(body, (stick->position() - body->position()) * (dt * 5.0f), radius, mask);
        body->SetRotation(engine::Quaternion::Slerp(body->rotation(), stick->rotation(), dt * 3.0f));
        return;
    }
    // A linked body gets its pose from the caller, and forces would work against that.
    if (linked) return;
    // Each cross product is the axis that turns one direction onto the other, with the sine of the
    // angle as its length, so it vanishes once they line up. The forward pair alone would leave
    // roll uncorrected; the right pair adds it.
    rig.SetAngularVelocity(Vector3::Cross(body->forward(), stick->forward()) * 10.0f +
                           Vector3::Cross(body->right(), stick->right()) * 10.0f);
    // A spring with slight damping. A gap of 2 and a speed of 1 along it give a velocity change of
    // 2 * 3 - 0.1 = 5.9.
    rig.AddForce((stick->position() - body->position()) * 3.0f - v * 0.1f, engine::ForceMode::VelocityChange);
}

void Orbit(engine::Transform* body, engine::Rigidbody& rig, Vector3& point, engine::Vector2 turn, Vector3 centre,
           float distance, float dt) {
    if (engine::Time::timeScale() <= 0.0f) return;
    point += (body->up() * turn.y + body->right() * turn.x) * (dt * 5.0f);
    Vector3 dir = point - centre;
    // A point on the centre has no direction. Zero keeps it there instead of normalizing a vector
    // without length.
    dir = dir.magnitude() < 0.00001f ? Vector3::zero() : dir.normalized();
    // Sideways shifts lengthen the radius, so the point is put back: at 5 units from the centre
    // with distance 3 it returns to 3 in the same direction.
    point = centre + dir * distance;
    rig.AddForce((point - body->position()) * 2.0f - rig.velocity() * 0.1f, engine::ForceMode::VelocityChange);
}

void Freeze(bool online) {
    if (online) return;
    Settings::DirectorTimeScale = 0.0f;
    GameSession::SetTimeScale(0.0f);
}

void Play(float speed) {
    Settings::DirectorTimeScale = speed;
    GameSession::SetTimeScale(speed);
}

void Step(float& pauseFor) {
    GameSession::SetTimeScale(1.0f);
    Settings::DirectorTimeScale = 1.0f;
    // Real seconds, counted by CountDownStep. A first camera step of 0.02 brings it to -0.01 and
    // freezes the game again.
    pauseFor = 0.01f;
}

void CountDownStep(float& pauseFor, float dt, bool online) {
    // Nothing is pending, so a game running normally is not frozen by the later checks.
    if (pauseFor <= 0.0f) return;
    pauseFor -= dt;
    if (pauseFor < 0.0f && !online) {
        GameSession::SetTimeScale(0.0f);
        Settings::DirectorTimeScale = 0.0f;
    }
}

std::optional<std::size_t> NextSpeed(std::span<const float> cycle, float current) {
    // Compares floats exactly, so current must be an unchanged value from the cycle. For {1, 0.5,
    // 0.25}, 0.25 gives index 0 and 0.3 gives none.
    for (std::size_t i = 0; i < cycle.size(); ++i)
        if (cycle[i] == current) return (i + 1) % cycle.size();
    return std::nullopt;
}

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Passes null on for a missing object or child, and Show ignores null, so ShowToggle also works on
// a button that lacks an icon.
engine::GameObject* Child(engine::GameObject* go, const char* name) {
    if (!go) return nullptr;
    engine::Transform* t = go->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

void ShowToggle(engine::GameObject* button, bool on) {
    Show(Child(button, "icon_d"), on);
    Show(Child(button, "icon"), !on);
}

// Searches depth first and returns the first match, going through a child's whole subtree before
// its next sibling. The starting transform is not tested itself and must not be null.
engine::Transform* Descendant(engine::Transform* t, const char* name) {
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* c = t->GetChild(i);
        if (c->gameObject()->name() == name) return c;
        if (engine::Transform* deeper = Descendant(c, name)) return deeper;
    }
    return nullptr;
}

} // namespace drone
