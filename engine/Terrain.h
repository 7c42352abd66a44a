#pragma once
// A terrain's drawing settings. Data only: the object's renderer draws it (its materials),
// and nothing here changes what is drawn.
#include "engine/Component.h"

namespace engine {

class Renderer;

class Terrain : public Component {
public:
    float basemapDistance = 1000.0f;    // beyond it the base map stands in for the splat layers
    float heightmapPixelError = 5.0f;   // screen pixels of height error allowed

    // The renderer on the terrain's object, or null.
    Renderer* renderer() const;
};

} // namespace engine
