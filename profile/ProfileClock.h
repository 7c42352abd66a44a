#pragma once
// The profile's view of wall-clock time and number text: journal times are UTC, the fuel
// time stamp is local time, both as OLE-automation dates.
#include <string>

namespace ProfileClock {
double UtcNowOle();
double LocalNowOle();
// Seconds between two OLE-automation dates (later minus earlier).
double SecondsBetween(double earlierOle, double laterOle);
// The date of an OLE-automation value in the default text form ("MM/dd/yyyy HH:mm:ss").
std::string DateText(double ole);
std::string FloatText(float value);
}
