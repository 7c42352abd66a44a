#pragma once
// The photo-mode screen "Director" (camera buttons, modes, play and step, the filter menu,
// the hide button) and the HUD's button that opens it.
namespace engine { class GameObject; }

namespace content {

// Registers the template "Director".
void RegisterDirectorScreen();
// The screen as the template builds it.
engine::GameObject* BuildDirectorScreen();
// The HUD's "Director Button": a camera glyph in the top-right row, left of the radio, pressable by mouse and
// keys, opening and closing the photo mode.
void DressDirectorButton(engine::GameObject* button);

// Where the director's HUD button sits (HUD pixels of the 640 x 360 layout, from the bottom left).
struct DirectorLayout {
    static constexpr int kButtonX = 532, kButtonY = 300, kButtonW = 36, kButtonH = 28;
};

} // namespace content
