#pragma once
// A car's paint and decals. So far only what the garage hands it: the stored customisation
// text with its resolution factor, and the release of its render textures.
#include <string>

#include "engine/Behaviour.h"

class TextureProjector : public engine::Behaviour {
public:
    std::string text;        // the last customisation text given to Set
    float factor = 1.0f;     // its resolution factor
    int setCalls = 0;
    int releaseCalls = 0;

    void Set(const std::string& snapshot, float resolutionFactor);
    // Returns the render textures to the pool (none yet).
    void Release();
    // The stored customisation of a car: the profile text key + "_projector".
    static std::string GetLocalTexture(const std::string& key);
};
