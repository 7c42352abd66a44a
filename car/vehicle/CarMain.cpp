/*
 * Each frame handles the bound keys first, then, unless the game is paused, the reset cooldown,
 * the reset key and the camera key. A focused text field stops all of it. ResetCar checks the car,
 * the cooldown and the speed itself, so callers outside the frame loop get the same limits.
 */
#include "car/vehicle/CarMain.h"

#include "car/vehicle/CarControl.h"
#include "car/vehicle/GravityPull.h"
#include "engine/Input.h"
#include "engine/ui/UICamera.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/GameSession.h"

GameSession* CarMain::Session() {
    // Looked up again while empty, since the session may not exist yet when this starts.
    if (!session) session = GameSession::Instance;
    return session.get();
}

void CarMain::OnStart() { Session(); }

void CarMain::ForwardKeys() {
    for (const ForwardInput& f : fowrwardInputs) {
        engine::GameObject* to = f.to.get();
        if (!to || !engine::Input::GetKeyDown(static_cast<engine::KeyCode>(f.key))) continue;
        to->SendMessage(f.functionName);
    }
}

void CarMain::OnFrame() {
    if (engine::UICamera::inputHasFocus()) return;   // the keys are a text field's (Return sends the chat's line)
    ForwardKeys();
    const GameSession* s = Session();
    if (!s || s->gamePaused) return;
    // Latched until the next reset: after one at 10 s, the default 6 s allow another from 16 s.
    if (engine::Time::time() - lastTime >= respawnTime) timerOK = true;
    if (engine::Input::GetKeyDown(engine::KeyCode::Return)) ResetCar();
    if (engine::Input::GetKeyDown(engine::KeyCode::C))
        if (SoccerCamera* camera = SoccerCamera::Instance.get()) camera->Next();
}

void CarMain::ResetCar() {
    GameSession* s = Session();
    engine::GameObject* car = s ? s->playerCar.get() : nullptr;
    if (!car || !timerOK) return;
    const engine::Rigidbody* rb = car->GetComponent<engine::Rigidbody>();
    // A car without a body passes this test.
    if (rb && rb->velocity().magnitude() >= 0.5f) return;
    if (GravityPull* pull = s->gravityPull.get()) pull->ResetCarNew();
    timerOK = false;
    lastTime = engine::Time::time();
}

void CarMain::DisableCar(CarControl* car) {
    if (car) car->DisableCar();
}

void CarMain::SelectCar(CarControl* car) {
    if (car) car->SelectCar();
}

void CarMain::RemapReferences(const engine::ReferenceMap& map) {
    for (ForwardInput& f : fowrwardInputs) map.Remap(f.to);
}
