// What the car event records do to a session: nitro and drift switched on and off in either
// direction, and the jump routine of a live or goal-replay session.
#include "replay/CarEventActions.h"

#include <cmath>

#include "car/vehicle/CarControl.h"
#include "car/vehicle/CarPhysicsController.h"
#include "car/vehicle/CarSound.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/GameData.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/GameSession.h"
#include "world/Jumper.h"

namespace {

// Dead zone of both inputs. The comparisons are strict, so an input of exactly 0.1 adds no flip.
constexpr float kFlipThreshold = 0.1f;
constexpr float kSideTorque = 300000.0f;
constexpr float kSideForce = 50000.0f;
constexpr float kPitchTorque = 300000.0f;
constexpr float kPitchForce = 40000.0f;
// Both waits are in seconds.
constexpr float kShakeFor = 0.1f;
constexpr float kFlipWait = 0.1f;

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A null car, or one without a control, counts as off the ground. The landing loop of the jump
// depends on this to reach its own null check.
bool OnGround(const NetworkRigidbody* car) {
    const CarControl* c = car ? car->carControl.get() : nullptr;
    return c && c->wheelFlOnGround && c->wheelFrOnGround && c->wheelRlOnGround && c->wheelRrOnGround;
}

void ShakeCamera(bool on) {
    if (SoccerCamera* camera = SoccerCamera::Instance.get()) camera->ShakeCam(on);
}

Jumper* JumperOf(NetworkRigidbody* car) { return car->gameObject()->GetComponentInChildren<Jumper>(true); }

} // namespace

// ---- nitro

engine::Routine NosAction::Apply(GameSession* session, bool) {
    // Applying is the same as crossing the start time forward, so live play and seeking share one
    // effect.
    Start(session, true);
    co_return;
}

void NosAction::Switch(GameSession* session, bool forward, bool on, bool nameSession) {
    // Skips the switch when the clock has passed the neighbour as well, whose own state then
    // counts. With on at 3 and off at 4, a seek from 2 to 10 leaves the on record idle because
    // Next ended before 10. Going back from 10 to 2, undoing the off record would turn nitro on
    // again, but Prev started at 3, later than 2, so it returns.
    if (forward ? (Next && Next->TimeEnd < session->currentTime) : (Prev && Prev->TimeStart > session->currentTime)) {
        return;
    }
    // The car is looked up once and kept; an empty reference leads to a new search on the next
    // call.
    if (!car) car = session->FindCar(CarId);
    if (!car) {
        Debug::LogError("Can not find car " + std::to_string(CarId) +
                        (nameSession ? " of session " + session->gameObject()->name() : std::string()));
        return;
    }
    session->switchNos(car.get(), on);
}

void NosOnAction::Start(GameSession* session, bool forward) {
    // The direction doubles as the state: forward turns nitro on, backward turns it off again.
    Switch(session, forward, forward, true);
}

void NosOffAction::Start(GameSession* session, bool forward) {
    // The reverse of the on record: undoing a switch-off turns nitro back on.
    Switch(session, forward, !forward, false);
}

// ---- drift

namespace {

// Shared by both drift records. No neighbour is consulted, unlike nitro, so the last record
// applied decides the state. Physics and sound are set independently, and a car lacking one still
// gets the other.
void SetDrift(GameSession* session, std::int32_t carId, bool on) {
    NetworkRigidbody* car = session->FindCar(carId);
    if (!car) {
        Debug::LogError("Can not find car " + std::to_string(carId));
        return;
    }
    using State = CarPhysicsController::CarPhysicsState;
    if (CarPhysicsController* physics = car->PhysicsController()) physics->SetCarPhysicsState(on ? State::Drift : State::Normal);
    if (CarSound* sound = car->Sound()) sound->skidMaxVolume = on ? 2.0f : 0.2f;
}

} // namespace

engine::Routine DriftStartAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void DriftStartAction::Start(GameSession* session, bool forward) { SetDrift(session, CarId, forward); }

engine::Routine DriftStopAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void DriftStopAction::Start(GameSession* session, bool forward) { SetDrift(session, CarId, !forward); }

// ---- jump

