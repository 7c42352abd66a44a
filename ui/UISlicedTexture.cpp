/*
 * Cuts a picture into up to nine quads so that its borders keep their size while the middle
 * stretches. OnFill draws from mOuterUV and mInnerUV, which UpdateUVs(true) derives from the pixel
 * rectangles mOuter and mInner. The getters go through UpdateUVs(false), which leaves those
 * coordinates alone and just watches the transform's scale. Border widths depend on that scale, so
 * a change of it marks the widget as changed.
 */
#include "ui/UISlicedTexture.h"

#include <algorithm>

#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/render/Texture.h"

namespace {

bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// share x size / scale, or 0 where the scale is 0 (or negative).
float Border(float k, float share, float pixels, float scale) {
    // With k 1, a share of 0.1 of a 100-pixel picture drawn 200 units wide gives 0.05 of the
    // width, which is 10 units.
    return scale > 0.0f ? k * share * pixels / scale : 0.0f;
}

} // namespace

engine::Rect UISlicedTexture::ToUV(engine::Rect p, int w, int h) {
    // A picture without a size would divide by zero, so the rectangle comes back in pixels.
    if (w == 0 || h == 0) return p;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // The y of the result is the rectangle's lower edge counted from the bottom: {10, 5, 30, 20}
    // in a 100 x 50 picture gives {0.1, 0.5, 0.3, 0.4}.
    return {p.x / W, 1.0f - (p.y + p.height) / H, p.width / W, p.height / H};
}

void UISlicedTexture::UpdateUVs(bool force) {
    if (transform()) {
        const engine::Vector3 s = transform()->localScale();
        // The limit is on the squared distance, so a scale change shorter than about 0.00001 is
        // ignored.
        if ((s - mScale).sqrMagnitude() >= 1e-10f) {
            mScale = s;
            MarkAsChanged();
        }
    }
    auto tex = mainTexture();
    if (!force || !tex) return;
    mOuterUV = ToUV(mOuter, tex->width(), tex->height());
    mInnerUV = ToUV(mInner, tex->width(), tex->height());
}

engine::Rect UISlicedTexture::innerUV() { UpdateUVs(false); return mInnerUV; }
engine::Rect UISlicedTexture::outerUV() { UpdateUVs(false); return mOuterUV; }
engine::Rect UISlicedTexture::inner() { UpdateUVs(false); return mInner; }
engine::Rect UISlicedTexture::outer() { UpdateUVs(false); return mOuter; }
engine::Vector2 UISlicedTexture::pixelSize() { UpdateUVs(false); return mPixelSize; }

void UISlicedTexture::SetInner(engine::Rect r) { UpdateUVs(true); mInner = r; }
void UISlicedTexture::SetOuter(engine::Rect r) { UpdateUVs(true); mOuter = r; }
void UISlicedTexture::SetPixelSize(engine::Vector2 s) { UpdateUVs(true); mPixelSize = s; }

void UISlicedTexture::SetFillCenter(bool on) {
    if (on == mFillCenter) return;
    mFillCenter = on;
    MarkAsChanged();
}

void UISlicedTexture::MakePixelPerfect() {
    engine::Transform* t = transform();
    if (!t) return;
    const engine::Vector3 p = t->localPosition();
    t->SetLocalPosition({engine::Mathf::Round(p.x), engine::Mathf::Round(p.y), engine::Mathf::Round(p.z)});
    // A scale equal to the texture's size maps one picture pixel to one local unit; without a
    // texture the old scale stays.
    if (auto tex = mainTexture())
        t->SetLocalScale({static_cast<float>(tex->width()), static_cast<float>(tex->height()), 1.0f});
}

