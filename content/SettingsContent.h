#pragma once
// The settings screens: "Settings" opened from the garage and "Settings_ingame" from the race's
// pause menu, one layout with the control schemes, sensitivities, switches, volumes, camera,
// graphics quality and motion blur; and the garage's "Settings Button" that opens the first.
namespace engine {
class GameObject;
}

namespace content {

void RegisterSettingsContent();
// The garage's settings entry, placed beside the row of entries (under parent when given).
engine::GameObject* BuildSettingsEntry(engine::GameObject* parent);

} // namespace content