JumpAction::Flip JumpAction::FlipFor(float steer, float motor, int gear) {
    // Steering and pitch are chosen separately and add up. Steer -0.5, motor 0.5 and gear 1 give
    // torque {300000, 0, 300000} and force {-50000, 0, 40000}. With both inputs inside the dead
    // zone everything stays zero.
    Flip flip;
    if (steer < -kFlipThreshold) {
        flip.torque = {0.0f, 0.0f, kSideTorque};
        flip.force = {-kSideForce, 0.0f, 0.0f};
    } else if (steer > kFlipThreshold) {
        flip.torque = {0.0f, 0.0f, -kSideTorque};
        flip.force = {kSideForce, 0.0f, 0.0f};
    }
    // The gear gives the pitch its direction, and the motor input only has to be above the
    // threshold. Gear 0 or a negative motor input adds no pitch.
    if (motor > kFlipThreshold) {
        if (gear == -1) {
            flip.torque.x = -kPitchTorque;
            flip.force.z = -kPitchForce;
        } else if (gear >= 1) {
            flip.torque.x = kPitchTorque;
            flip.force.z = kPitchForce;
        }
    }
    return flip;
}

engine::Routine JumpAction::Apply(GameSession* session, bool) {
    // Keeps the record alive in the routine's frame, because JumpVector and TorqueVector are read
    // again after a wait. It is null when no shared pointer owns the record.
    const auto self = weak_from_this().lock();
    engine::Ref<NetworkRigidbody> car = session->FindCar(CarId);
    if (!car) {
        Debug::LogError("Can not find car " + std::to_string(CarId));
        co_return;
    }
    if (!car->carControl) {
        Debug::LogError("Car control is null");
        co_return;
    }
    // A car without all four wheels down gets no impulse and goes straight to the wait for
    // landing.
    if (OnGround(car.get())) {
        ++car->jumpCount;
        car->lastJumpTime = engine::Time::time();
        engine::Rigidbody* body = car->rigidbody();
        // Vectors that are not finite are logged and kept away from the physics body. The jump
        // itself still counts and runs on.
        if (body && Finite(JumpVector) && Finite(TorqueVector)) {
            body->AddRelativeForce(JumpVector, engine::ForceMode::Impulse);
            body->AddRelativeTorque(TorqueVector, engine::ForceMode::Impulse);
        } else if (body) {
            Debug::LogError("jump vectors are not finite for car " + std::to_string(CarId));
        }
        // The count returns to 0 only on landing, so 2 means another jump was applied before that
        // reset. The flip comes on top of the recorded impulses, and a third jump adds none.
        if (body && car->jumpCount == 2) {
            const CarControl* control = car->carControl.get();
            const Flip flip = FlipFor(control->steerInput, control->motorInput, control->gearInput);
            body->AddRelativeTorque(flip.torque, engine::ForceMode::Impulse);
            body->AddRelativeForce(flip.force, engine::ForceMode::Impulse);
        }
        // Gives the impulses time to lift the car. Without this wait the loop below could find all
        // wheels still down and end the jump at once.
        co_await engine::WaitForSeconds(kFlipWait);
        if (!car) {
            Debug::LogError("car is null");
            co_return;
        }
        // From here on the car may have gone during a wait, so it is tested again after each one
        // before use.
        if (Jumper* jumper = JumperOf(car.get())) jumper->JumpOn();
        if (car->IsMine()) {
            car->isJumping = true;
            car->JumpVector = JumpVector;
            car->JumpTorqueVector = TorqueVector;
        }
        if (car->IsMine() && !session->IsReplay) {
            ShakeCamera(true);
            co_await engine::WaitForSeconds(kShakeFor);
            // Switched off before the car is tested, so losing the car cannot leave the camera
            // shaking.
            ShakeCamera(false);
            if (!car) {
                Debug::LogError("car is null");
                co_return;
            }
            GameData::JumpOn(car->rigidbody() ? car->rigidbody()->position() : car->transform()->position());
        }
    }
    // A lost car makes OnGround false, which leads into the body and its null check. The loop
    // therefore ends normally only with a car that exists.
    while (!OnGround(car.get())) {
        if (!car) {
            Debug::LogError("car is null");
            co_return;
        }
        co_await engine::NextFrame();
    }
    // The count and the jumper are reset for any car; the flag, the shake and the report below are
    // limited to the player's own car, the last two also to sessions that are not replays.
    car->lastJumpTime = 0.0f;
    car->jumpCount = 0;
    if (Jumper* jumper = JumperOf(car.get())) jumper->JumpOff();
    if (!car->IsMine()) co_return;
    car->isJumping = false;
    if (session->IsReplay) co_return;
    ShakeCamera(true);
    co_await engine::WaitForSeconds(kShakeFor);
    ShakeCamera(false);
    if (!car) {
        Debug::LogError("car is null");
        co_return;
    }
    // The body's position is preferred, with the transform as fallback when there is no body.
    GameData::JumpOff(car->rigidbody() ? car->rigidbody()->position() : car->transform()->position());
}
