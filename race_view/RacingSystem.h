#pragma once
// The single-player race system of a race scene: the player car, its speed, the computer
// cars and the race's counters and results the race HUD reads.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class RacingSystem : public engine::Behaviour {
public:
    float carSpeed = 0.0f;
    std::int32_t wrongWayFinesNumber = 0;
    std::int32_t outOfRoadFinesNumber = 0;
    std::int32_t lapNumber = 0;
    std::int32_t requiredLapNumber = 0;
    std::int32_t order = 0;
    std::vector<engine::Ref<engine::GameObject>> aiCars;
    float trackPercentage = 0.0f;   // 0 to 1
    float raceTime = 0.0f;          // seconds
    bool isInWrongWay = false;
    bool isOutOfRoad = false;
    std::int32_t finalOrder = 0;
    float finalTime = 0.0f;
    std::int32_t finalWrongWayCount = 0;
    std::int32_t finalOutOfTrackCount = 0;
    std::int32_t finalSpeedFinesCount = 0;
    float finalScore = 0.0f;

    // The player's car for the race.
    engine::GameObject* Car() const { return car_.get(); }
    void CarObject(engine::GameObject* car);

protected:
    // With a car: its speed (km/h) and the race clock.
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::GameObject> car_;
};
