/*
 * Steadies a tilted car by moving its centre-of-mass marker. Each frame compares roll and pitch
 * with a threshold: below it the marker rests at its starting place, and from there on it is
 * lowered and shifted along one axis while spin is capped harder. A respawn puts the marker back
 * and starts a short countdown of high angular drag. The starting place and the normal drag are
 * saved during start-up so that both can be restored.
 */
#include "car/vehicle/CarAntiRollBar2.h"

#include <cmath>

#include "car/vehicle/UlvekCarControl.h"
#include "core/Debug.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

using engine::Vector3;

float RollAssistFraction(float angle, float threshold, float maxRoll) {
    const float range = maxRoll - threshold;
    if (range == 0.0f) return 0.0f;
    // Signed, 0 at the threshold, 1 at maxRoll and not clamped beyond. With 30 and 70, an angle of
    // -50 gives (-50 + 30) / 40 = -0.5. Inside the threshold the sign would flip, so callers check
    // the angle first.
    const float u = angle >= 0.0f ? (angle - threshold) / range : (angle + threshold) / range;
    return std::isfinite(u) ? u : 0.0f;
}

float SignedAngle180(float degrees) {
    // 350 becomes -10, so a slight tilt the other way is not taken for a large one; exactly 180
    // and -180 stay as they are.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    else if (a < -180.0f) a += 360.0f;
    return a;
}

engine::Rigidbody* CarAntiRollBar2::rigidbody() const { return GetComponent<engine::Rigidbody>(); }

void CarAntiRollBar2::OnCreate() {
    control = engine::Ref<UlvekCarControl>(GetComponent<UlvekCarControl>());
    if (engine::Rigidbody* rb = rigidbody()) angularDrag = rb->angularDrag();
}

void CarAntiRollBar2::OnStart() {
    if (!control) control = engine::Ref<UlvekCarControl>(GetComponent<UlvekCarControl>());
    if (!centerOffMass && control) centerOffMass = control->CenterOfMass;
    if (engine::GameObject* marker = centerOffMass.get()) orginalCenterPos = marker->transform()->localPosition();
}

void CarAntiRollBar2::OnCarRespawned() {
    PlaceMarker(orginalCenterPos);
    Debug::Log("CarAntiRollBar2 : ResetCar", this);
    respawned = kRespawnFrames;
}

void CarAntiRollBar2::PlaceMarker(Vector3 local) {
    if (engine::GameObject* marker = centerOffMass.get()) marker->transform()->SetLocalPosition(local);
    if (UlvekCarControl* c = control.get()) c->FixCenterOfMass();
}

void CarAntiRollBar2::CountDown(engine::Rigidbody& rb) {
    if (respawned <= 0) return;
    rb.SetAngularDrag(1000.0f);   // held while counting: the gravity step rewrites it
    --respawned;
    // Counting from 5, the drag is 1000 for three frames and the saved value returns on the
    // fourth.
    if (respawned <= 1) {
        rb.SetAngularDrag(angularDrag);
        respawned = 0;
    }
}

void CarAntiRollBar2::OnFrame() {
    engine::Rigidbody* rb = rigidbody();
    if (!rb) return;
    CountDown(*rb);
    const Vector3 euler = transform()->localEulerAngles();
    currentAngleX = SignedAngle180(euler.x);
    currentAngleZ = SignedAngle180(euler.z);
    currentAngularVel = rb->angularVelocity().magnitude();
    const float t = rollThreshold;
    const bool rolled = std::fabs(currentAngleZ) >= t;
    const bool pitched = std::fabs(currentAngleX) >= t;
    if (!rolled && !pitched) {
        PlaceMarker(orginalCenterPos);
        rb->SetMaxAngularVelocity(10.0f);
        return;
    }
    // Starts from the saved place each frame, so the offsets do not add up. Pitch takes precedence
    // when both angles are past the threshold.
    Vector3 local = orginalCenterPos;
    if (pitched) {
        const float u = RollAssistFraction(currentAngleX, t, maxRoll);
        local += Vector3(0.0f, -std::fabs(u) * downRange, -u * sideRange);
    } else {
        const float u = RollAssistFraction(currentAngleZ, t, maxRoll);
        local += Vector3(u * sideRange, -std::fabs(u) * downRange, 0.0f);
    }
    rb->SetMaxAngularVelocity(1.0f);
    PlaceMarker(local);
}

void CarAntiRollBar2::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(centerOffMass);
    map.Remap(control);
}
