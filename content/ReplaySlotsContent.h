#pragma once
// The garage's replays screen "ReplaySlots": the ten replay slots as a plain list, each saved
// session with its date, mode and length and each empty slot shown empty; a saved slot opens
// the full-replay player, the back button (or Escape) returns to the garage.
#include <string>

class GameSessionData;
namespace engine { class GameObject; }

namespace content {

void RegisterReplaySlotsContent();
// The garage's replays entry: a click opens "ReplaySlots". A garage reached from a full replay
// ends the full-replay state and opens the screen again.
void WireReplaysEntry(engine::GameObject* entry);

// What a saved slot's row shows: "yyyy-MM-dd HH:mm" of the session's start (empty without a
// session start), the mode's translation key and the length as m:ss.
struct ReplaySlotTexts {
    std::string date;
    std::string modeKey;
    std::string length;
};
ReplaySlotTexts SlotTexts(const GameSessionData& replay);

} // namespace content
