/*
 * Reads the car's velocity and inputs and the race system's counters each frame and writes them to
 * the needle, the swaying objects and the labels. OnStart records the needle's angles and the
 * resting positions, which later frames use as a base, so offsets do not pile up. Speed feeds both
 * the needle and the shake strength, and a random spline gives the shake its path. Collisions
 * arrive as messages that reset a timer, and RaceIsFinished swaps the running display for the
 * results.
 */
#include "garage/RacingHUD.h"

#include <algorithm>
#include <cmath>

#include "car/vehicle/CarControl.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "garage/ForwardOnCollision.h"
#include "garage/OlderSceneRules.h"
#include "race_view/challenges/RacingSystem.h"
#include "race_view/challenges/CarSpeedFines.h"

using engine::Vector3;

namespace {

void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// A float shown as a whole number, rounded half away from zero; non-finite shows 0.
std::string Rounded(float value) {
    return std::to_string(oldscenes::WholeSeconds(std::isfinite(value) ? std::round(value) : 0.0f));
}

Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

} // namespace

RacingHUD::RacingHUD() {
    RegisterMessage("OnObjectCollision", &RacingHUD::OnObjectCollision);
    RegisterMessage("RaceIsFinished", &RacingHUD::RaceIsFinished);
}

void RacingHUD::Car(engine::GameObject* value) {
    car = value;
    carControl = value ? value->GetComponent<CarControl>() : nullptr;
    checker = value ? value->GetComponent<OutOfRoadChecking>() : nullptr;
}

void RacingHUD::BuildShakeCurve() {
    shakeSpline = CatmullRomSplines();
    for (int i = 0; i < 20; ++i) {
        // Whole steps of a fifth: a draw of -5 gives -1 and a draw of 3 gives 0.6.
        auto coordinate = [] { return static_cast<float>(engine::Random::Range(-5, 5)) / 5.0f; };
        const float x = coordinate(), y = coordinate(), z = coordinate();
        shakeSpline.AddPoint({x, y, z});
    }
}

void RacingHUD::OnCreate() { BuildShakeCurve(); }

void RacingHUD::OnStart() {
    // The car field may have been filled directly, so this looks up its controls and off-road
    // check.
    if (car) Car(car.get());
    speedoAngles = Vector3::zero();
    if (speedoNeedle) speedoStartAngles = speedoNeedle->transform()->localEulerAngles();
    hudMoveVec = Vector3::zero();
    originalShakingPositions.clear();
    // A missing object still gets an entry, which keeps both lists matched by index.
    for (const auto& go : shakingObjects)
        originalShakingPositions.push_back(go ? go->transform()->localPosition() : Vector3::zero());
    BuildShakeCurve();
    Show(wrongWayStop, false);
    Show(finalResultHud, false);
}

float RacingHUD::ShakeStrength(float speed) const {
    if (speedoMaxSpeed == 0) return 0.0f;
    // Full strength comes at half the top speed: with 240, a speed of 60 gives 0.5 and 120 or more
    // gives 1.
    return std::clamp(speed / static_cast<float>(speedoMaxSpeed) * 2.0f, 0.0f, 1.0f);
}

// Stronger shakes run faster: with shakeTime 1, strength 0.5 gives 0.5 s. The floor of 0.1 also
// keeps Sway from dividing by zero.
float RacingHUD::ShakePeriod(float strength) const { return std::max(shakeTime * (1.0f - strength), 0.1f); }

float RacingHUD::Speed() {
    auto* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) return 0.0f;
    const Vector3 v = body->velocity();
    // Only motion along the car's forward and right axes counts, so rising or falling adds
    // nothing. The factor 3.6 turns m/s into km/h: 20 becomes 72.
    speedoVel = {Vector3::Dot(v, car->transform()->forward()), Vector3::Dot(v, car->transform()->right())};
    return speedoVel.magnitude() * 3.6f;
}

void RacingHUD::Sway(float dt, float speed) {
    const float throttle = carControl ? carControl->motorInput : 0.0f;
    const float steer = carControl ? carControl->steerInput : 0.0f;
    // Above half throttle the offsets grow towards their limits; otherwise they shrink back to 0.
    const float sign = throttle > 0.5f ? 1.0f : -1.0f;
    // std::clamp needs its upper bound at or above the lower one, hence the max for a negative
    // distance.
    hudMoveVec.z = std::clamp(hudMoveVec.z + sign * hudMoveSpeed * dt, 0.0f, std::max(hudMoveDist, 0.0f));
    camMoveVec.z = std::clamp(camMoveVec.z + sign * camMoveSpeed * dt, 0.0f, std::max(camMoveDist, 0.0f));
    inputVec.z = throttle > 0.5f ? 1.0f : 0.0f;
    inputVec.x = steer;

    const float k = ShakeStrength(speed);
    const float period = ShakePeriod(k);
    elapsedShakeTime += dt;
    // Restarting at 0 keeps the fraction passed to the spline within 0 to 1, even when the period
    // shortens between frames.
    if (elapsedShakeTime > period) elapsedShakeTime = 0.0f;
    if (shakeSpline.GetNumPoints() > 0) shakeSpline.GetInterpolatedPoint(elapsedShakeTime / period, shakeVec);

    // Without a checker the car counts as off the road, so the shake stays on.
    const bool onRoad = checker && !checker->isOutOfRoad;
    // The HUD also shakes on the road for one second after a collision; the camera shake below
    // depends on the road alone.
    const Vector3 hudShake = onRoad && lastCarCollisionTime > 1.0f ? Vector3::zero() : Scale(shakeVec * k, shakeAmount);
    for (std::size_t i = 0; i < shakingObjects.size() && i < originalShakingPositions.size(); ++i) {
        if (!shakingObjects[i]) continue;
        engine::Transform* t = shakingObjects[i]->transform();
        Vector3 p = originalShakingPositions[i] + hudMoveVec + hudShake;
        // Objects left of centre move the opposite way in depth to those on the right, so steering
        // seems to turn the whole HUD.
        p.z += (t->localPosition().x < 0.0f ? 1.0f : -1.0f) * hudSteerDist * steer;
        t->SetLocalPosition(p);
    }
    const Vector3 camShake = onRoad ? Vector3::zero() : Scale(shakeVec * k, cameraShakeAmount);
    if (cameraObject) cameraObject->transform()->SetLocalPosition(orginalCameraPosition - camMoveVec + camShake);
}

