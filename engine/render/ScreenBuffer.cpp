/*
 * Owns the one screen-sized render target, creating it on first use and resizing it in place when
 * the screen changes.
 */
#include "engine/render/ScreenBuffer.h"

#include <memory>

#include "engine/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {
std::unique_ptr<RenderTexture>& Buffer() {
    static std::unique_ptr<RenderTexture> b;
    return b;
}
} // namespace

RenderTexture& ScreenBuffer::Get() {
    // A deferred frame is drawn when its screen is first looked at.
    RenderSystem::DrawPending();
    auto& b = Buffer();
    // A zero or negative screen size becomes 1, so the buffer has at least one pixel.
    int w = Screen::width() > 0 ? Screen::width() : 1;
    int h = Screen::height() > 0 ? Screen::height() : 1;
    if (!b) {
        b = std::make_unique<RenderTexture>(w, h, 24);
        b->SetName("Screen");
    } else if (b->width() != w || b->height() != h) {
        // Resizing also clears the picture.
        b->SetSize(w, h);
    }
    return *b;
}

void ScreenBuffer::Reset() { Buffer().reset(); }

} // namespace engine
