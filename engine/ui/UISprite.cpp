/*
 * Builds the quads of atlas sprites in a unit square that runs from 0 to 1 across and from 0 to -1
 * down; the widget's local scale gives the real size. Setters that alter the picture mark the
 * widget as changed, and the fill methods then append vertices, texture coordinates and colours.
 * The plain sprite emits one quad, the sliced one up to nine, and the filled one a cropped quad or
 * none.
 */
#include "engine/ui/UISprite.h"

#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIAtlas.h"

namespace engine {

void UISprite::SetAtlas(std::shared_ptr<UIAtlas> atlas) {
    atlas_ = std::move(atlas);
    MarkAsChanged();
}

void UISprite::SetSpriteName(const std::string& name) {
    if (name == spriteName_) return;
    spriteName_ = name;
    MarkAsChanged();
}

std::shared_ptr<Material> UISprite::material() const {
    // The atlas material wins over the widget's own, which serves when there is no atlas or it has
    // none.
    if (atlas_ && atlas_->spriteMaterial) return atlas_->spriteMaterial;
    return material_;
}

Rect UISprite::outerUV() const {
    if (!atlas_) return Rect(0, 0, 1, 1);
    const UIAtlas::Sprite* s = atlas_->GetSprite(spriteName_);
    // A name the atlas lacks gives an empty rectangle, whereas no atlas at all gives the whole
    // texture.
    return s ? atlas_->OuterUV(*s) : Rect();
}

Rect UISprite::innerUV() const {
    if (!atlas_) return Rect(0, 0, 1, 1);
    const UIAtlas::Sprite* s = atlas_->GetSprite(spriteName_);
    return s ? atlas_->InnerUV(*s) : Rect();
}

void UISprite::MakePixelPerfect() {
    // The base version runs first because the scale it leaves is replaced below when the sprite is
    // found.
    UIWidget::MakePixelPerfect();
    if (!atlas_ || !transform()) return;
    const UIAtlas::Sprite* s = atlas_->GetSprite(spriteName_);
    if (!s) return;
    Rect outer = atlas_->OuterPixels(*s);
    transform()->SetLocalScale(Vector3(Mathf::Round(outer.width * atlas_->pixelSize),
                                       Mathf::Round(outer.height * atlas_->pixelSize), 1.0f));
}

Vector2 UISprite::pictureSize() const {
    const UIAtlas::Sprite* s = atlas_ ? atlas_->GetSprite(spriteName_) : nullptr;
    if (!s) return {};
    const Rect outer = atlas_->OuterPixels(*s);
    return {outer.width, outer.height};
}

void UISprite::AddQuad(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols, float x0, float y0,
                       float x1, float y1, float u0, float v0, float u1, float v1, Color32 c) {
    // (x0, y0) top-left, (x1, y1) bottom-right; v0 is the top's texture coordinate.
    verts.push_back({x1, y0, 0.0f});
    // Corners go top right, bottom right, bottom left, top left. The three arrays must grow by
    // four in the same order, since the draw list reads them by a shared index in groups of four.
    verts.push_back({x1, y1, 0.0f});
    verts.push_back({x0, y1, 0.0f});
    verts.push_back({x0, y0, 0.0f});
    uvs.push_back({u1, v0});
    uvs.push_back({u1, v1});
    uvs.push_back({u0, v1});
    uvs.push_back({u0, v0});
    for (int k = 0; k < 4; ++k) cols.push_back(c);
}

void UISprite::OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) {
    Rect o = outerUV();
    AddQuad(verts, uvs, cols, 0.0f, 0.0f, 1.0f, -1.0f, o.x, o.yMax(), o.xMax(), o.y, color_);
}

void UISlicedSprite::OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) {
    Rect o = outerUV(), in = innerUV();
    // Without borders the nine parts would be one, so a single quad is enough.
    if (o == in || !atlas_) {
        UISprite::OnFill(verts, uvs, cols);
        return;
    }
    auto tex = mainTexture();
    float tw = tex ? static_cast<float>(tex->width()) : 1.0f, th = tex ? static_cast<float>(tex->height()) : 1.0f;
    // The borders are worked out from the current scale, so a resized widget must be filled again
    // or they stretch with it.
    Vector3 scale = transform() ? transform()->localScale() : Vector3::one();
    float px = atlas_->pixelSize;
    // Borders in pixels, then as shares of the widget (local units).
    float left = (in.x - o.x) * tw * px, right = (o.xMax() - in.xMax()) * tw * px;
    float top = (o.yMax() - in.yMax()) * th * px, bottom = (in.y - o.y) * th * px;
    float sx = Mathf::Abs(scale.x) > 0.0f ? 1.0f / scale.x : 0.0f, sy = Mathf::Abs(scale.y) > 0.0f ? 1.0f / scale.y : 0.0f;
    // A 10 pixel border at pixel size 1 on a widget 200 wide takes 0.05 of it, putting the inner
    // columns at 0.05 and 0.95.
    float l = left * sx, r = right * sx, t = top * sy, b = bottom * sy;
    // A widget smaller than its borders shrinks them evenly.
    if (l + r > 1.0f) { float k = 1.0f / (l + r); l *= k; r *= k; }
    // Two borders of 0.8 each are scaled by 1 / 1.6 to 0.5, which leaves the middle row no height.
    // Without this the rows would overlap.
    if (t + b > 1.0f) { float k = 1.0f / (t + b); t *= k; b *= k; }
    const float xs[4] = {0.0f, l, 1.0f - r, 1.0f};
    const float ys[4] = {0.0f, -t, -1.0f + b, -1.0f};
    const float us[4] = {o.x, in.x, in.xMax(), o.xMax()};
    const float vs[4] = {o.yMax(), in.yMax(), in.y, o.y};
    for (int cx = 0; cx < 3; ++cx)
        for (int cy = 0; cy < 3; ++cy) {
            // The centre cell is left out, leaving a frame of eight quads.
            if (cx == 1 && cy == 1 && !fillCenter_) continue;
            AddQuad(verts, uvs, cols, xs[cx], ys[cy], xs[cx + 1], ys[cy + 1], us[cx], vs[cy], us[cx + 1], vs[cy + 1], color_);
        }
}

void UIFilledSprite::SetFillAmount(float f) {
    f = Mathf::Clamp01(f);
    if (f == amount_) return;
    amount_ = f;
    MarkAsChanged();
}

void UIFilledSprite::OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) {
    if (amount_ <= 0.0f) return;
    Rect o = outerUV();
    float x0 = 0.0f, x1 = 1.0f, y0 = 0.0f, y1 = -1.0f;
    float u0 = o.x, u1 = o.xMax(), vTop = o.yMax(), vBottom = o.y;
    // Positions and texture coordinates are cut by the same share, so the picture is cropped and
    // not squeezed.
    if (direction_ == FillDirection::Horizontal) {
        if (!invert_) { x1 = amount_; u1 = o.x + o.width * amount_; }
        else { x0 = 1.0f - amount_; u0 = o.xMax() - o.width * amount_; }
    } else {
        // Fills upwards from the bottom: 0.25 covers y from -0.75 to -1. Inverted, it hangs from
        // the top and covers 0 to -0.25.
        if (!invert_) { y0 = -1.0f + amount_; vTop = o.y + o.height * amount_; }
        else { y1 = -amount_; vBottom = o.yMax() - o.height * amount_; }
    }
    AddQuad(verts, uvs, cols, x0, y0, x1, y1, u0, vTop, u1, vBottom, color_);
}

} // namespace engine
