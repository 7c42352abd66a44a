/*
 * Stores a material's shader and its property values in tables keyed by name. Setters fill the
 * tables, and getters look names up without adding them, returning a default for one never set.
 * The values of _MainTex and _Color are also held in mainTexture_ and color_, so code that changes
 * either table must keep those in step. Pass count and queue fall back to the shader, then to
 * fixed values.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    // The parameter has been moved from by now, so the name comes from the member.
    SetName(shader_ ? shader_->name() : std::string());
}

// The copy shares the shader and textures but has its own tables, so setting a value on one leaves
// the other alone. A new member must be added to this list by hand to be copied.
Material::Material(const Material& other)
    : Asset(other), shader_(other.shader_), floats_(other.floats_), colors_(other.colors_), vectors_(other.vectors_),
      matrices_(other.matrices_),
      textures_(other.textures_), offsets_(other.offsets_), scales_(other.scales_), keywords_(other.keywords_),
      renderQueue_(other.renderQueue_), mainTexture_(other.mainTexture_), color_(other.color_) {}

void Material::SetColor(const std::string& name, Color c) {
    colors_[name] = c;
    if (name == "_Color") color_ = c;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    // This copy must come before the move below, which empties t.
    if (name == "_MainTex") mainTexture_ = t;
    textures_[name] = std::move(t);
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    if (it != colors_.end()) return it->second;
    // White leaves colours unchanged when multiplied in, so an unset _Color acts as no tint.
    return name == "_Color" ? Color::white() : Color::clear();
}

Vector4 Material::GetVector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4() : it->second;
}

Matrix4x4 Material::GetMatrix(const std::string& name) const {
    auto it = matrices_.find(name);
    return it == matrices_.end() ? Matrix4x4::identity() : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = offsets_.find(name);
    return it == offsets_.end() ? Vector2() : it->second;
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    auto it = scales_.find(name);
    return it == scales_.end() ? Vector2::one() : it->second;
}

bool Material::HasProperty(const std::string& name) const {
    // A property counts if it was set here or if the shader has it, so true doesn't mean a value
    // is stored. Texture offsets and scales are not looked at.
    return floats_.count(name) || colors_.count(name) || vectors_.count(name) || matrices_.count(name) || textures_.count(name) ||
           (shader_ && shader_->HasProperty(name));
}

// Replaces whole tables, so values set here but absent from o are lost. The shader, keywords and
// render queue stay as they are.
void Material::CopyPropertiesFromMaterial(const Material& o) {
    floats_ = o.floats_;
    colors_ = o.colors_;
    vectors_ = o.vectors_;
    matrices_ = o.matrices_;
    textures_ = o.textures_;
    offsets_ = o.offsets_;
    scales_ = o.scales_;
    mainTexture_ = o.mainTexture_;
    color_ = o.color_;
}

int Material::passCount() const { return shader_ ? shader_->passCount() : 1; }

// A negative renderQueue_ means the shader decides; 0 and above override it.
int Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : (shader_ ? shader_->renderQueue() : 2000); }

bool Material::SetPass(int pass) {
    // A pass out of range leaves the current one selected.
    if (pass < 0 || pass >= passCount()) return false;
    pass_ = pass;
    return true;
}

} // namespace engine
