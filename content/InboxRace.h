#pragma once
// The inbox in the driving scenes: the HUD's "inboxButton" opens the same inbox screen as the
// garage's, over the race, which goes on behind it.
namespace engine {
class GameObject;
}

namespace content {

// Where the HUD's inbox button sits: left of the radio's (HUD pixels, centre).
constexpr int kRaceInboxX = 532, kRaceInboxY = 300, kRaceInboxW = 36, kRaceInboxH = 28;

// Dresses the HUD's inbox button; once the session is online, the race's inbox screen (with
// its own inbox client) is built and the button shows.
void BuildRaceInbox(engine::GameObject* hud);

} // namespace content
