/*
 * Puts a body that has left the level box back inside it. Each physics step reads the two corner
 * markers, corrects the body's position axis by axis and writes it back only if something changed.
 * The markers are taken from the session when it exists, so a car that starts before the session
 * keeps looking.
 */
#include "car/vehicle/PreventBelowGround.h"

#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "session/GameSession.h"

using engine::Vector3;

namespace {
// Leaves a small overshoot alone. With min 0, threshold 0.1 and push 0.4, -0.05 stays as it is
// while -0.2 becomes 0.4, clear of the face. Expects min to be no greater than max.
bool KeepInside(float& p, float min, float max, float threshold, float push) {
    if (p < min - threshold) {
        p = min + push;
        return true;
    }
    if (p > max + threshold) {
        p = max - push;
        return true;
    }
    return false;
}
} // namespace

bool KeepInsideBox(Vector3& p, Vector3 min, Vector3 max, float threshold, float push) {
    bool moved = KeepInside(p.x, min.x, max.x, threshold, push);
    // The |= operator does not short-circuit, so a car outside on several axes is corrected on all
    // of them in one call.
    moved |= KeepInside(p.y, min.y, max.y, threshold, push);
    moved |= KeepInside(p.z, min.z, max.z, threshold, push);
    return moved;
}

void PreventBelowGround::FindCorners() {
    const GameSession* s = GameSession::Instance.get();
    if (!s) return;
    // Fills only an empty slot, so a marker assigned beforehand is kept.
    if (!minObj) minObj = s->MinObj;
    if (!maxObj) maxObj = s->MaxObj;
}

void PreventBelowGround::OnStart() {
    if (!rb) rb = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    FindCorners();
}

void PreventBelowGround::OnPhysicsStep() {
    if (!minObj || !maxObj) FindCorners();
    engine::GameObject* lo = minObj.get();
    engine::GameObject* hi = maxObj.get();
    engine::Rigidbody* body = rb.get();
    if (!lo || !hi || !body) return;
    Vector3 p = body->position();
    if (KeepInsideBox(p, lo->transform()->position(), hi->transform()->position(), threshould, pushOffset)) body->SetPosition(p);
}

void PreventBelowGround::RemapReferences(const engine::ReferenceMap& map) { map.Remap(rb); }
