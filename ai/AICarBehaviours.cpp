// The soccer driver's behaviours: the main loop, the kick-off wait, guarding, reversing,
// avoiding a car, the short input behaviours and the jumps.
#include "ai/AICar.h"

#include <cmath>

#include "car/vehicle/CarControl.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"

using engine::Vector3;

namespace {

// Adapters that give behaviours with different parameters the one signature the method table
// stores. The downcast holds because the table pairs them with AICar members, so its entries must
// be called on AICar objects.
template <AIRoutine (AICar::*M)()>
AIRoutine Call0(AIBehaviour& self, std::span<const engine::Value>) {
    return (static_cast<AICar&>(self).*M)();
}

template <AIRoutine (AICar::*M)(float)>
AIRoutine Call1(AIBehaviour& self, std::span<const engine::Value> args) {
    return (static_cast<AICar&>(self).*M)(*args[0].As<float>());
}

} // namespace

const AIBehaviour::MethodTable& AICar::Methods() {
    static const std::vector<std::type_index> one{typeid(float)};
    static const MethodTable table{&::AIBehaviour::Methods(),
                                   {{"followPath", {}, &Call0<&AICar::followPath>},
                                    {"waitGameStart", {}, &Call0<&AICar::waitGameStart>},
                                    {"reverseTillMatchTarget", {}, &Call0<&AICar::reverseTillMatchTarget>},
                                    {"avoidCollision", {}, &Call0<&AICar::avoidCollision>},
                                    {"defend", {}, &Call0<&AICar::defend>},
                                    {"saveTheGoal", one, &Call1<&AICar::saveTheGoal>},
                                    {"brake", one, &Call1<&AICar::brake>},
                                    {"pauseInputFor", one, &Call1<&AICar::pauseInputFor>},
                                    {"moveForward", one, &Call1<&AICar::moveForward>},
                                    {"moveBackward", one, &Call1<&AICar::moveBackward>},
                                    {"strongJump", one, &Call1<&AICar::strongJump>},
                                    {"lightJump", one, &Call1<&AICar::lightJump>}}};
    return table;
}

// Main loop: each pass aims at curveStep, drives if that point is ahead or reverses if it is not,
// then checks for a car to avoid. After a Push, the next co_yield gives the pushed routine its
// turn.
AIRoutine AICar::followPath() {
    co_await AIRoutine::Named{"followPath"};
    Push(waitGameStart());
    co_yield 0;
    // Decided once, before the loop: in a team of two or more, the car closest to its own goal
    // guards it for five seconds first.
    if (getMyTeamCount() >= 2 && getClosestToMyGoal() == networkRigid.get()) {
        Push(saveTheGoal(5.0f));
        co_yield 0;
    }
    Push(avoidCollision());
    co_yield 0;
    for (;;) {
        if (UseDeffenderAI) getBestEnemyToAttack();
        calculateAttackPath();
        calculateAIParams(curveStep);
        if (IsAhead(curveStep)) {
            ApplyParams();
            if (timeStuck > 1.5f) {
                Push(moveBackward(-aiParams.steering));
                co_yield 0;
                co_yield 0;   // one idle frame
            } else {
                co_yield 0;
            }
        } else {
            Push(reverseTillMatchTarget());
            co_yield 0;
            co_yield 0;   // one idle frame
        }
        Push(avoidCollision());
        co_yield 0;
    }
}

AIRoutine AICar::waitGameStart() {
    co_await AIRoutine::Named{"waitGameStart"};
    while (!session || !session->goCounterDone) co_yield 0;
    while (!session || !session->myBall) co_yield 0;
    // A plain call cannot suspend a coroutine, so the delay takes effect at the co_yield that
    // follows. The other timed behaviours pair the two in the same way.
    Wait(1.5f);
    co_yield 0;
}

// Ends once period has passed in real time or there is no goal. The time is tested between steps,
// so a nested reverse or jump is not cut short and the routine can outlast period.
AIRoutine AICar::saveTheGoal(float period) {
    co_await AIRoutine::Named{"saveTheGoal"};
    const float t0 = engine::Time::realtimeSinceStartup();
    bool skipCheck = false;
    for (;;) {
        if (!skipCheck) {
            if (engine::Time::realtimeSinceStartup() - t0 > period || !myGoal) co_return;
            calculateGoalSaverPath(myGoal.get());
            calculateAIParams(curveStep);
            if (!IsAhead(curveStep)) {
                Push(reverseTillMatchTarget());
                co_yield 0;
                // The next pass goes straight to the ball test and its yield, so two reverses in a
                // row still have one ball test between them.
                skipCheck = true;
                continue;
            }
            ApplyParams();
        }
        skipCheck = false;
        // Jumps when the ball is in a band: an offset of (0, 0, 5) qualifies, (0, 0, 3) is under
        // the 3.5 limit and (0, 0, 12) is too long.
        if (carBallVec.magnitude() < 10.0f && carBallVec.z > 3.5f) {
            Push(strongJump(3.0f));
            co_yield 0;
            co_yield 0;
        } else {
            co_yield 0;
        }
    }
}

