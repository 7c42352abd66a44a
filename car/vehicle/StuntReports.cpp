#include "car/vehicle/StuntReports.h"

std::function<void(float)> StuntReports::AirTime;
std::function<void(float)> StuntReports::Wall_Walk;
