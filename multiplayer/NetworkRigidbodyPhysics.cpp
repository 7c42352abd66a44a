// The per-step work of the network car: housekeeping (hits, vanished owners, computer cars
// changing hands, duplicate cars) and the correction that pulls a remote copy towards its
// owner's car.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "ai/AICar.h"
#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"

namespace {

constexpr float kFarFactor = 10.0f;     // x h: the far branch's interpolation factor
constexpr float kNearTurn = 2.0f;       // x h: the near branch's rotation factor
constexpr float kPull = 0.25f;
constexpr float kLead = 0.1f;
constexpr float kPullLimit = 9999.0f;
constexpr float kTiltLimit = 25.0f;
constexpr float kYawLimit = 45.0f;
// Euler angles read back from a rotation carry float noise; a yaw of 45 reads 45.000004.
constexpr float kAngleSlack = 0.001f;
constexpr float kYawTorque = -0.007f;
constexpr int kLookAheadSteps = 9;

// Euler angles come back as 0..360, so a small tilt the other way reads as 350; mapped to -10, it
// compares correctly against limits on the absolute value.
engine::Vector3 Signed(engine::Vector3 euler) {
    return {NetworkRigidbody::SignedAngle(euler.x), NetworkRigidbody::SignedAngle(euler.y),
            NetworkRigidbody::SignedAngle(euler.z)};
}

} // namespace

// The squares are summed in double because a large float squared can exceed the float range, while
// the largest float squared still fits a double.
bool NetworkRigidbody::WithinReach(engine::Vector3 v, float bound) {
    const double x = v.x, y = v.y, z = v.z;
    return std::sqrt(x * x + y * y + z * z) <= static_cast<double>(bound);
}

// Works in two regimes. A copy more than 5 m from the predicted position is moved towards it and
// takes over the owner's velocities; a nearer one is only nudged through velocity and torque.
// `paused` holds back direct position and rotation changes in both regimes, while velocity changes
// still go out. Each call advances the state's clock, so it belongs once in a physics step.
NetworkRigidbody::Correction NetworkRigidbody::Correct(State& state, engine::Vector3 R, engine::Vector3 V,
                                                       engine::Quaternion C, engine::Vector3 W, float h,
                                                       bool paused) {
    Correction out;
    state.timeProcess += static_cast<double>(h);
    const auto t = static_cast<float>(state.timeProcess + state.timestampCorrection);
    // Dead reckoning in a straight line from the last received state. With pos.x 10, velocity.x 20
    // and t 0.15, the predicted x is 13.
    const engine::Vector3 P = state.pos + state.velocity * t;
    if ((P - R).magnitude() > kFarDistance) {
        out.far = true;
        if (!paused) {
            // Only a wild clock of the owner puts the prediction out of reach: not followed.
            if (WithinReach(P, kReachPosition)) {
                out.movePosition = true;
                out.position = engine::Vector3::Slerp(R, P, kFarFactor * h);
            }
            // Rotation and velocities are still taken over when the position is out of reach. With
            // h = 0.02 the factor is 0.2, a fifth of the remaining turn per step.
            out.setRotation = true;
            out.rotation = engine::Quaternion::Slerp(C, state.rot, kFarFactor * h);
        }
        out.replaceVelocities = true;
        return out;
    }

    // A quarter of the gap that would remain after this step if the body kept its own velocity. A
    // NaN gap fails the comparison below, so it adds no velocity.
    const engine::Vector3 E = (P - (R + V * h)) * kPull;
    if (E.magnitude() < kPullLimit) {
        const auto lead = static_cast<float>(state.timeProcess + state.timestampCorrection + 1.0);
        const engine::Vector3 Q = state.pos + state.velocity * lead;
        out.addVelocity = true;
        // The second term compares both cars one second ahead, so it also evens out differing
        // velocities. With both at 10 m/s, the copy 2 m behind and h = 0.02: E is (2 - 0.2) * 0.25
        // = 0.45, the lead adds 2 * 0.1 = 0.2, and the change is 0.65 m/s.
        out.velocityChange = E + (Q - (R + V)) * kLead;
    }

    const engine::Quaternion dA = engine::Quaternion::Euler(state.angularVelocity * h);
    const engine::Quaternion dB = engine::Quaternion::Euler(W * h);
    engine::Quaternion A = state.rot * dA;
    engine::Quaternion B = C * dB;
    // The rotation of the copy relative to the owner's car, one step ahead. A copy turned 10
    // degrees too far gives +10.
    out.yawNow = SignedAngle((engine::Quaternion::Inverse(A) * B).eulerAngles().y);
    // Starts at 1 because A and B already hold one step; eight more make nine.
    for (int i = 1; i < kLookAheadSteps; ++i) {
        A = A * dA;
        B = B * dB;
    }
    out.lookAhead = Signed((engine::Quaternion::Inverse(A) * B).eulerAngles());
    // Torque acts about world y only, so it is used while tilt and yaw errors are small. Beyond
    // these limits the rotation is blended directly instead.
    if (std::abs(out.lookAhead.x) < kTiltLimit && std::abs(out.lookAhead.z) < kTiltLimit &&
        std::abs(out.yawNow) <= kYawLimit + kAngleSlack) {
        out.addTorque = true;
        // The negative factor turns against the error: a look-ahead yaw of +10 gives -0.07.
        out.torqueChange = engine::Vector3(0.0f, kYawTorque * out.lookAhead.y, 0.0f);
        return out;
    }
    if (!paused) {
        out.setRotation = true;
        out.rotation = engine::Quaternion::Slerp(C, state.rot, kNearTurn * h);
    }
    return out;
}

