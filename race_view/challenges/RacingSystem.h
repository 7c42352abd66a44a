#pragma once
// The single-player lap race: holds the cars for three seconds, then follows the player's
// progress, order, laps and fines through the racing-line driver on the player's car, and
// at the finish scores the race and tells the race HUD.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/ProRacingAI.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/GUIStyle.h"

class AI4UlvekVehiclePhysics;
class CarControl;
class OutOfRoadChecking;
namespace engine { class AudioClip; class AudioSource; }

class RacingSystem : public engine::Behaviour {
public:
    static constexpr float kHoldTime = 3.0f;    // seconds the cars wait at the grid
    static constexpr float kClockStart = 4.0f;  // the race clock runs from here

    engine::Ref<engine::AudioSource> audio;
    engine::Ref<CarControl> carControl;
    std::vector<engine::Ref<engine::GameObject>> aiCars;
    bool raceStarted = false;
    bool raceFinished = false;
    float elapsed = 0.0f;
    std::shared_ptr<engine::AudioClip> racingAudio;
    std::array<std::string, 4> materialsName;
    bool debug = false;
    engine::GUIStyle MessageStyle;
    engine::Ref<OutOfRoadChecking> checker;
    bool isOutOfRoad = false;
    std::int32_t outOfRoadFinesNumber = 0;
    float totalOutOfRoadTime = 0.0f;
    bool isInWrongWay = false;
    float wrongWayTime = 0.0f;   // physics steps of backward progress in a row
    std::int32_t wrongWayFinesNumber = 0;
    float oldTrackPercentage = 0.0f;
    float trackPercentage = 0.0f;   // 0 to 1
    float carSpeed = 0.0f;          // km/h
    std::int32_t lapNumber = 0;
    std::int32_t requiredLapNumber = 0;
    std::int32_t order = 0;
    engine::Ref<AI4UlvekVehiclePhysics> mainCarAi;
    ProRacingAI::InputParameters p;
    std::string exitLevelName = "MainmenuGarage";
    std::vector<engine::Ref<engine::GameObject>> disableAtFinish;
    std::vector<float> orderList;
    float raceTime = 0.0f;   // seconds
    std::int32_t finalOrder = 0;
    float finalTime = 0.0f;
    std::int32_t finalWrongWayCount = 0;
    std::int32_t finalOutOfTrackCount = 0;
    std::int32_t finalSpeedFinesCount = 0;
    float finalScore = 0.0f;

    // The player's car for the race.
    engine::GameObject* Car() const { return carObject_.get(); }
    void CarObject(engine::GameObject* car);
    // A computer car of the race, once; held at the grid until the start.
    void AddAiCar(engine::GameObject* car);
    void OnCarOutTheRoad() { ++outOfRoadFinesNumber; }
    void Exit();
    void Restart();

    // Place (1 = leading) of `player` among the sorted progress values.
    static std::int32_t OrderOf(std::vector<float>& progress, float player);
    // The race's score, in whole points.
    static float Score(int cars, int order, int speedFines, int wrongWayFines, int outOfTrack, float time);
    // One step of the wrong-way watch over the player's progress.
    void WatchWrongWay(float percentage);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnImmediateGui() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void SetControls(bool on);
    void StopFinishedDrivers();
    void Finish();
    ProRacingAI* Driver() const;

    engine::Ref<engine::GameObject> carObject_;
};
