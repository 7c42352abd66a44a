#pragma once
// Wires a lap race scene once its cars exist: the player's car gets a racing-line driver that
// only measures its progress (it never drives), the computer cars join the race with their
// fine books, the minimap follows the player, and leaving the road counts as a fine.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class AI4UlvekVehiclePhysics;
class MiniMap;
class RacingSystem;

class LapRaceWiring : public engine::Behaviour {
public:
    engine::Ref<RacingSystem> race;
    engine::Ref<MiniMap> miniMap;

    // Fits the measuring driver on the race's car (once) and hands the car to the race again.
    void MeasurePlayerCar();
    // Every computer-driven car of the scene joins the race once.
    void CollectComputerCars();

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    bool collected_ = false;
    bool wasOffRoad_ = false;
};
