/*
 * Converts in two steps, epoch to UTC and then UTC to local, so an out-of-range value is caught
 * before any zone shift.
 */
#include "core/TimeUtiles.h"

#include <string>

#include "engine/Log.h"
#include "engine/WallClock.h"

namespace QVStandardExt {

engine::DateTime TIMEUTILES::UnixTimeStampToDateTime(std::int64_t ms) {
    engine::DateTime utc;
    if (!engine::WallClock::TryFromEpochMilliseconds(ms, utc)) {
        engine::Logger::LogException("TIMEUTILES : " + std::to_string(ms) +
                                     " ms from the epoch is outside the representable dates");
        // Bypasses the local conversion, so this fallback carries no zone offset.
        return engine::DateTime::FromTicks(engine::DateTime::EpochTicks, engine::DateTimeKind::Utc);
    }
    return engine::WallClock::ToLocalTime(utc);
}

} // namespace QVStandardExt
