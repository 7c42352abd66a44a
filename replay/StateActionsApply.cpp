// What the motion records do to a session: car and ball samples put the car and the ball
// where they were, between samples interpolated; a ball hit re-applies its strike.
#include "replay/StateActions.h"

#include <algorithm>
#include <cmath>

#include "ai/AICar.h"
#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/ReplayCamera.h"
#include "replay/FootballTeam.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionUtil.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"

namespace {

constexpr float kHitWindow = 2.0f;
// Above this gap between two samples a car is held at the first one instead of being moved between
// them.
constexpr float kCarHoldGap = 0.5f;
// Above this gap Apply puts the car straight at the next sample. A gap of 0.8 holds the car, one
// of 1.4 makes it jump.
constexpr float kCarJumpGap = 1.0f;
constexpr float kBallSnapGap = 1.0f;
// Lower limit for the divisor in the ball's speed and rate, so samples at the same time do not
// divide by zero.
constexpr float kBallMinGap = 0.1f;
// Lower limit for the frame time when a velocity is derived from a move; a frame time of 0 would
// otherwise divide by zero.
constexpr float kMinFrameDelta = 0.001f;

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Accepts a null body. Only the velocities are cleared; the constraints stay as they are.
void Stop(engine::Rigidbody* body) {
    if (!body) return;
    body->SetVelocity(engine::Vector3::zero());
    body->SetAngularVelocity(engine::Vector3::zero());
}

// A read rotation is quantised and a little off unit length; the transform takes it unit.
void Place(engine::Transform* transform, const engine::Vector3& position, const engine::Quaternion& rotation) {
    transform->SetPosition(position);
    transform->SetRotation(engine::Quaternion::Normalize(rotation));
}

std::string SessionName(const GameSession* session) { return session->gameObject()->name(); }

// Keeps a record alive for a routine that outlives its node in the log.
std::shared_ptr<GameAction> Hold(GameAction* action) { return action ? action->weak_from_this().lock() : nullptr; }

} // namespace

// ---- CarStateAction

void CarStateAction::setInput(float motor, float steer, float brake, float handbrake) {
    CarControl* control = carControl.get();
    if (!control) return;
    control->steerInput = steer;
    control->motorInput = motor;
    control->brakeInput = brake;
    control->handbrakeInput = handbrake;
}

namespace {

// Finds the car by id when the link is unset or its car is gone, with its control.
void Link(GameSession* session, engine::Ref<NetworkRigidbody>& rigid, engine::Ref<CarControl>& control, std::int32_t id) {
    if (!rigid && session) rigid = session->FindCar(id);
    if (rigid && !control) {
        // Prefers the control the car already holds and searches its object only when there is
        // none; the result may still be empty, which setInput tolerates.
        control = rigid->carControl ? rigid->carControl.get() : rigid->gameObject()->GetComponent<CarControl>();
    }
}

} // namespace

// Puts the car at this sample and refreshes the links that Interpolate relies on. A sample in the
// middle of the chain gets its recorded inputs; the first and the last one park the car.
void CarStateAction::Start(GameSession* session, bool forward) {
    // Skips a sample the session has already moved past: going forward at 12, a record whose next
    // sample ended at 10 does nothing, because a later one decides the pose.
    if (forward ? (Next && Next->TimeEnd < session->currentTime) : (Prev && Prev->TimeStart > session->currentTime)) {
        return;
    }
    Link(session, rigid, carControl, CarId);
    NetworkRigidbody* car = rigid.get();
    if (!car) {
        Debug::LogWarning("rigid is null for car " + std::to_string(CarId));
        return;
    }
    // A pose with a NaN or infinity drops the whole sample, inputs included.
    if (!GameSessionUtil::IsFinitePose(Position, Rotation)) return;
    engine::Rigidbody* body = car->rigidbody();
    // At either end of the chain there is no motion to continue, so the car stands still with no
    // motor or steer and with full brake and handbrake.
    if (!Prev || !Next) {
        Place(car->transform(), Position, Rotation);
        Stop(body);
        setInput(0.0f, 0.0f, 1.0f, 1.0f);
        return;
    }
    if (session->IsReplay && !car->visible) car->setVisible(true);
    // The unit rotation replaces the record's own. PackedRotation accepts this form too, so
    // writing the record after playback still gives the integer it was read with.
    Rotation = engine::Quaternion::Normalize(Rotation);
    if (body) {
        body->SetPosition(Position);
        body->SetRotation(Rotation);
    }
    setInput(MotorInput, SteerInput, BrakeInput, HandbrakeInput);
    // Interpolate will hold the car over such a gap, so no speed may be left to carry it away.
    if (Next->TimeStart - TimeStart > kCarHoldGap) Stop(body);
}

