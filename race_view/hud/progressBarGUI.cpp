/*
 * Colours a bar's child sprites in child order, stretching the palette over the number of
 * segments. Redraw stops early when progress and smoothing are as last drawn, so a changed palette
 * alone does not show until one of them changes.
 */
#include "race_view/hud/progressBarGUI.h"

#include <algorithm>

#include "engine/Transform.h"
#include "engine/ui/UISprite.h"

engine::Color progressBarGUI::PaletteColor(const std::vector<engine::Color>& palette, int i, int n, bool smooth) {
    if (palette.empty() || n <= 0) return engine::Color::white();
    const int last = static_cast<int>(palette.size()) - 1;
    // For segment 5 of 10 and four colours x is 2: unsmoothed that is entry 2, smoothed it drops
    // to 1.8, which blends entry 1 with 80 percent of entry 2.
    float x = static_cast<float>(i) * static_cast<float>(palette.size()) / static_cast<float>(n);
    x = std::clamp(x, 0.0f, static_cast<float>(last));
    if (!smooth) return palette[static_cast<int>(x)];
    x -= 0.2f;
    const int k = std::clamp(static_cast<int>(x), 0, last);
    // For segment 0 x falls to -0.2; the clamps turn that into the plain first colour.
    const float f = std::clamp(x - static_cast<float>(k), 0.0f, 1.0f);
    const engine::Color& a = palette[k];
    const engine::Color& b = palette[std::min(k + 1, last)];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

void progressBarGUI::Redraw() {
    progress = std::clamp(progress, 0, 100);
    if (progress == lastprogress && smoothColoring == lastsc) return;
    lastprogress = progress;
    lastsc = smoothColoring;
    engine::Transform* bar = transform();
    const int n = bar->childCount();
    for (int i = 0; i < n; ++i) {
        auto* sprite = bar->GetChild(i)->gameObject()->GetComponent<engine::UISprite>();
        if (!sprite) continue;
        // Integer division rounds down: 55 percent of 12 segments gives 6, so segments 0 to 5 are
        // filled.
        const bool filled = i < progress * n / 100;
        sprite->SetColor(PaletteColor(filled ? colors : dcolors, i, n, smoothColoring));
    }
}
