/*
 * Steering and throttle each have a target and a time for the next decision; OnFrame redraws those
 * that are due, then moves the car's inputs towards them. The decisions draw from random_, so a
 * repeatable run needs Seed called after OnCreate, which seeds it too. OnHit only shifts the
 * decision times, so its effect shows in a later OnFrame.
 */
#include "car/vehicle/CarExternalInputRandom.h"

#include <cmath>

#include "car/vehicle/UlvekCarControl.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

void CarExternalInputRandom::OnCreate() {
    CarExternalInput::OnCreate();
    random_.InitState(static_cast<int>(engine::Random::Stream().NextUInt()));
}

void CarExternalInputRandom::DecideSteer(float now) {
    m_targetSteer = random_.value() < steerStraightRandom ? 0.0f : random_.Range(-1.0f, 1.0f);
    // With the defaults, the next change comes 1 to 3 s from now.
    m_nextSteerTime = now + steerInterval + random_.Range(-steerIntervalMargin, steerIntervalMargin);
}

void CarExternalInputRandom::DecideThrottle(float now, float speed) {
    const UlvekCarControl* c = m_CarControl.get();
    float q = throttleForwardRandom;
    // At a standstill the forward chance drops, from 0.8 to 0.32 by default, so a blocked car
    // often backs out.
    if (speed < 0.1f && c->brakeInput == 0.0f && c->gearInput >= 0) q *= 0.4f;
    if (random_.value() < q) {
        m_targetGear = 1;
        m_targetThrottle = random_.value();
        m_targetBrake = 0.0f;
    } else if (speed < 0.5f) {
        // Reverse is chosen only when nearly stopped; a faster car brakes instead and keeps its
        // gear.
        m_targetGear = -1;
        m_targetThrottle = random_.value();
        m_targetBrake = 0.0f;
    } else {
        m_targetThrottle = 0.0f;
        m_targetBrake = random_.value();
    }
    m_nextThrottleTime = now + throttleInterval + random_.Range(-throttleIntervalMargin, throttleIntervalMargin);
}

void CarExternalInputRandom::OnFrame() {
    UlvekCarControl* c = m_CarControl.get();
    engine::Rigidbody* rb = rigidbody();
    if (!c || !rb) return;
    const float now = engine::Time::time();
    const float dt = engine::Time::deltaTime();
    if (now > m_nextSteerTime) DecideSteer(now);
    if (now > m_nextThrottleTime) DecideThrottle(now, rb->velocity().magnitude());
    c->steerInput = engine::Mathf::MoveTowards(c->steerInput, m_targetSteer, steerSpeed * dt);
    c->motorInput = engine::Mathf::MoveTowards(c->motorInput, m_targetThrottle, throttleSpeed * dt);
    c->brakeInput = m_targetBrake;
    c->handbrakeInput = 0.0f;
    c->gearInput = m_targetGear;
}

void CarExternalInputRandom::OnHit(const engine::Collision& collision) {
    if (!enabled() || collision.contacts.empty()) return;
    const float d = engine::Vector3::Dot(transform()->forward(), collision.contacts.front().normal);
    // A hit along the car's axis hastens the throttle decision, by 2.5 s with the defaults, and a
    // side hit the steering, by 1 s; angles between change neither.
    if (std::fabs(d) > 0.8f) m_nextThrottleTime -= throttleInterval * 0.5f;
    else if (std::fabs(d) < 0.4f) m_nextSteerTime -= steerInterval * 0.5f;
}