// Moves nothing; it only renews the links in case the car or its control has been replaced
// meanwhile.
void CarStateAction::End(GameSession* session, bool) { Link(session, rigid, carControl, CarId); }

// Sets the car between this sample and the next, with t running from 0 here to 1 there. It does
// not look the car up, so it does nothing until Start or End has linked it.
void CarStateAction::Interpolate(GameSession*, bool, float t) {
    NetworkRigidbody* car = rigid.get();
    if (!Next || !car) return;
    engine::Rigidbody* body = car->rigidbody();
    engine::Transform* transform = car->transform();
    // Samples at 3.0 and 3.8 are 0.8 apart, so the car waits at the first with the brakes on
    // instead of gliding slowly to the second.
    if (Next->TimeStart - TimeStart > kCarHoldGap) {
        if (!GameSessionUtil::IsFinitePose(Position, Rotation)) return;
        Place(transform, Position, Rotation);
        Stop(body);
        setInput(0.0f, 0.0f, 1.0f, 1.0f);
        return;
    }
    if (!GameSessionUtil::IsFinitePose(Position, Rotation) || !GameSessionUtil::IsFinitePose(Next->Position, Next->Rotation) ||
        !std::isfinite(t)) {
        return;
    }
    // Inputs are blended like the position: a motor of 0.2 going to 0.8 gives 0.5 at t = 0.5. The
    // gear is not recorded and is set to 1.
    if (CarControl* control = carControl.get()) {
        control->steerInput = SteerInput + (Next->SteerInput - SteerInput) * t;
        control->motorInput = MotorInput + (Next->MotorInput - MotorInput) * t;
        control->brakeInput = BrakeInput + (Next->BrakeInput - BrakeInput) * t;
        control->handbrakeInput = HandbrakeInput + (Next->HandbrakeInput - HandbrakeInput) * t;
        control->gearInput = 1;
    }
    const engine::Vector3 p = engine::Vector3::Lerp(Position, Next->Position, t);
    // Must come before SetPosition, since it needs the old position: a move of 0.5 in a frame of
    // 0.02 gives a speed of 25. After the move the difference would be zero.
    if (body) body->SetVelocity((p - transform->position()) / std::max(engine::Time::deltaTime(), kMinFrameDelta));
    transform->SetPosition(p);
    // Both ends unit, as Start leaves them: the next sample's Start may not have run yet, and a
    // slerp of read (quantised) rotations would depend on whether it had.
    transform->SetRotation(engine::Quaternion::Slerp(engine::Quaternion::Normalize(Rotation),
                                                     engine::Quaternion::Normalize(Next->Rotation), t));
}

