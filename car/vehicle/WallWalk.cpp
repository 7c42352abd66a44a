/*
 * Adds up frame time while the car's wallWalk flag is set and, once the flag clears, hands a total
 * above timeOffset to the StuntReports::Wall_Walk callback, then starts again from zero.
 */
#include "car/vehicle/WallWalk.h"

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/StuntReports.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "session/GameSession.h"

void WallWalk::OnStart() {
    if (!carControl) carControl = engine::Ref<CarControl>(GetComponent<CarControl>());
    if (!session) session = GameSession::Instance;
    if (!rlInput) rlInput = RelayGUIInput::instance;
}

void WallWalk::OnFrame() {
    if (!session) session = GameSession::Instance;
    if (const GameSession* s = session.get(); s && s->isGameOver) return;
    CarControl* c = carControl.get();
    if (!c) return;
    engine::Rigidbody* rb = c->rigidbody();
    rigidVelocity = rb ? rb->velocity() : engine::Vector3::zero();
    // At a speed of 1 or less the timer is neither advanced nor cleared, so a ride that stalls
    // resumes when the car moves.
    if (rigidVelocity.magnitude() <= 1.0f) return;
    if (c->wallWalk) {
        wallWalkTime += engine::Time::deltaTime();
        return;
    }
    if (wallWalkTime > timeOffset && StuntReports::Wall_Walk) StuntReports::Wall_Walk(wallWalkTime);
    wallWalkTime = 0.0f;
}
