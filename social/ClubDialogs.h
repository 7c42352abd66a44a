#pragma once
// Club dialogs go under the open club screen "(DriftClub)" of the screen tree.
#include <string>

namespace engine {
class GameObject;
}

namespace club_dialogs {

inline constexpr const char* kClubScreen = "(DriftClub)";

// Pushes the dialog under the club screen when that screen is open; returns the dialog.
engine::GameObject* Under(engine::GameObject* dialog);
// Opens the template's copy, named as the template, under the club screen.
void PushTemplate(const std::string& resource);

} // namespace club_dialogs
