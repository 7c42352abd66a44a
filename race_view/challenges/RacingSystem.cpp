/*
 * Runs a lap race on two clocks. The per-frame update counts elapsed time, releases the cars and
 * adds up the race time, while the physics step reads laps and progress from the drivers, ranks
 * the cars and decides when the player is done. They share raceStarted, which marks the release,
 * and raceFinished, which Finish sets to stop both the clock and the ranking while the final
 * fields keep the result. CarObject has to supply the player's car before any ranking happens, and
 * AddAiCar fills the list on which place and score depend.
 */
#include "race_view/challenges/RacingSystem.h"

#include <algorithm>
#include <cmath>

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/GUI.h"
#include "garage/ForwardOnCollision.h"
#include "race_view/challenges/CarSpeedFines.h"

namespace {

// Speed in km/h in the car's own horizontal plane.
float PlanarSpeed(engine::GameObject* car) {
    auto* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) return 0.0f;
    const engine::Vector3 v = body->velocity();
    // Projecting on the car's forward and right axes leaves out motion along its own up axis, such
    // as a bounce. Components of 3 and 4 m/s give 5 m/s, and 5 * 3.6 is 18 km/h.
    const engine::Vector2 planar{engine::Vector3::Dot(v, car->transform()->forward()),
                                 engine::Vector3::Dot(v, car->transform()->right())};
    return planar.magnitude() * 3.6f;
}

AI4UlvekVehiclePhysics* DriverOf(engine::GameObject* car) {
    return car ? car->GetComponent<AI4UlvekVehiclePhysics>() : nullptr;
}

void EnableControl(engine::GameObject* car, bool on) {
    if (auto* control = car ? car->GetComponent<CarControl>() : nullptr) control->SetEnabled(on);
}

} // namespace

void RacingSystem::OnCreate() {
    // Empties the list, so a computer car has to be added after creation to take part.
    aiCars.clear();
    p = ProRacingAI::InputParameters{};
    if (Car()) mainCarAi = DriverOf(Car());
}

void RacingSystem::OnStart() {
    SetControls(false);
    materialsName = {};
    orderList.clear();
    raceFinished = false;
}

void RacingSystem::CarObject(engine::GameObject* car) {
    carObject_ = car;
    p = ProRacingAI::InputParameters{};
    if (!car) return;
    if (auto* driver = DriverOf(car)) mainCarAi = driver;
    carControl = car->GetComponent<CarControl>();
    // A car handed over before the start is held at once, while one handed over later keeps its
    // control as it is. As long as carControl is null, OnPhysicsStep cannot reach Finish.
    if (!carControl) Debug::LogError("Car Control is null", this);
    else if (!raceStarted) carControl->SetEnabled(false);
    checker = car->GetComponent<OutOfRoadChecking>();
}

void RacingSystem::AddAiCar(engine::GameObject* car) {
    // The player's car and cars already listed are refused, because each entry adds a rival to the
    // ranking and raises the car count used by Score.
    if (!car || car == Car()) return;
    for (const auto& known : aiCars)
        if (known.get() == car) return;
    aiCars.emplace_back(car);
    if (!raceStarted) EnableControl(car, false);
}

void RacingSystem::Exit() { engine::SceneManager::LoadScene(exitLevelName); }
void RacingSystem::Restart() { engine::SceneManager::LoadScene("track1"); }

void RacingSystem::SetControls(bool on) {
    if (carControl) carControl->SetEnabled(on);
    for (const auto& ai : aiCars) EnableControl(ai.get(), on);
}

ProRacingAI* RacingSystem::Driver() const { return mainCarAi ? &mainCarAi->AI : nullptr; }

