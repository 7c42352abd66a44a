#pragma once
// A renderer that draws a fading ribbon behind its moving object. So far the material
// colour (its own material, as every renderer) and the enabled flag; `time` is the ribbon's
// length in seconds.
#include "engine/render/MeshRenderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;
    float startWidth = 0.5f;
    float endWidth = 0.0f;
};

} // namespace engine
