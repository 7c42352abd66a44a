#pragma once
// The inbox screen of the garage and the races: its tabs and pages over a camera of its own,
// and the garage's "InboxButton" with its badge.
#include "engine/Vector2.h"

namespace engine {
class GameObject;
}

namespace content {

constexpr int kInboxLayer = 28;
constexpr float kInboxCameraDepth = 30.0f;   // over the garage's screens, under the race chat and dialogs

// Builds the inbox screen in the loaded scene (once; a scene without an inbox client gets one).
engine::GameObject* BuildInboxScreen(bool inRace);
// The garage's entry: registered with the row of entries.
void RegisterInboxEntry();
// Puts the badge on the garage's "InboxButton" once the row holds it.
void DressInboxEntry();
// Makes a button open the inbox, with the count badge (requests and unread messages) at its corner.
void AddInboxOpener(engine::GameObject* button, engine::Vector2 badgeAt, float badgeScale);

} // namespace content
