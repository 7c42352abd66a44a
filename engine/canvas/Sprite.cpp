/*
 * Builds sprites over a shared texture, converts their pixel rectangles to uv, and loads sprites
 * by resource name.
 */
#include "engine/canvas/Sprite.h"

#include "engine/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    // Refusing a null texture here matters because uv() dereferences texture_ unchecked.
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    return sprite;
}

Rect Sprite::uv() const {
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // A texture without size gives the full uv range instead of dividing by zero. Otherwise x 64
    // and width 32 in a 256-wide texture give 0.25 and 0.125.
    if (w <= 0.0f || h <= 0.0f) return Rect(0, 0, 1, 1);
    return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

std::vector<std::shared_ptr<Sprite>> LoadAllSprites(const std::string& name) {
    std::shared_ptr<Asset> asset = Resources::LoadAsset(name);
    if (auto sheet = std::dynamic_pointer_cast<SpriteSheet>(asset)) return sheet->sprites;
    if (auto sprite = std::dynamic_pointer_cast<Sprite>(asset)) return {sprite};
    return {};
}

} // namespace engine
