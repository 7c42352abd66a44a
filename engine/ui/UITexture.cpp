/*
 * Draws a picture as a unit quad whose size on screen comes from the transform's scale. Texture
 * and shader live in the material once there is one; until then shader_ holds the choice. The
 * setters call MarkAsChanged so that the widget's geometry or material change is taken up.
 */
#include "engine/ui/UITexture.h"

#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> UITexture::mainTexture() const { return material_ ? material_->mainTexture() : nullptr; }

void UITexture::SetMainTexture(std::shared_ptr<Texture> texture) {
    // shader() runs while there is still no material, so it gives the stored shader or the
    // default.
    if (!material_) material_ = std::make_shared<Material>(shader());
    material_->SetMainTexture(std::move(texture));
    MarkAsChanged();
}

// The material's shader wins, then the stored one, then the built-in lookup by name.
std::shared_ptr<Shader> UITexture::shader() const {
    if (material_ && material_->shader()) return material_->shader();
    if (shader_) return shader_;
    return Shader::Find("Unlit/Transparent Colored");
}

void UITexture::SetShader(std::shared_ptr<Shader> shader) {
    // Stored even without a material, so one made later by SetMainTexture starts with it.
    shader_ = std::move(shader);
    if (material_) material_->SetShader(shader_);
    MarkAsChanged();
}

// The base version runs first, and the scale is then overwritten. A 256x128 texture with a uvRect
// 0.5 wide and 1 high gives 128x128.
void UITexture::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    auto tex = mainTexture();
    if (!tex || !transform()) return;
    transform()->SetLocalScale(Vector3(static_cast<float>(tex->width()) * uvRect_.width,
                                       static_cast<float>(tex->height()) * uvRect_.height, 1.0f));
}

Vector2 UITexture::pictureSize() const {
    auto tex = mainTexture();
    if (!tex) return {};
    return {static_cast<float>(tex->width()) * uvRect_.width, static_cast<float>(tex->height()) * uvRect_.height};
}

void UITexture::OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) {
    verts.push_back({1.0f, 0.0f, 0.0f});
    verts.push_back({1.0f, -1.0f, 0.0f});
    verts.push_back({0.0f, -1.0f, 0.0f});
    verts.push_back({0.0f, 0.0f, 0.0f});
    // Exactly four entries replace uvRect; any other count falls back to it. They must follow the
    // vertex order above.
    if (uvs_.size() == 4) {
        uvs.insert(uvs.end(), uvs_.begin(), uvs_.end());
    } else {
        const Rect& r = uvRect_;
        uvs.push_back({r.xMax(), r.yMax()});
        uvs.push_back({r.xMax(), r.y});
        uvs.push_back({r.x, r.y});
        uvs.push_back({r.x, r.yMax()});
    }
    for (int k = 0; k < 4; ++k) cols.push_back(color_);
}

} // namespace engine
