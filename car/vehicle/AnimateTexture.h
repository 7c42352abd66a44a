/*
 * Keeps the settings and running state of a texture animation; StartEffect has to fetch the
 * material before OnFrame can change it.
 */
#pragma once
// A flipbook: shows its frames one after another on a renderer's texture property.
#include <memory>
#include <string>
#include <vector>

#include "car/vehicle/CarEffect.h"
#include "engine/Ref.h"

namespace engine {
class Material;
class Renderer;
class Texture;
}

class AnimateTexture : public CarEffect {
public:
    engine::Ref<engine::Renderer> myRenderer;
    std::vector<std::shared_ptr<engine::Texture>> textures;
    float fps = 10.0f;
    std::string textureName = "_MainTex";
    std::shared_ptr<engine::Material> material;
    std::string propertyId;
    // The frame now shown; OnFrame touches the material only when the new index differs from it.
    int _lastIndex = -1;
    float elapsed = 0.0f;

    void StartEffect() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
