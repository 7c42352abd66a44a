#include "car/vehicle/CarMain.h"

#include "car/vehicle/GravityPull.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "session/GameSession.h"

void CarMain::ResetCar() {
    if (!session) session = GameSession::Instance;
    if (!session || !session->playerCar || !timerOK) return;
    auto* body = session->playerCar->GetComponent<engine::Rigidbody>();
    if (body && body->velocity().magnitude() >= 0.5f) return;
    if (session->gravityPull) session->gravityPull->ResetCarNew();
    timerOK = false;
    lastTime = engine::Time::time();
}
