#pragma once
// The buttons the photo-mode screen and the watching screens share (drawn at depth 2 on the
// interface layer, glyphs of the icon font).
#include <string>

#include "engine/Vector2.h"

class UILabelDynamic;
namespace engine {
class GameObject;
}

namespace content {

constexpr engine::Vector2 kPhotoIconButton{60.0f, 52.0f};

// A Font Awesome 4 glyph as UTF-8.
std::string PhotoGlyph(char32_t cp);
// A square button showing glyph (empty: none), at its place in the keys.
engine::GameObject* PhotoGlyphButton(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                     const std::string& glyph, int order, engine::Vector2 size = kPhotoIconButton);
// The play button: the generated play picture of the "DirectorIcons" atlas.
engine::GameObject* PhotoPlayButton(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, int order);
// A toggle: "icon" is its off look, "icon_d" its on look (the glyph in the accent colour); a
// caption (key) sits clear of the glyph.
engine::GameObject* PhotoToggle(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                                const std::string& glyph, const std::string& key, int order);
// A translated text whose key the screen changes.
UILabelDynamic* PhotoCaption(engine::GameObject* parent, const std::string& name, const std::string& key, engine::Vector2 pos,
                             int size, int depth);

} // namespace content
