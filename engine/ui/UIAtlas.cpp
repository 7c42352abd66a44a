/*
 * Finds sprites by name and gives their rectangles in pixels or texture coordinates, converting by
 * the texture's size only when the stored form is not the one asked for.
 */
#include "engine/ui/UIAtlas.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> UIAtlas::texture() const { return spriteMaterial ? spriteMaterial->mainTexture() : nullptr; }

// The first of several equal names wins. The pointer leads into spriteList, so it must not be kept
// across changes to that vector.
const UIAtlas::Sprite* UIAtlas::GetSprite(const std::string& name) const {
    for (auto& s : spriteList)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> UIAtlas::GetListOfSprites() const {
    std::vector<std::string> out;
    for (auto& s : spriteList) out.push_back(s.name);
    return out;
}

Rect UIAtlas::ToTexCoords(const Rect& p, float w, float h) {
    if (w <= 0.0f || h <= 0.0f) return p;
    // y flips to the bottom edge: y 10 and height 20 on a texture 100 high give 1 - 30/100 = 0.7.
    return {p.x / w, 1.0f - (p.y + p.height) / h, p.width / w, p.height / h};
}

Rect UIAtlas::ToPixels(const Rect& uv, float w, float h) {
    return {uv.x * w, (1.0f - uv.y - uv.height) * h, uv.width * w, uv.height * h};
}

// Without a material or texture the size is 0 by 0: ToTexCoords then returns its input unchanged,
// while ToPixels yields an empty rectangle.
static void TexSize(const UIAtlas& a, float& w, float& h) {
    auto t = a.texture();
    w = t ? static_cast<float>(t->width()) : 0.0f;
    h = t ? static_cast<float>(t->height()) : 0.0f;
}

Rect UIAtlas::OuterUV(const Sprite& s) const {
    if (coordinates == Coordinates::TexCoords) return s.outer;
    float w, h;
    TexSize(*this, w, h);
    return ToTexCoords(s.outer, w, h);
}

Rect UIAtlas::InnerUV(const Sprite& s) const {
    if (coordinates == Coordinates::TexCoords) return s.inner;
    float w, h;
    TexSize(*this, w, h);
    return ToTexCoords(s.inner, w, h);
}

Rect UIAtlas::OuterPixels(const Sprite& s) const {
    if (coordinates == Coordinates::Pixels) return s.outer;
    float w, h;
    TexSize(*this, w, h);
    return ToPixels(s.outer, w, h);
}

Rect UIAtlas::InnerPixels(const Sprite& s) const {
    if (coordinates == Coordinates::Pixels) return s.inner;
    float w, h;
    TexSize(*this, w, h);
    return ToPixels(s.inner, w, h);
}

} // namespace engine
