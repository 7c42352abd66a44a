#pragma once
// The car's paint projector. So far what car creation and the garage ask of it.
#include <string>

#include "engine/Behaviour.h"

class TextureProjector : public engine::Behaviour {
public:
    bool releaseOnDestroy = true;
    std::string customization;   // the snapshot last set
    float factor = 0.0f;         // its resolution factor
    int releases = 0;

    // The customisation of an unpainted car.
    static std::string GetBasic();
    // The stored customisation of a car: the profile text key + "_projector".
    static std::string GetLocalTexture(const std::string& key);
    void Set(const std::string& snapshot, float resolutionFactor);
    void ReleaseOld() { ++releases; }
    // Returns its render textures to the pool (none yet).
    void Release() { ++releases; }
};
