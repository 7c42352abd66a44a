// The car's state stream: the owner writes eleven items each serialisation, every other
// player reads them, applies the inputs at once and keeps the state for the correction.
#include <cmath>
#include <string>

#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/DataCompressor.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"

namespace {

// The stream carries platform::RoomVector, so vectors are converted here and the rest of the class
// keeps engine::Vector3.
platform::RoomVector ToWire(engine::Vector3 v) { return {v.x, v.y, v.z}; }
engine::Vector3 FromWire(const platform::RoomVector& v) { return {v.x, v.y, v.z}; }
bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One message as read, before any of it is applied.
struct Message {
    engine::Vector3 position{}, velocity{}, angularVelocity{};
    std::int32_t rotation = 0;
    bool nitro = false;
    std::int32_t gear = 0;
    std::int32_t inputs = 0;
    bool visible = false;
    bool jumping = false;
    float clock = 0.0f;
    std::int32_t counter = 0;
};

// Overwrites into only when an item of type T comes back. Otherwise the value set beforehand
// stays, which is why ReadState fills m.clock with the local time first.
template <class T>
void Take(platform::RoomStream& stream, T& into) {
    if (auto v = stream.ReceiveNext<T>()) into = *v;
}

// Overload resolution prefers this non-template for a Vector3, so a vector is requested as the
// RoomVector that WriteState sent.
void Take(platform::RoomStream& stream, engine::Vector3& into) {
    if (auto v = stream.ReceiveNext<platform::RoomVector>()) into = FromWire(*v);
}

} // namespace

void NetworkRigidbody::OnStateStream(platform::RoomStream& stream) {
    if (stream.IsWriting())
        WriteState(stream);
    else
        ReadState(stream);
}

// Without a CarControl the result is a default CarInput, so ReadState can take its snapshot
// without testing for one.
NetworkRigidbody::CarInput NetworkRigidbody::Inputs() const {
    CarInput in;
    const CarControl* c = carControl.get();
    if (!c) return in;
    in.motorInput = c->motorInput;
    in.steerInput = c->steerInput;
    in.gearInput = c->gearInput;
    in.brakeInput = c->brakeInput;
    in.handbrakeInput = c->handbrakeInput;
    in.flagOut = c->flagOut;
    in.honkHorn = c->honkHorn;
    in.lightsOn = c->lightsOn();
    in.hazardsOn = c->hazardsOn;
    in.sirenOn = c->sirenOn;
    return in;
}

void NetworkRigidbody::SetInputs(const CarInput& in) {
    CarControl* c = carControl.get();
    if (!c) return;
    c->motorInput = in.motorInput;
    c->steerInput = in.steerInput;
    c->gearInput = in.gearInput;
    c->brakeInput = in.brakeInput;
    c->handbrakeInput = in.handbrakeInput;
    c->flagOut = in.flagOut;
    c->honkHorn = in.honkHorn;
    c->SetLightsOn(in.lightsOn);
    c->hazardsOn = in.hazardsOn;
    c->sirenOn = in.sirenOn;
}

// The order and types of the SendNext calls are the contract with ReadState, which takes the items
// by position. Adding, moving or retyping one here needs the same change there.
void NetworkRigidbody::WriteState(platform::RoomStream& stream) {
    GameSession* s = Session();
    const float now = s ? s->currentTime : 0.0f;
    lastMessageTime = now;
    engine::Transform* t = transform();
    const engine::Vector3 position = t->position();
    const engine::Quaternion rotation = t->rotation();
    engine::Rigidbody* body = rigidbody();
    const engine::Vector3 velocity = body ? body->velocity() : engine::Vector3::zero();
    const engine::Vector3 angular = body ? body->angularVelocity() : engine::Vector3::zero();
    const CarControl* c = carControl.get();

    stream.SendNext(ToWire(position));
    stream.SendNext(ToWire(velocity));
    stream.SendNext(DataCompressor::Compress(rotation));
    stream.SendNext(ToWire(angular));
    stream.SendNext(NosUsed);
    // The cast fixes the wire type to the std::int32_t that ReadState asks for.
    stream.SendNext(static_cast<std::int32_t>(c ? c->gearInput : 0));
    // Four inputs share one integer. ReadState unpacks them in this same order: motor, steer,
    // brake, handbrake.
    stream.SendNext(c ? CarStateAction::PackInputs(c->motorInput, c->steerInput, c->brakeInput, c->handbrakeInput)
                      : CarStateAction::PackInputs(0.0f, 0.0f, 0.0f, 0.0f));
    stream.SendNext(visible);
    stream.SendNext(isJumping);
    // Counted before sending, so with m_msgCount at 7 this message carries 8.
    ++m_msgCount;
    stream.SendNext(now);
    stream.SendNext(m_msgCount);
}

