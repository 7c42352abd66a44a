/*
 * Adds air periods to a running total, and reports a positive one through StuntReports when a hit
 * ends it.
 */
#include "car/vehicle/Airborne.h"

#include "car/vehicle/CarControl.h"
#include "car/vehicle/StuntReports.h"
#include "engine/GameObject.h"
#include "session/GameSession.h"

void Airborne::OnStart() {
    if (!main) main = engine::Ref<engine::GameObject>(engine::GameObject::Find("MAIN"));
    if (!carControl) carControl = engine::Ref<CarControl>(GetComponent<CarControl>());
    if (!session) session = GameSession::Instance;
}

void Airborne::saveTime() {
    if (currentAirTime > 0.0f && StuntReports::AirTime) StuntReports::AirTime(currentAirTime);
    totalAirtime += currentAirTime;
    currentAirTime = 0.0f;
    tempElapsed = -timeOffset;
}

void Airborne::OnHit(const engine::Collision&) {
    if (!isAirborne) return;
    isAirborne = false;
    saveTime();
}

float Airborne::getFinalScore() {
    // Counts a period still open at the end, without reporting it. Zeroing it keeps a repeated
    // call or a later hit from adding it again: 4 plus 1.5 stays 5.5.
    if (currentAirTime > 0.0f) {
        totalAirtime += currentAirTime;
        currentAirTime = 0.0f;
    }
    return totalAirtime;
}