// Plays one sample until the next begins: Start sets the pose, the loop interpolates once per
// frame, and End runs after a physics step.
engine::Routine CarStateAction::Apply(GameSession* session, bool) {
    // Both records are held for the whole routine, because Next is a plain pointer and either
    // record may leave the log while the routine is suspended.
    const auto self = Hold(this);
    const auto next = Hold(Next);
    Start(session, true);
    if (!rigid) co_return;   // no such car: nothing to move
    if (!Next) {
        co_await engine::WaitForPhysicsStep();
        End(session, true);
        co_return;
    }
    engine::Rigidbody* body = rigid ? rigid->rigidbody() : nullptr;
    if (Next->TimeStart - TimeStart > kCarJumpGap) {
        if (body && GameSessionUtil::IsFinitePose(Next->Position, Next->Rotation)) {
            body->SetPosition(Next->Position);
            body->SetRotation(Next->Rotation);
            // The freeze outlasts this routine; a later sample whose gap is short enough to be
            // played lifts it below.
            body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        }
        co_await engine::WaitForPhysicsStep();
        End(session, true);
        co_return;
    }
    if (body) body->SetConstraints(engine::RigidbodyConstraints::None);
    // Samples at 5.0 and 5.2 give a rate of 5, so at 5.05 t is 0.25. With both at the same time
    // the product is not finite, and Interpolate leaves the car alone.
    const float rate = 1.0f / (Next->TimeStart - TimeStart);
    // Ends when the time passes the next sample, and also when a seek goes back before this one,
    // so t stays within 0 to 1.
    while (TimeStart <= session->currentTime && session->currentTime <= Next->TimeStart) {
        Interpolate(session, true, (session->currentTime - TimeStart) * rate);
        co_await engine::NextFrame();
    }
    co_await engine::WaitForPhysicsStep();
    End(session, true);
}

// ---- BallStateAction

void BallStateAction::Start(GameSession* session, bool forward) {
    if (forward ? (Next && Next->TimeEnd < session->currentTime) : (Prev && Prev->TimeStart > session->currentTime)) {
        return;
    }
    NetworkBall* ball = session->myBall.get();
    if (!ball) {
        Debug::LogError("No ball in session ");
        return;
    }
    if (!GameSessionUtil::IsFinitePose(Position, Rotation)) return;
    engine::Rigidbody* body = ball->rigidbody.get();
    // Done before the test for the ends of the chain, so a ball frozen by the countdown is
    // released there as well.
    if (GameManager::IsFullReplay && body) body->SetConstraints(engine::RigidbodyConstraints::None);
    engine::Transform* transform = ball->transform();
    if (!Next || !Prev) {
        Place(transform, Position, Rotation);
        Stop(body);
        return;
    }
    const float gap = Next->TimeStart - TimeStart;
    // A gap of 0.25 gives a rangeInv of 4; a gap of 0.05 counts as 0.1, so rangeInv never exceeds
    // 10.
    const float clamped = std::clamp(gap, kBallMinGap, kBallSnapGap);
    rangeInv = 1.0f / clamped;
    float speed = 0.0f;
    // The label shows the average speed to the next sample: 5 units in 0.25 give 20, with
    // fractions cut off. Over a gap above 1 the ball stands still and the label shows 0.
    if (gap > kBallSnapGap) Stop(body);
    else if (Finite(Next->Position)) speed = (Next->Position - Position).magnitude() / clamped;
    ball->ShowLabel(static_cast<int>(speed));
    // Only the position is set here; the rotation of a sample inside the chain follows with
    // Interpolate.
    transform->SetPosition(Position);
    if ((session->IsReplay || GameManager::IsFullReplay) && ball->Wind && ball->Wind->activeSelf() != WindActive) {
        ball->Wind->SetActive(WindActive);
    }
}

// Moves the ball's transform only and, unlike the car's version, sets no velocity from the move.
// The blended rotation is brought back to unit length by Place.
void BallStateAction::Interpolate(GameSession* session, bool, float t) {
    NetworkBall* ball = session->myBall.get();
    if (!Next || !ball) return;
    engine::Transform* transform = ball->transform();
    if (!GameSessionUtil::IsFinitePose(Position, Rotation)) return;
    if (Next->TimeStart - TimeStart > kBallSnapGap) {
        Place(transform, Position, Rotation);
        Stop(ball->rigidbody.get());
        return;
    }
    if (!GameSessionUtil::IsFinitePose(Next->Position, Next->Rotation) || !std::isfinite(t)) return;
    Place(transform, engine::Vector3::Lerp(Position, Next->Position, t), engine::Quaternion::Lerp(Rotation, Next->Rotation, t));
}

