#pragma once
// A new journal record stamped with the current UTC time.
#include <memory>

#include "profile/ProfileClock.h"

template <class R>
std::unique_ptr<R> StampedRecord() {
    auto record = std::make_unique<R>();
    record->Time = ProfileClock::UtcNowOle();
    return record;
}
