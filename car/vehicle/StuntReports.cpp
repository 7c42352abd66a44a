/*
 * Binds both stunt hooks to the GameData recorders at start-up and again on request.
 */
#include "car/vehicle/StuntReports.h"

#include "profile/GameData.h"

std::function<void(float)> StuntReports::AirTime = &GameData::AirTime;
std::function<void(float)> StuntReports::Wall_Walk = &GameData::Wall_Walk;

void StuntReports::ReportToProfile() {
    AirTime = &GameData::AirTime;
    Wall_Walk = &GameData::Wall_Walk;
}
