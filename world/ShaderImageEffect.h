#pragma once
// Base of the game's own image effects: the effect material is made from the shader on
// first use and dropped when the effect is disabled.
#include <memory>

#include "engine/render/ImageEffect.h"

namespace engine { class Material; class Shader; }

class ShaderImageEffect : public engine::ImageEffect {
public:
    std::shared_ptr<engine::Shader> shader;
    // Null without a shader.
    engine::Material* material();

protected:
    void OnDeactivated() override;

private:
    std::shared_ptr<engine::Material> material_;
};
