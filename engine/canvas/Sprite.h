#pragma once
// A picture cut from a texture for the canvas model: the texture, the rectangle in its
// pixels (from the bottom-left), the pivot (0..1 of the rectangle) and pixels per unit.
// A sprite sheet is a resource holding several sprites of one texture, found by name.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

namespace engine {

class Texture;

class Sprite : public Asset {
public:
    // Null without a texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rectangle in texture coordinates.
    Rect uv() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
};

class SpriteSheet : public Asset {
public:
    std::vector<std::shared_ptr<Sprite>> sprites;
};

// The sprites of the resource at name: a sheet's sprites, or a single sprite; none else.
std::vector<std::shared_ptr<Sprite>> LoadAllSprites(const std::string& name);

} // namespace engine
