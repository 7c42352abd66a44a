#pragma once
// Bloom: the parts brighter than the threshold, softened, added back.
#include "engine/render/ImageEffect.h"

namespace engine {

class Bloom : public ImageEffect {
public:
    float bloomThreshold = 0.5f;
    float bloomIntensity = 1.0f;
    int blurRadius = 2;          // pixels
    void OnImageEffect(RenderTexture* source, RenderTexture* destination) override;
};

// The 2D reflection effect; the CPU backend passes the picture through.
class Reflection2D : public ImageEffect {};

} // namespace engine