AIRoutine AICar::reverseTillMatchTarget() {
    co_await AIRoutine::Named{"reverseTillMatchTarget"};
    for (;;) {
        calculateAIParams(curveStep);
        const Vector3 o = curveStep - transform()->position();
        // Tests for a cosine of at least 0.8, about 37 degrees either side, without dividing, so a
        // zero offset also ends the routine. With forward (0, 0, 1), an offset of (1, 0, 4) gives
        // 4 against 3.3 and stops; (4, 0, 3) gives 3 against 4 and reverses on.
        if (Vector3::Dot(o, transform()->forward()) >= 0.8f * o.magnitude()) co_return;
        SetInputs(-aiParams.steering, -0.7f, 1.0f, 1.0f);
        // Stuck while reversing: the computed parameters are applied instead for a second, and the
        // routine returns even if the target is still not ahead.
        if (timeStuck > 1.5f) {
            ApplyParams();
            Wait(1.0f);
            co_yield 0;
            co_return;
        }
        if (carBallVec.magnitude() < 10.0f && carBallVec.z > 3.5f) {
            Push(strongJump(3.0f));
            co_yield 0;
            co_yield 0;
            continue;
        }
        co_yield 0;
    }
}

AIRoutine AICar::avoidCollision() {
    co_await AIRoutine::Named{"avoidCollision"};
    NetworkRigidbody* car = getClosestCar();
    if (!car) co_return;
    const Vector3 offset = car->transform()->position() - transform()->position();
    // The dot product is the distance along the car's nose, not an angle. With forward (0, 0, 1),
    // an offset of (3, 0, 1) makes the car back off, while (3, 0, 0.2) counts as beside it and is
    // ignored.
    if (offset.magnitude() > 5.0f || Vector3::Dot(offset, transform()->forward()) < 0.5f) co_return;
    SetInputs(0.0f, -0.5f, 1.0f, 1.0f);
    Wait(0.5f);
    co_yield 0;
}

// Sets its inputs once and does not restore them, like the three behaviours below, so whatever
// runs next has to set its own.
AIRoutine AICar::brake(float period) {
    co_await AIRoutine::Named{"brake"};
    SetInputs(0.0f, 0.0f, 1.0f, 1.0f);
    Wait(period);
    co_yield 0;
}

AIRoutine AICar::pauseInputFor(float period) {
    co_await AIRoutine::Named{"pauseInputFor"};
    SetInputs(0.0f, 1.0f, 0.0f, 1.0f);
    Wait(period);
    co_yield 0;
}

AIRoutine AICar::moveForward(float steering) {
    co_await AIRoutine::Named{"moveForward"};
    SetInputs(steering, 1.0f, 0.0f, 0.0f);
    Wait(1.0f);
    co_yield 0;
}

AIRoutine AICar::moveBackward(float steering) {
    co_await AIRoutine::Named{"moveBackward"};
    SetInputs(steering, -0.5f, 0.0f, 0.0f);
    Wait(1.0f);
    co_yield 0;
}

void AICar::JumpNow(Vector3 jump, Vector3 torque) {
    SetInputs(0.0f, 0.0f, 0.0f, 0.0f);
    // Without a session or network body there is no jump, yet the inputs are already cleared and
    // the calling behaviour still waits its period.
    if (session && networkRigid) session->Jump(networkRigid->sessionId, jump, torque);
}

AIRoutine AICar::strongJump(float period) {
    co_await AIRoutine::Named{"strongJump"};
    JumpNow(Vector3(0.0f, 30000.0f, 0.0f), Vector3(1000.0f, 0.0f, 0.0f));
    Wait(period);
    co_yield 0;
}

AIRoutine AICar::lightJump(float period) {
    co_await AIRoutine::Named{"lightJump"};
    JumpNow(Vector3(0.0f, 10000.0f, 0.0f), Vector3(100.0f, 0.0f, 0.0f));
    Wait(period);
    co_yield 0;
}

AIRoutine AICar::attackEnemy(NetworkRigidbody* enemy) {
    co_await AIRoutine::Named{"attackEnemy"};
    const engine::Ref<NetworkRigidbody> target(enemy);
    for (;;) {
        if (!target || getBestEnemyToAttack() != target.get()) co_return;
        engine::Transform* t = target->transform();
        engine::Rigidbody* body = target->gameObject()->GetComponent<engine::Rigidbody>();
        const float speed = body ? body->velocity().magnitude() : 0.0f;
        // Leads the enemy by a tenth of its speed: at speed 20 the aim point is 2 units in front
        // of it. A target with no rigid body is aimed at directly.
        curveStep = t->position() + t->forward() * (speed / 10.0f);
        Law(curveStep, 30.0f);
        ApplyParams();
        co_yield 0;
    }
}

// Makes the same drive-or-reverse choice as followPath, but the loop itself assigns no new
// curveStep and heads for the point already there.
AIRoutine AICar::defend() {
    co_await AIRoutine::Named{"defend"};
    Push(waitGameStart());
    co_yield 0;
    for (;;) {
        calculateAIParams(curveStep);
        if (IsAhead(curveStep)) {
            ApplyParams();
            if (timeStuck > 1.5f) {
                Push(moveBackward(-aiParams.steering));
                co_yield 0;
            }
        } else {
            Push(reverseTillMatchTarget());
            co_yield 0;
        }
        co_yield 0;
    }
}
