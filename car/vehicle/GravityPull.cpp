/*
 * Decides at each physics step which way and how hard the car is pulled, and can put a flipped car
 * back on its wheels. After OnStart has gathered the references, OnPhysicsStep measures the tilt,
 * adds the pull in interstellar scenes, updates carFlippedAndStationary and lets ApplySessionState
 * choose damping and wall press. The gravity chosen there acts in the next step's pull.
 * DoHardReset relies on the flag from the latest step.
 */
#include "car/vehicle/GravityPull.h"

#include <cmath>

#include "car/vehicle/CarAntiRollBar2.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/JumpValue.h"
#include "engine/Transform.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "session/GameSession.h"
#include "startup/SceneParameters.h"
#include "world/Gravitron.h"

using engine::Vector3;

bool IsFlippedAndStationary(float dot, float speed, float angularSpeed) {
    // An upright car gives -1, one on its side 0 and one on its roof 1, so -0.3 means a tilt of
    // more than about 72 degrees.
    return dot > -0.3f && speed < 0.5f && angularSpeed < 0.5f;
}

Vector3 WallPressForce(float rocketY, int wheelWallCount) {
    // Four wheels give the full rocketY; with rocketY 8, two wheels give 4.
    return Vector3(0.0f, rocketY * static_cast<float>(wheelWallCount) * 0.25f, 0.0f);
}

engine::Rigidbody* GravityPull::rigidbody() const { return GetComponent<engine::Rigidbody>(); }

void GravityPull::OnStart() {
    session = GameSession::Instance;
    gravitron = engine::Ref<Gravitron>(Gravitron::instance());
    if (!currentCarControl) currentCarControl = engine::Ref<CarControl>(GetComponent<CarControl>());
    if (!cForce) cForce = engine::Ref<engine::ConstantForce>(GetComponent<engine::ConstantForce>());
    if (!cForce) cForce = engine::Ref<engine::ConstantForce>(gameObject()->AddComponent<engine::ConstantForce>());
    const SceneParameters* parameters = SceneParameters::Instance();
    interstellar_ = parameters && parameters->Interstellar;
    // The engine's gravity is switched off because OnPhysicsStep adds its own pull; otherwise both
    // would act.
    if (interstellar_)
        if (engine::Rigidbody* rb = rigidbody()) rb->SetUseGravity(false);
}

Vector3 GravityPull::GravityDirection() const {
    // ResetCarNew repeats this height test, and the two must agree or a car would be set down
    // against its gravity.
    const Gravitron* g = gravitron.get();
    if (g && transform()->position().y >= g->height()) return Vector3::up();
    return Vector3::down();
}

bool GravityPull::Interstellar() const { return interstellar_; }

float GravityPull::RocketY() const {
    // A JumpValue on the car takes precedence over the session's force.
    if (const JumpValue* jump = GetComponent<JumpValue>()) return jump->rocketForce.y;
    const GameSession* s = session.get();
    return s ? s->rocketForce.y : 0.0f;
}

// A car counting down its respawn keeps the damping the roll assist set.
bool GravityPull::RespawnHold() const {
    const CarAntiRollBar2* assist = GetComponent<CarAntiRollBar2>();
    return assist && assist->respawned > 0;
}

void GravityPull::ApplySessionState(engine::Rigidbody& rb, const GameSession& s) {
    const CarControl* c = currentCarControl.get();
    if (!c) return;
    engine::ConstantForce* force = cForce.get();
    // Only the angular damping is held back; linear drag and gravity still change.
    const bool hold = RespawnHold();
    if (!c->grounded && !c->wallWalk) {
        rb.SetDrag(0.0f);
        gravity = s.airGravity;
        if (!hold) rb.SetAngularDrag(s.angularDrag);
    } else if (c->wallWalk && rb.velocity().magnitude() > 1.0f) {
        // At speed 1 or less a car on a wall falls to the last branch, which drops the press and
        // restores 9.8.
        gravity = 0.0f;
        if (!hold) rb.SetAngularDrag(0.0f);
        rb.SetDrag(s.drag);
        if (force) force->relativeForce = WallPressForce(RocketY(), c->wheelWallCount);
    } else {
        gravity = 9.8f;
        if (!hold) rb.SetAngularDrag(0.0f);
        rb.SetDrag(0.0f);
        if (force) force->relativeForce = Vector3::zero();
    }
}

void GravityPull::OnPhysicsStep() {
    engine::Rigidbody* rb = rigidbody();
    if (!rb) return;
    const Vector3 g = GravityDirection();
    const Vector3 up = transform()->up();
    vectorAngle = up.sqrMagnitude() < 1e-30f ? 0.0f : Vector3::Angle(g, up);
    dotProduct = Vector3::Dot(g, up);
    // Multiplying by mass makes the acceleration equal for light and heavy cars.
    if (Interstellar()) rb->AddForce(g * (gravity * rb->mass()));
    carFlippedAndStationary =
        IsFlippedAndStationary(dotProduct, rb->velocity().magnitude(), rb->angularVelocity().magnitude());
    if (!session) session = GameSession::Instance;   // a session made after the car
    if (const GameSession* s = session.get()) ApplySessionState(*rb, *s);
}

void GravityPull::DoHardReset() {
    if (carFlippedAndStationary) ResetCarNew();
}

void GravityPull::ResetCarNew() {
    Vector3 d = Vector3::up();
    float roll = 0.0f;
    if (const Gravitron* g = gravitron.get(); g && transform()->position().y >= g->height()) {
        d = Vector3::down();
        roll = 180.0f;
    }
    const float yaw = transform()->localEulerAngles().y;
    const engine::Quaternion rotation = engine::Quaternion::Euler(0.0f, yaw, roll);
    // Moves the car one unit against its gravity to give it room to turn; above the gravitron that
    // is downwards, with a roll of 180 degrees.
    const Vector3 position = transform()->position() + d;
    if (engine::Rigidbody* rb = rigidbody()) {
        // Without zeroing both velocities the car would carry its old motion into the new pose.
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
        rb->SetRotation(rotation);
        rb->SetPosition(position);
    } else {
        transform()->SetLocalRotation(rotation);
        transform()->SetPosition(position);
    }
    if (CarControl* c = currentCarControl.get()) {
        c->motorInput = 0.0f;
        c->brakeInput = 1.0f;
        c->steerInput = 0.0f;
    }
    if (CarAntiRollBar2* assist = GetComponent<CarAntiRollBar2>()) assist->OnCarRespawned();
}

// session and gravitron are left out; OnStart takes them from the global instances.
void GravityPull::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(currentCarControl);
    map.Remap(cForce);
}
