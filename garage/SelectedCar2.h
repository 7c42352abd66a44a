#pragma once
// The classic race scene's player car: the chosen race template at a spawn point, wired to
// the scene's input relay, race system and race HUD, with the race checks a car needs.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class SelectedCar2 : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> car;

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void DressDriver();
};

// Hands a race car to the objects "MAIN", "racingSystem" and "racingHUD" that exist (the
// HUD through its Car property when withHud).
void WireRaceCar(engine::GameObject* car, bool withHud = true);
