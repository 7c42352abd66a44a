/*
 * Connects the cars of a lap race on the frames after they appear. Each frame with a race set
 * enlists the computer cars if that is still to be done, fits the player's car, then copies its
 * driver's off-track state to the car's checker and reports departures to the race.
 */
#include "race_view/challenges/LapRaceWiring.h"

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "garage/ForwardOnCollision.h"
#include "race_view/cameras/MiniMap.h"
#include "race_view/challenges/CarSpeedFines.h"
#include "race_view/challenges/RacingSystem.h"

void LapRaceWiring::MeasurePlayerCar() {
    engine::GameObject* car = race ? race->Car() : nullptr;
    // The driver component doubles as the "already fitted" mark, so calling this every frame is
    // cheap and a newly assigned car is still fitted.
    if (!car || car->GetComponent<AI4UlvekVehiclePhysics>()) return;
    auto* driver = car->AddComponent<AI4UlvekVehiclePhysics>();
    driver->applyInput = false;
    ProRacingAI& ai = driver->AI;
    ai.racingLineFiles = {engine::Resources::Load<engine::TextAsset>("TestTrack")};
    ai.respawn = RespawnParameters{};   // it measures only: it never puts the car back
    ai.vehicleSize = 4.2f;
    ai.Init(driver->rigidbody());   // again, now with the track's line
    race->CarObject(car);
    if (!car->GetComponent<CarSpeedFines>()) car->AddComponent<CarSpeedFines>();
    if (miniMap) miniMap->target = car;
}

void LapRaceWiring::CollectComputerCars() {
    for (AI4UlvekVehiclePhysics* driver : engine::FindObjectsOfType<AI4UlvekVehiclePhysics>()) {
        engine::GameObject* car = driver->gameObject();
        // The player's car may carry a driver too, and must not be entered as an opponent.
        if (car == race->Car()) continue;
        if (!car->GetComponent<CarSpeedFines>()) car->AddComponent<CarSpeedFines>();
        race->AddAiCar(car);
    }
    collected_ = true;
}

void LapRaceWiring::OnFrame() {
    if (!race) return;
    if (!collected_) CollectComputerCars();
    MeasurePlayerCar();
    engine::GameObject* car = race->Car();
    auto* driver = car ? car->GetComponent<AI4UlvekVehiclePhysics>() : nullptr;
    auto* checker = car ? car->GetComponent<OutOfRoadChecking>() : nullptr;
    if (!driver || !checker) return;
    const bool off = driver->AI.isOutOfTrack();
    checker->isOutOfRoad = off;
    // Only the change from on to off counts: a hundred frames off the road report once, and
    // returning rearms it.
    if (off && !wasOffRoad_) race->OnCarOutTheRoad();
    wasOffRoad_ = off;
}

void LapRaceWiring::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(race);
    map.Remap(miniMap);
}