void UISlicedTexture::OnFill(std::vector<engine::Vector3>& verts, std::vector<engine::Vector2>& uvs,
                             std::vector<engine::Color32>& cols) {
    const engine::Rect o = mOuterUV, i = mInnerUV;
    // Equal rectangles mean there is no border, and the base class draws the plain picture.
    if (SameRect(o, i)) {
        engine::UITexture::OnFill(verts, uvs, cols);
        return;
    }
    // The quad is 1 wide and runs down to -1. The first and last column and row start with no
    // size, so without a texture or transform the centre is the one slice with an area.
    float x[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float y[4] = {0.0f, 0.0f, -1.0f, -1.0f};
    engine::Vector2 t[4] = {};
    if (auto tex = mainTexture(); tex && transform()) {
        const float W = static_cast<float>(tex->width()), H = static_cast<float>(tex->height());
        const engine::Vector3 S = transform()->TransformVector(engine::Vector3::one());
        // kx is the drawn size of a picture pixel, limited to mPixelSize.x. For a 100-pixel
        // picture and mPixelSize 1, a width of 300 gives 1 and a width of 50 gives 0.5, so borders
        // shrink with a small widget. The inner max keeps the upper limit from falling below 0,
        // which std::clamp requires.
        const float kx = W > 0.0f ? std::clamp(S.x / W, 0.0f, std::max(0.0f, mPixelSize.x)) : 0.0f;
        const float ky = H > 0.0f ? std::clamp(S.y / H, 0.0f, std::max(0.0f, mPixelSize.y)) : 0.0f;
        const float sx = std::max(S.x, 0.0f), sy = std::max(S.y, 0.0f);
        const float L = Border(kx, i.x - o.x, W, sx);
        const float R = Border(kx, (o.x + o.width) - (i.x + i.width), W, sx);
        // T and B come out as zero or negative for an inner rectangle within the outer one,
        // matching y that runs downwards.
        const float T = Border(ky, (i.y + i.height) - (o.y + o.height), H, sy);
        const float B = Border(ky, o.y - i.y, H, sy);
        x[1] = L;
        // Borders that together exceed the width leave the centre empty and push the far edge
        // outwards: L 0.6 and R 0.7 give 0, 0.6, 0.6, 1.3.
        x[2] = std::max(L, 1.0f - R);
        x[3] = std::max(L + R, 1.0f);
        if (pivot_ == Pivot::TopRight || pivot_ == Pivot::Right || pivot_ == Pivot::BottomRight) {
            // A widget anchored on its right must overflow to the left, so the example above moves
            // by -0.3 and ends at 1 again.
            const float shift = std::min(0.0f, 1.0f - (L + R));
            for (float& e : x) e += shift;
        }
        y[1] = T;
        y[2] = std::min(T, -1.0f - B);
        y[3] = std::min(T + B, -1.0f);
        if (pivot_ == Pivot::BottomLeft || pivot_ == Pivot::Bottom || pivot_ == Pivot::BottomRight) {
            const float shift = std::max(0.0f, -1.0f - (T + B));
            for (float& e : y) e += shift;
        }
        // Row 0 is the top of the quad, so it takes the upper edge of the y-up rectangle.
        t[0] = {o.x, o.y + o.height};
        t[1] = {i.x, i.y + i.height};
        t[2] = {i.x + i.width, i.y};
        t[3] = {o.x + o.width, o.y};
    }
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            if (c == 1 && r == 1 && !mFillCenter) continue;
            // Corners go top right, bottom right, bottom left, top left; the coordinates below
            // must keep this order, with one colour per corner.
            verts.push_back({x[c + 1], y[r], 0.0f});
            verts.push_back({x[c + 1], y[r + 1], 0.0f});
            verts.push_back({x[c], y[r + 1], 0.0f});
            verts.push_back({x[c], y[r], 0.0f});
            uvs.push_back({t[c + 1].x, t[r].y});
            uvs.push_back({t[c + 1].x, t[r + 1].y});
            uvs.push_back({t[c].x, t[r + 1].y});
            uvs.push_back({t[c].x, t[r].y});
            for (int k = 0; k < 4; ++k) cols.push_back(color_);
        }
    }
}
