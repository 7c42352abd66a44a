#include "profile/ProfileClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr double kOleEpochToUnixDays = 25569.0;   // 1970-01-01 as an OLE-automation date

double UnixSecondsToOle(double seconds) { return seconds / 86400.0 + kOleEpochToUnixDays; }

double NowUnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

namespace ProfileClock {

double UtcNowOle() { return UnixSecondsToOle(NowUnixSeconds()); }

double LocalNowOle() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return UnixSecondsToOle(NowUnixSeconds() + static_cast<double>(local.tm_gmtoff));
}

double SecondsBetween(double earlierOle, double laterOle) { return (laterOle - earlierOle) * 86400.0; }

std::string DateText(double ole) {
    const double seconds = std::floor((ole - kOleEpochToUnixDays) * 86400.0 + 0.5);
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string FloatText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

} // namespace ProfileClock
