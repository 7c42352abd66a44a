#pragma once
// The online menu's mode-then-track path: its tab "ModesTab" connects to the room service and
// shows the mode page "photon_select_mode_gui", whose online mode items (press one twice) open
// the older track page "photon_select_track_gui".
class UIGridSelected;
namespace engine {
class GameObject;
}

namespace content {

// Registers the mode page. Once, with the older lobby's screens.
void RegisterOlderModePage();
// Makes the online menu's tab open the mode page when pressed.
void MakeOlderModesTab(engine::GameObject* tab);
// The frame both older pages share, from depth on: a full-screen backdrop that takes the clicks,
// the top bar with its back button (sending "OnBack" to root), the title and the hint.
void BuildOlderPageFrame(engine::GameObject* root, int depth, const char* titleKey, const char* hintKey);
// Keeps the "Selected" frame of grid's items on the carousel's choice alone (a component on root).
void FollowCarouselChoice(engine::GameObject* root, UIGridSelected* grid);

} // namespace content
