// Trimming the action log: what a replay of a window needs, and the log kept at a restart.
#include <algorithm>

#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"

namespace {

// Records that a window never needs from before its start.
bool IsOneOff(std::uint16_t type) {
    switch (type) {
        case 2:    // ball state
        case 3:    // car state
        case 10:   // countdown
        case 11:   // nitro off
        case 9:    // nitro on
        case 8:    // goal
        case 17:   // jump
        case 24:   // clock
        case 20:   // game over
        case 25:   // football goal
        case 26:   // capture goal
        case 27:   // replay skip
        case 28:   // room
        case 29:   // room change
        case 30:   // player score
        case 12:   // drift start
        case 13:   // drift stop
        case 31:   // extra time
        case 22:   // session start
            return true;
        default: return false;
    }
}

// Absent on both sides, or the same ids in any order (repeats ignored), same length.
bool SameSet(const std::vector<std::int32_t>* a, const std::vector<std::int32_t>* b) {
    const bool aAbsent = !a || a->empty();
    const bool bAbsent = !b || b->empty();
    if (aAbsent || bAbsent) return aAbsent && bAbsent;
    if (a->size() != b->size()) return false;
    return std::all_of(a->begin(), a->end(), [b](std::int32_t id) { return std::find(b->begin(), b->end(), id) != b->end(); });
}

std::int32_t CarIdOf(const GameAction& a) {
    if (a.TypeId == 3) return static_cast<const CarStateAction&>(a).CarId;
    if (a.TypeId == 5) return static_cast<const CreateCarAction&>(a).CarId;
    if (a.TypeId == 7) return static_cast<const DeleteCarAction&>(a).CarId;
    return 0;
}

// From `from` backwards: the car's deletions and states, ending with its creation.
void EraseCarHistory(ActionList& list, ActionList::iterator from, std::int32_t carId) {
    auto it = std::next(from);
    while (it != list.begin()) {
        --it;
        const std::uint16_t type = (*it)->TypeId;
        if ((type != 3 && type != 5 && type != 7) || CarIdOf(**it) != carId) continue;
        it = list.erase(it);
        if (type == 5) return;
    }
}

// From `from` backwards: removals of the same set and team settings of those players,
// ending with the first addition of the same set met on the way.
void ErasePlayersHistory(ActionList& list, ActionList::iterator from, std::vector<std::int32_t> ids) {
    auto it = std::next(from);
    while (it != list.begin()) {
        --it;
        GameAction& a = **it;
        bool erase = false;
        bool last = false;
        if (a.TypeId == 15) {
            erase = SameSet(&static_cast<RemovePlayersAction&>(a).players, &ids);
        } else if (a.TypeId == 19) {
            const std::int32_t id = static_cast<SetPlayerTeamAction&>(a).playerId;
            erase = std::find(ids.begin(), ids.end(), id) != ids.end();
        } else if (a.TypeId == 14) {
            erase = last = SameSet(static_cast<AddPlayersAction&>(a).GetPlayersArray(), &ids);
        }
        if (!erase) continue;
        it = list.erase(it);
        if (last) return;
    }
}

} // namespace

void GameSession::CleanUpActions(ActionList& list, float startTime, float endTime) {
    const GameAction* lastHit = nullptr;
    for (const auto& a : list) {
        if (a->TypeId == 1) lastHit = a.get();
    }
    for (auto it = list.begin(); it != list.end();) {
        GameAction& a = **it;
        if (a.TimeStart > endTime) {
            it = list.erase(it);
            continue;
        }
        if (a.TimeStart >= startTime) {
            ++it;
            continue;
        }
        if (IsOneOff(a.TypeId) || (a.TypeId == 1 && &a != lastHit)) {
            it = list.erase(it);
            continue;
        }
        // The walks only remove this record and earlier ones.
        auto next = std::next(it);
        if (a.TypeId == 7) EraseCarHistory(list, it, static_cast<DeleteCarAction&>(a).CarId);
        else if (a.TypeId == 15) ErasePlayersHistory(list, it, static_cast<RemovePlayersAction&>(a).players);
        it = next;
    }
}

void GameSession::CleanSessionActions() { CleanUpActions(actions, currentTime + 1.0f, currentTime + 99.0f); }