void RacingSystem::OnFrame() {
    const float dt = engine::Time::deltaTime();
    elapsed += dt;
    // raceStarted makes this block run once, on the first frame past the hold time, so the
    // controls are not switched on again later.
    if (!raceStarted && elapsed > kHoldTime) {
        raceStarted = true;
        SetControls(true);
        if (!audio) audio = GetComponent<engine::AudioSource>();
        if (!audio) audio = gameObject()->AddComponent<engine::AudioSource>();
        if (racingAudio) {
            audio->clip = racingAudio;
            audio->Play();
        }
    }
    // The cars are released just past 3 seconds but time counts from 4, so the first second of
    // driving enters neither raceTime nor totalOutOfRoadTime. Without a checker, isOutOfRoad keeps
    // its last value.
    if (elapsed >= kClockStart && !raceFinished) {
        if (checker) isOutOfRoad = checker->isOutOfRoad;
        if (isOutOfRoad) totalOutOfRoadTime += dt;
        raceTime += dt;
    }
}

void RacingSystem::StopFinishedDrivers() {
    for (const auto& ai : aiCars) {
        AI4UlvekVehiclePhysics* driver = DriverOf(ai.get());
        // Only the driver component is disabled. The car stays in aiCars, so it still enters the
        // ranking with its progress.
        if (driver && driver->enabled() && driver->AI.lapNumber() >= requiredLapNumber) driver->SetEnabled(false);
    }
}

// Sorts the caller's list in ascending order and counts from the player's entry to the end. For
// 0.5, 1.2, 1.2 and 2.0 with the player at 1.2, the first match is at index 1, so the place is 4 -
// 1 = 3: a tie puts the player behind. The exact value must be in the list, otherwise the result
// is 0.
std::int32_t RacingSystem::OrderOf(std::vector<float>& progress, float player) {
    std::sort(progress.begin(), progress.end());
    const auto it = std::find(progress.begin(), progress.end(), player);
    return static_cast<std::int32_t>(progress.end() - it);
}

float RacingSystem::Score(int cars, int place, int speedFines, int wrongWayFines, int outOfTrack, float time) {
    // Each car beaten is worth 10000 points. With 4 cars, place 1, 3 speed and wrong-way fines
    // together, 3 road exits and 95.57 seconds, this is 40000 - 300 - 30 - 955.7 = 38714.3, cut to
    // 38714.
    const float score = 10000.0f * static_cast<float>(cars - place) + 10000.0f -
                        100.0f * static_cast<float>(speedFines + wrongWayFines) - 10.0f * static_cast<float>(outOfTrack) -
                        10.0f * time;
    return std::trunc(score);
}

void RacingSystem::WatchWrongWay(float percentage) {
    // Forward progress clears the count and unchanged progress leaves it alone, so a car standing
    // still gets no nearer to a fine. A new lap, where progress falls from about 1 to about 0,
    // adds one step that the next forward step clears.
    if (percentage > oldTrackPercentage) wrongWayTime = 0.0f;
    else if (percentage < oldTrackPercentage) wrongWayTime += 1.0f;
    const bool wrong = wrongWayTime > 5.0f;
    // Counts only the change into the wrong-way state, at the sixth backward step, so one long
    // stretch in reverse costs one fine.
    if (wrong && !isInWrongWay) ++wrongWayFinesNumber;
    isInWrongWay = wrong;
    oldTrackPercentage = percentage;
}

void RacingSystem::OnPhysicsStep() {
    // Runs ahead of the finish check so that computer cars are still stopped at their last lap
    // after the player has finished.
    StopFinishedDrivers();
    if (raceFinished || !Car()) return;
    if (ProRacingAI* driver = Driver()) {
        trackPercentage = driver->trackPercentage();
        lapNumber = driver->lapNumber();
    }
    orderList.clear();
    for (const auto& ai : aiCars)
        if (AI4UlvekVehiclePhysics* d = DriverOf(ai.get())) orderList.push_back(d->AI.trackPercentage() + static_cast<float>(d->AI.lapNumber()));
    // Adding the lap to the share of the lap makes progress comparable across laps: lap 2 at 0.25
    // gives 2.25 and leads lap 1 at 0.9 with 1.9. The same float is pushed and then searched for,
    // so OrderOf finds it by equality.
    const float mine = trackPercentage + static_cast<float>(lapNumber);
    orderList.push_back(mine);
    order = OrderOf(orderList, mine);
    carSpeed = PlanarSpeed(Car());
    WatchWrongWay(trackPercentage);
    // requiredLapNumber has to be set above 0 beforehand, since a lap number of 0 already meets
    // its default.
    if (lapNumber >= requiredLapNumber && carControl) Finish();
}

