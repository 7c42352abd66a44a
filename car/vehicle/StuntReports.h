#pragma once
// Where the car's stunt counters report finished periods (the player profile, once it takes
// them); unset hooks drop the report.
#include <functional>

struct StuntReports {
    static std::function<void(float seconds)> AirTime;
    static std::function<void(float seconds)> Wall_Walk;
};
