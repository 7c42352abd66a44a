#pragma once
// Epoch milliseconds to local time, for the in-house library.
#include <cstdint>

#include "engine/DateTime.h"

namespace QVStandardExt {

class TIMEUTILES {
public:
    // The epoch plus ms in the local time zone; outside the calendar's range the failure
    // goes to the engine log and the epoch (UTC) is returned.
    static engine::DateTime UnixTimeStampToDateTime(std::int64_t ms);
};

} // namespace QVStandardExt
