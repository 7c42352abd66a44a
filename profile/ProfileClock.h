#pragma once
// The profile's view of the engine's wall clock: journal times are UTC, the fuel time stamp
// is local time, both as OLE-automation dates.
#include <string>

namespace ProfileClock {
double UtcNowOle();
double LocalNowOle();
// Seconds from one OLE-automation date to a later one (negative when it is earlier).
double SecondsBetween(double earlierOle, double laterOle);
// The date of an OLE-automation value in the general text form "MM/dd/yyyy HH:mm:ss"; a value
// that is no date is shown as its number.
std::string DateText(double ole);
std::string FloatText(float value);
}
