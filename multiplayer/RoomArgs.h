#pragma once
// A room call's arguments as the handlers read them: a missing argument, or one of another
// kind, gives the fallback.
#include <cstddef>
#include <cstdint>

#include "platform/RoomValue.h"

namespace room_args {

template <class T>
T At(const platform::RoomArray& a, std::size_t i, T fallback = T{}) {
    if (i < a.size())
        if (const T* v = a[i].Get<T>()) return *v;
    return fallback;
}

// A player argument, sent as a player reference or a bare actor number; 0 when neither.
std::int32_t ActorAt(const platform::RoomArray& a, std::size_t i);

} // namespace room_args
