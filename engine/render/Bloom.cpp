/*
 * Adds a horizontal glow from bright pixels to the picture, reading the source and writing the
 * destination, with alpha kept as it was.
 */
#include "engine/render/Bloom.h"

#include <algorithm>

#include "engine/Mathf.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void Bloom::OnImageEffect(RenderTexture* source, RenderTexture* destination) {
    const int w = source->width(), h = source->height();
    const auto& in = source->pixels();
    auto& out = destination->mutablePixels();
    out.resize(in.size());
    // A negative radius acts as 0, so n is at least 1 and the division below is sound.
    const int r = std::max(0, blurRadius);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color sum = Color::clear();
            int n = 0;
            for (int k = -r; k <= r; ++k) {
                const Color c = in[static_cast<std::size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
                const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                if (luma > bloomThreshold) sum = sum + c;
                // Dark samples count too: with radius 2, one bright pixel among five adds a fifth
                // of its colour times the intensity.
                ++n;
            }
            const Color o = in[static_cast<std::size_t>(y) * w + x];
            const Color g = sum * (bloomIntensity / static_cast<float>(n));
            out[static_cast<std::size_t>(y) * w + x] =
                Color(Mathf::Clamp01(o.r + g.r), Mathf::Clamp01(o.g + g.g), Mathf::Clamp01(o.b + g.b), o.a);
        }
}

} // namespace engine