// The caller must have checked racingSystem, which is dereferenced at once.
void RacingHUD::ShowCounters() {
    const RacingSystem& race = *racingSystem;
    // Truncated first, so 79.9 shows as 79 where Rounded alone would give 80.
    SetText(speedLabel, Rounded(std::trunc(race.carSpeed)));
    SetText(wrongWayCountLabel, std::to_string(race.wrongWayFinesNumber));
    SetText(outOfTrackCountLabel, std::to_string(race.outOfRoadFinesNumber));
    if (auto* fines = car ? car->GetComponent<CarSpeedFines>() : nullptr)
        SetText(speedFinesLabel, std::to_string(fines->fines.size()));
    SetText(lapCounter, std::to_string(std::max(race.lapNumber, 0)) + "/" + std::to_string(race.requiredLapNumber));
    // The field is the AI cars plus the player: 5 AI cars and order 2 show "2/6".
    SetText(order, std::to_string(race.order) + "/" + std::to_string(race.aiCars.size() + 1));
    SetText(trackPercentage, Rounded(race.trackPercentage * 100.0f) + "%");
    SetText(time, oldscenes::RaceClock(race.raceTime));
    Show(wrongWayStop, race.isInWrongWay);
    Show(wrongWay_h, race.isInWrongWay);
    Show(wrongWay, !race.isInWrongWay);
    const float steer = carControl ? carControl->steerInput : 0.0f;
    const float brakeInput = carControl ? carControl->brakeInput : 0.0f;
    // Each plain and _h pair gets opposite conditions, so one of the two is shown at a time.
    Show(steering, steer == 0.0f);
    Show(steering_h, steer != 0.0f);
    Show(outOfTrack, !race.isOutOfRoad);
    Show(outOfTrack_h, race.isOutOfRoad);
    Show(brake, brakeInput == 0.0f);
    Show(brake_h, brakeInput != 0.0f);
}

void RacingHUD::OnFrame() {
    const float dt = engine::Time::deltaTime();
    const float speed = Speed();
    // With the defaults, 120 km/h turns the needle by 120 / 240 * -270 = -135 degrees. A zero
    // maximum leaves the angle as it was.
    if (speedoMaxSpeed != 0) speedoAngles.x = speed / static_cast<float>(speedoMaxSpeed) * -static_cast<float>(speedoMaxAngle);
    if (speedoNeedle) speedoNeedle->transform()->SetLocalEulerAngles(speedoStartAngles + speedoAngles);
    Sway(dt, speed);
    if (racingSystem) ShowCounters();
    // Seconds since the last hit, advanced after Sway has used the value.
    lastCarCollisionTime += dt;
}

void RacingHUD::RaceIsFinished() {
    if (engine::Transform* t = transform()->Find("UI Root (3D)")) t->gameObject()->SetActive(false);
    if (engine::Transform* t = transform()->Find("UI Root (2D)")) t->gameObject()->SetActive(true);
    Show(finalResultHud, true);
    // The panels are switched before this test, so the result panel opens even without a race
    // system.
    if (!racingSystem) return;
    const RacingSystem& race = *racingSystem;
    SetText(finalPosLabel, std::to_string(race.finalOrder));
    SetText(finalTimeLabel, oldscenes::RaceClock(race.finalTime));
    SetText(finalWrongWayLabel, std::to_string(race.finalWrongWayCount));
    SetText(finalOutOfTrackLabel, std::to_string(race.finalOutOfTrackCount));
    SetText(finalSpeedFinesLabel, std::to_string(race.finalSpeedFinesCount));
    SetText(finalScoreValue, Rounded(race.finalScore));
}

void RacingHUD::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(racingSystem), map.Remap(car), map.Remap(carControl), map.Remap(checker), map.Remap(speedoNeedle);
    map.Remap(cameraObject), map.Remap(finalResultHud);
    for (auto& go : shakingObjects) map.Remap(go);
    // The two lists cover the class's label and indicator fields; a new field must be added here
    // to be remapped.
    for (auto* l : {&speedLabel, &wrongWayCountLabel, &outOfTrackCountLabel, &speedFinesLabel, &lapCounter, &order,
                    &trackPercentage, &time, &finalPosLabel, &finalTimeLabel, &finalWrongWayLabel, &finalOutOfTrackLabel,
                    &finalSpeedFinesLabel, &finalScoreValue})
        map.Remap(*l);
    for (auto* g : {&wrongWayStop, &steering, &steering_h, &wrongWay, &wrongWay_h, &outOfTrack, &outOfTrack_h, &brake, &brake_h})
        map.Remap(*g);
}
