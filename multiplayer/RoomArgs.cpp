/*
 * Checks the index before reading, then tries the two kinds a player argument may have in turn.
 */
#include "multiplayer/RoomArgs.h"

namespace room_args {

std::int32_t ActorAt(const platform::RoomArray& a, std::size_t i) {
    if (i >= a.size()) return 0;
    if (const auto* ref = a[i].Get<platform::ActorRef>()) return ref->actor;
    if (const auto* actor = a[i].Get<std::int32_t>()) return *actor;
    return 0;
}

} // namespace room_args