void NetworkRigidbody::ReadState(platform::RoomStream& stream) {
    GameSession* s = Session();
    const float now = s ? s->currentTime : 0.0f;

    // Everything is read into a local first, so a message rejected by the checks below leaves the
    // car and the stored state untouched.
    Message m;
    m.clock = now;
    Take(stream, m.position);
    Take(stream, m.velocity);
    Take(stream, m.rotation);
    Take(stream, m.angularVelocity);
    Take(stream, m.nitro);
    Take(stream, m.gear);
    Take(stream, m.inputs);
    Take(stream, m.visible);
    Take(stream, m.jumping);
    Take(stream, m.clock);
    Take(stream, m.counter);
    // Built only for a message that is dropped.
    auto from = [&] { return " from actor " + std::to_string(stream.Sender()) + " dropped"; };
    if (stream.Mismatched()) {
        Debug::LogError("car " + gameObject()->name() + " : a stream item of another kind" + from(), this);
        return;
    }
    // A NaN or infinity stored in m_State would carry into whatever is computed from it, so one
    // bad component drops the whole message.
    if (!Finite(m.position) || !Finite(m.velocity) || !Finite(m.angularVelocity) || !std::isfinite(m.clock)) {
        Debug::LogError("car " + gameObject()->name() + " : a stream message that is not finite" + from(), this);
        return;
    }
    if (!WithinReach(m.position, kReachPosition) || !WithinReach(m.velocity, kReachSpeed)) {
        Debug::LogError("car " + gameObject()->name() + " : a stream message beyond reach" + from(), this);
        return;
    }

    // Set after the checks, so a dropped message does not count as the latest one received.
    lastMessageTime = now;
    const engine::Quaternion rotation = DataCompressor::DecompressQuaternion(m.rotation);
    std::uint8_t motor = 0, steer = 0, brake = 0, handbrake = 0;
    DataCompressor::DecodeFromInt(m.inputs, motor, steer, brake, handbrake);
    // Steering goes through DecompressSFloat while the other three use DecompressFloat; the
    // decoder has to match the input.
    if (CarControl* c = carControl.get()) {
        c->motorInput = DataCompressor::DecompressFloat(motor);
        c->steerInput = DataCompressor::DecompressSFloat(steer);
        c->brakeInput = DataCompressor::DecompressFloat(brake);
        c->handbrakeInput = DataCompressor::DecompressFloat(handbrake);
        c->gearInput = m.gear;
    }
    if (m.visible != visible) setVisible(m.visible);
    // Compares with the last value received, so the session is told about changes only: false,
    // true, true, false gives one Nos and one NosOff.
    if (m.nitro != lastNosUsedValue && s) {
        if (m.nitro)
            s->Nos(sessionId);
        else
            s->NosOff(sessionId);
    }
    lastNosUsedValue = m.nitro;

    // Only a message with counter 0 can be skipped, and only once a state is stored: either its
    // clock is behind the stored one, or the last accepted counter was 1 or more. After counter 5,
    // a 0 is skipped but a 3 is accepted.
    const bool skip = m_HasState && m.counter == 0 &&
                      (m_State.timestampSrv > static_cast<double>(m.clock) || m_lastMsg >= 1);
    if (skip) {
        Debug::Log("skip package");
        // The inputs of this message were already applied above, so they are replaced by the
        // snapshot from the last accepted message. Visibility and nitro keep their new values.
        SetInputs(lastCarInput);
        return;
    }

    m_lastMsg = m.counter;
    // Has to follow the input assignments above, because it records them as what a later skip
    // restores.
    lastCarInput = Inputs();
    m_State.timeProcess = 0.0;
    m_State.timestampCln = now;
    m_State.timestampSrv = m.clock;
    m_State.pos = m.position;
    m_State.velocity = m.velocity;
    m_State.rot = rotation;
    m_State.angularVelocity = m.angularVelocity;
    // Half the difference between the sender's elapsed time and the local elapsed time since the
    // previous message. Sender clocks 10.0 then 10.2 and local times 20.0 then 20.3 give (0.2 -
    // 0.3) * 0.5 = -0.05. It needs an earlier message, so the first one leaves the field alone.
    if (m_HasPrevState) {
        m_State.timestampCorrection = ((static_cast<double>(m.clock) - m_PrevState.timestampSrv) -
                                       (static_cast<double>(now) - m_PrevState.timestampCln)) * 0.5;
    }
    // Copied after the correction is computed; any earlier and both differences above would be
    // zero.
    m_PrevState = m_State;
    m_HasState = true;
    m_HasPrevState = true;

    // Starts the jump on the change from false to true, so a flag that stays set over several
    // messages makes the car jump once.
    if (m.jumping && !isJumping && s) {
        s->Jump(sessionId, engine::Vector3(0.0f, kJumpForce, 0.0f), engine::Vector3(kJumpTorque, 0.0f, 0.0f));
    }
    isJumping = m.jumping;
}
