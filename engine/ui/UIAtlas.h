#pragma once
// A texture holding many sprites, each a named rectangle with an inner rectangle (the
// stretchable centre of a sliced sprite). Rectangles in pixels count y from the top.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Rect.h"

namespace engine {

class Material;
class Texture;

class UIAtlas : public Asset {
public:
    enum class Coordinates { Pixels, TexCoords };

    struct Sprite {
        std::string name;
        Rect outer;
        Rect inner;
        float paddingLeft = 0.0f, paddingRight = 0.0f, paddingTop = 0.0f, paddingBottom = 0.0f;
        bool hasPadding() const { return paddingLeft != 0 || paddingRight != 0 || paddingTop != 0 || paddingBottom != 0; }
    };

    std::shared_ptr<Material> spriteMaterial;
    std::vector<Sprite> spriteList;
    Coordinates coordinates = Coordinates::Pixels;
    float pixelSize = 1.0f;

    std::shared_ptr<Texture> texture() const;
    const Sprite* GetSprite(const std::string& name) const;
    std::vector<std::string> GetListOfSprites() const;

    // A pixel rectangle (y from the top) as texture coordinates (y from the bottom), and back.
    static Rect ToTexCoords(const Rect& pixels, float width, float height);
    static Rect ToPixels(const Rect& uv, float width, float height);
    // The sprite's outer and inner rectangles as texture coordinates.
    Rect OuterUV(const Sprite& s) const;
    Rect InnerUV(const Sprite& s) const;
    // Outer and inner in pixels.
    Rect OuterPixels(const Sprite& s) const;
    Rect InnerPixels(const Sprite& s) const;
};

} // namespace engine
