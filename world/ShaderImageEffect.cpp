/*
 * Builds the effect material on demand and again when the shader changes, so callers should fetch
 * it afresh each time.
 */
#include "world/ShaderImageEffect.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

engine::Material* ShaderImageEffect::material() {
    if (!shader) return nullptr;
    if (!material_ || material_->shader() != shader) material_ = std::make_shared<engine::Material>(shader);
    return material_.get();
}

void ShaderImageEffect::OnDeactivated() { material_.reset(); }
