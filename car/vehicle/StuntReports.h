#pragma once
// Where the car's stunt counters report finished periods: the player profile's recorders by
// default; tests may point them elsewhere. An unset hook drops the report.
#include <functional>

struct StuntReports {
    static std::function<void(float seconds)> AirTime;
    static std::function<void(float seconds)> Wall_Walk;
    // Points both hooks back at the profile's recorders.
    static void ReportToProfile();
};
