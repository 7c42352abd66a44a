/*
 * Keeps one program-wide font source; setting replaces it, and lookups pass the size through to
 * it.
 */
#include "platform/AdvertFonts.h"

namespace platform {
namespace {
FontOfSize& Fonts() {
    static FontOfSize fonts;
    return fonts;
}
} // namespace

void SetPlaceholderFonts(FontOfSize fonts) { Fonts() = std::move(fonts); }

std::shared_ptr<engine::Font> PlaceholderFont(int size) { return Fonts() ? Fonts()(size) : nullptr; }

} // namespace platform
