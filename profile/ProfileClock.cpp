/*
 * Converts between the engine's clock, OLE-automation dates (days as a double) and text, keeping
 * no state of its own.
 */
#include "profile/ProfileClock.h"

#include "engine/NumberText.h"
#include "engine/WallClock.h"

namespace ProfileClock {

double UtcNowOle() { return engine::WallClock::ToOADate(engine::WallClock::UtcNow()); }

double LocalNowOle() { return engine::WallClock::ToOADate(engine::WallClock::Now()); }

double SecondsBetween(double earlierOle, double laterOle) {
    // The difference is taken in ticks and only then divided, so 45000.0 to 45000.5, half a day,
    // gives 43200 seconds.
    const engine::DateTime earlier = engine::WallClock::FromOADate(earlierOle);
    const engine::DateTime later = engine::WallClock::FromOADate(laterOle);
    return static_cast<double>(later.ticks - earlier.ticks) / static_cast<double>(engine::DateTime::TicksPerSecond);
}

std::string DateText(double ole) {
    engine::DateTime time;
    if (!engine::WallClock::TryFromOADate(ole, time)) return engine::NumberText::Format(ole);
    return time.ToGeneralString();
}

std::string FloatText(float value) { return engine::NumberText::Format(value); }

} // namespace ProfileClock
