#pragma once
// On the session object: forwards bound keys as messages, resets the player's car (Return
// or the reset button, at most once per respawnTime and only when nearly still) and switches
// the chase camera (C).
#include <vector>

#include "car/vehicle/ForwardInput.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarControl;
class GameSession;

class CarMain : public engine::Behaviour {
public:
    bool timerOK = true;
    float lastTime = 0.0f;
    float respawnTime = 6.0f;
    std::vector<ForwardInput> fowrwardInputs;
    engine::Ref<GameSession> session;

    void ResetCar();
    static void DisableCar(CarControl* car);
    static void SelectCar(CarControl* car);

    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ForwardKeys();
    GameSession* Session();
};