engine::Routine BallStateAction::Apply(GameSession* session, bool) {
    const auto self = Hold(this);
    const auto next = Hold(Next);
    Start(session, true);
    if (!Next) {
        // Also covers a last sample with a good position but an unusable rotation, which Start
        // drops as a whole.
        if (NetworkBall* ball = session->myBall.get(); ball && Finite(Position)) ball->transform()->SetPosition(Position);
        co_return;
    }
    while (TimeStart <= session->currentTime && session->currentTime <= Next->TimeStart) {
        // rangeInv is computed by the Start call above, so Start has to run before this loop.
        Interpolate(session, true, (session->currentTime - TimeStart) * rangeInv);
        co_await engine::NextFrame();
    }
}

// ---- BallHitAction

void BallHitAction::Start(GameSession* session, bool forward) {
    const float now = session->currentTime;
    // A hit that ended at 20 is still applied going forward at 22, but not later, so a long seek
    // does not give the ball the speed of an old strike.
    if (forward ? now > TimeEnd + kHitWindow : now < TimeStart - kHitWindow) return;
    NetworkBall* ball = session->myBall.get();
    if (ball && ball->rigidbody) {
        // A velocity with a NaN or infinity is logged and left out; the colours and counters below
        // still follow.
        if (Finite(Vel)) ball->rigidbody->SetVelocity(Vel);
        else Debug::LogError("ball hit velocity is not finite " + GameSessionUtil::FormatVector(Vel));
        // A speed display that is still running keeps its remaining time instead of being extended
        // by each hit.
        if (ball->showSpeedFor <= 0.0f) ball->showSpeedFor = 4.0f;
    }
    NetworkRigidbody* car = session->FindCar(CarId);
    const std::shared_ptr<GameSessionPlayer> owner = car ? car->owner : nullptr;
    if (car && ball) {
        if (owner) {
            switch (owner->team) {
                case FootballTeam::Red:
                    ball->SetTeamColours(ball->glowColorRed, ball->teamColorRed);
                    ball->backToNormal();
                    break;
                case FootballTeam::Blue:
                    ball->SetTeamColours(ball->glowColorBlue, ball->teamColorBlue);
                    ball->backToNormal();
                    break;
                default: ball->SetTeamColours(ball->glowColorGreen, ball->teamColorGreen); break;
            }
        } else {
            Debug::LogError("car owner is null for " + std::to_string(car->sessionId) + " of session " + SessionName(session));
        }
        ++car->hitBallCount;
        // Aerial hits are a part of hitBallCount, not a separate sum: a car off the ground raises
        // both.
        if (!car->carControl) Debug::LogError("car control is null");
        else if (!car->carControl->grounded) ++car->aerialHitBallCount;
        // Only outside a replay is the AI told of the hit, and only when the driver is an AICar.
        if (!session->IsReplay && car->ai) {
            if (auto* driver = dynamic_cast<AICar*>(car->ai.get())) driver->OnBallHit();
        }
    }
    if (!car) {
        Debug::LogError("car is null");
    } else if (owner) {
        // Takes the record's time, not the session's, so a hit applied late within the window
        // keeps its true moment. The position is the ball's at the time of this call.
        owner->lastBallHitTime = TimeStart;
        if (ball) owner->lastBallHitPos = ball->transform()->position();
    } else {
        Debug::LogError("owner is null");
    }
    // A hit earlier than the session's last ball hit does not draw the camera to the ball; one at
    // exactly that time does.
    if (session->IsReplay && car && ball && TimeStart >= session->lastBallHitTime && session->replayCamera) {
        session->replayCamera->target = ball->transform();
    }
}

engine::Routine BallHitAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}
