#pragma once
// The fonts the platform's own placeholders (the advert, the share sheet) draw in: the game
// hands them its theme's font by size; without one the immediate GUI's default is used.
#include <functional>
#include <memory>

namespace engine {
class Font;
}

namespace platform {

using FontOfSize = std::function<std::shared_ptr<engine::Font>(int size)>;
void SetPlaceholderFonts(FontOfSize fonts);
std::shared_ptr<engine::Font> PlaceholderFont(int size);   // null without fonts set

} // namespace platform