void RacingSystem::Finish() {
    for (const auto& go : disableAtFinish)
        if (go) go->SetActive(false);
    // Set here so that later physics steps return early and the result is taken once.
    raceFinished = true;
    finalOrder = order;
    finalTime = raceTime;
    finalWrongWayCount = wrongWayFinesNumber;
    finalOutOfTrackCount = outOfRoadFinesNumber;
    auto* fines = Car() ? Car()->GetComponent<CarSpeedFines>() : nullptr;
    finalSpeedFinesCount = fines ? static_cast<std::int32_t>(fines->fines.size()) : 0;
    finalScore = Score(static_cast<int>(aiCars.size()) + 1, finalOrder, finalSpeedFinesCount, finalWrongWayCount,
                       finalOutOfTrackCount, finalTime);
    Debug::LogWarning("GameIs Finished", this);
    // The HUD is looked for under this object first and then by name in the scene.
    engine::Transform* hud = transform()->Find("racingHUD");
    engine::GameObject* target = hud ? hud->gameObject() : engine::GameObject::Find("racingHUD");
    if (target) target->SendMessage("RaceIsFinished", engine::SendMessageOptions::DontRequireReceiver);
    if (audio) audio->Stop();
}

void RacingSystem::OnImmediateGui() {
    if (!carControl) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    auto row = [&](float y, const std::string& text) { engine::GUI::Label({w * 0.1f, y, w * 0.8f, h * 0.3f}, text, MessageStyle); };
    if (!raceStarted) {
        // The seconds are cut to whole numbers, so the message counts up from 0 until the cars are
        // released.
        row(0.0f, "Be ready " + std::to_string(static_cast<int>(elapsed)));
        return;
    }
    if (!debug) return;
    const std::string top = materialsName[0] + " " + materialsName[1] + " " + materialsName[2] + " " + materialsName[3];
    engine::GUI::Label({w * 0.25f, 0.0f, w * 0.5f, h * 0.1f}, top, MessageStyle);
    auto* fines = Car() ? Car()->GetComponent<CarSpeedFines>() : nullptr;
    const std::string lines[] = {
        "Out Of Road Fines is : " + std::to_string(outOfRoadFinesNumber),
        "Total time in out is " + std::to_string(totalOutOfRoadTime),
        "Track Percentage is : " + std::to_string(trackPercentage),
        "Lap Number is : " + std::to_string(lapNumber) + " / " + std::to_string(requiredLapNumber),
        "Your Order is : " + std::to_string(order) + " / " + std::to_string(aiCars.size() + 1),
        "Your Wrong way Fines number is : " + std::to_string(wrongWayFinesNumber),
        "Your Speed is : " + std::to_string(carSpeed),
        "Your Speed Fines is : " + std::to_string(fines ? fines->fines.size() : 0),
    };
    float y = 0.0f;
    for (const std::string& line : lines) row(y += 20.0f, line);
    row(160.0f, "\xC3\x9A\xC3\x91\xC3\x88\xC3\xAD");
}

void RacingSystem::RemapReferences(const engine::ReferenceMap& map) {
    // Covers each Ref the class holds, including those inside the two vectors.
    map.Remap(carObject_);
    map.Remap(audio);
    map.Remap(carControl);
    map.Remap(checker);
    map.Remap(mainCarAi);
    for (auto& ai : aiCars) map.Remap(ai);
    for (auto& go : disableAtFinish) map.Remap(go);
}