void NetworkRigidbody::Place(engine::Vector3 position, engine::Quaternion rotation, bool local) {
    engine::Transform* t = transform();
    if (local) {
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
    } else {
        t->SetPositionAndRotation(position, rotation);
    }
    // The body takes world coordinates, so the pose is read back from the transform after a local
    // write.
    if (engine::Rigidbody* body = rigidbody()) {
        const engine::Vector3 p = t->position();
        const engine::Quaternion q = t->rotation();
        body->SetPosition(p);
        body->SetRotation(q);
    }
}

void NetworkRigidbody::Stop() {
    if (engine::Rigidbody* body = rigidbody()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

// Housekeeping runs for owned and remote cars alike; the correction further down is reached only
// by a remote copy that has a state and is not pinned.
void NetworkRigidbody::OnPhysicsStep() {
    if (GameManager::IsFullReplay) return;
    checkOwnerChanged();
    checkCarDuplication();
    // The duplicate check may have destroyed this very car.
    if (!gameObject()) return;
    GameSession* s = Session();
    const float h = engine::Time::fixedDeltaTime();
    const float now = s ? s->currentTime : 0.0f;
    if (pauseTransformStreamingFor > 0.0f) pauseTransformStreamingFor -= h;
    // Stops at the first hit young enough to stay, which relies on the oldest-first order. At now
    // = 10, a hit at 7.5 goes and one at exactly 8 stays.
    const auto kept = std::find_if(carHits.begin(), carHits.end(), [now](const CarHit& hit) { return !(now - hit.time > kHitAge); });
    carHits.erase(carHits.begin(), kept);

    hasOwnerElapsed += h;
    if (hasOwnerElapsed > kOwnerCheck) {
        hasOwnerElapsed = 0.0f;
        if (s && s->isOnline() && (!owner || std::find(s->playerList.begin(), s->playerList.end(), owner) ==
                                                 s->playerList.end())) {
            const std::string who = owner ? std::to_string(owner->id) : std::string("null");
            Debug::LogError("================ car " + gameObject()->name() + " of player " + who +
                                " not exist any more ================= ",
                            this);
            // The step ends here so that nothing below works on a car just given up for deletion.
            s->DeleteCar(sessionId);
            return;
        }
    }

    // Comes before the ownership test, so it pins owned cars too. This pose is local, whereas the
    // silence pose below is a world pose taken from the body.
    if (freez) {
        Place(freezPos, freezRot, true);
        Stop();
        return;
    }
    if (OwnsView() || !m_HasState) return;
    engine::Rigidbody* body = rigidbody();
    if (!body) return;

    if (freezeByDelay) {
        Place(freezByDelayPos, freezByDelayRot, false);
        Stop();
        // The pin is held first and then re-evaluated. Once a fresh enough state is in, the car
        // jumps to it with its velocities, and the gradual correction resumes on the next step.
        freezeByDelay = now - m_State.timestampCln > kSilence;
        if (freezeByDelay) return;
        Place(m_State.pos, m_State.rot, true);
        body->SetVelocity(m_State.velocity);
        body->SetAngularVelocity(m_State.angularVelocity);
        return;
    }
    freezeByDelay = now - m_State.timestampCln > kSilence;
    if (freezeByDelay) {
        Debug::Log("freezeByDelay");
        freezByDelayPos = body->position();
        freezByDelayRot = body->rotation();
        Stop();
        return;
    }

    SetInputs(lastCarInput);
    // During a replay the inputs are still applied, but the body is not corrected.
    if (s && s->isReplayPlaying) return;

    const engine::Quaternion C = engine::Quaternion::Euler(transform()->localEulerAngles());
    const Correction c = Correct(m_State, body->position(), body->velocity(), C, body->angularVelocity(), h,
                                 pauseTransformStreamingFor > 0.0f);
    if (c.movePosition) {
        transform()->SetPosition(c.position);
        body->SetPosition(c.position);
    }
    if (c.setRotation) body->SetRotation(c.rotation);
    if (c.replaceVelocities) {
        body->SetVelocity(m_State.velocity);
        body->SetAngularVelocity(m_State.angularVelocity);
        if (carControl) carControl->ResetWheels();
    }
    // VelocityChange ignores mass, so the computed change applies as it is. It never meets the
    // replaced velocities above, because the far branch returns before setting it.
    if (c.addVelocity) body->AddForce(c.velocityChange, engine::ForceMode::VelocityChange);
    if (c.addTorque) body->AddTorque(c.torqueChange, engine::ForceMode::VelocityChange);
}

void NetworkRigidbody::checkOwnerChanged() {
    if (!IsAI() || GameManager::IsFullReplay || !owner) return;
    const std::int32_t real = owner->realOwner.actor;
    // `photonOwner` remembers the last actor handled, so the handover below runs once per change.
    if (real == photonOwner) return;
    photonOwner = real;
    platform::RoomClient* client = Client();
    platform::NetworkView* view = View();
    const bool local = client && real == client->LocalPlayer().actor;
    if (view) {
        // Ownership is requested only inside a room; otherwise the view's owner number is written
        // directly.
        if (local && client->InRoom())
            client->RequestOwnership(view->view);
        else
            view->view.ownerActor = real;
    }
    // The computer driver exists only where the car is owned: it is added on gaining the car,
    // unless already present, and destroyed on losing it.
    if (local) {
        if (!ai) {
            AICar* driver = gameObject()->AddComponent<AICar>();
            ai = driver;
            if (driver) driver->Run();
        }
    } else if (ai) {
        engine::Destroy(ai.get());
        ai = nullptr;
    }
}

void NetworkRigidbody::checkCarDuplication() {
    GameSession* s = Session();
    // The pairwise scan is skipped while this car's own last message is at most 2 s old.
    if (!s || s->currentTime - lastMessageTime <= kSilence) return;
    try {
        auto& list = s->cars;
        for (std::size_t i = 0; i < list.size(); ++i) {
            NetworkRigidbody* a = list[i].get();
            if (!a) continue;
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                NetworkRigidbody* b = list[j].get();
                if (!b || a->owner != b->owner) continue;
                NetworkRigidbody* older = nullptr;
                // The car whose last message lags by more than 2 s is removed: with times 20 and
                // 17, the second goes. A smaller difference leaves both in place.
                if (a->lastMessageTime - b->lastMessageTime > kSilence) older = b;
                else if (b->lastMessageTime - a->lastMessageTime > kSilence) older = a;
                if (!older) continue;
                const std::string who = a->owner ? a->owner->name : std::string("null");
                Debug::LogError("Player " + who + " has more than one car ,will delete it .", this);
                engine::Destroy(older->gameObject());
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(older == a ? i : j));
                // One removal per call, since the erase shifts the indices and this car may be the
                // one destroyed. Further duplicates wait for a later step.
                return;
            }
        }
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}
