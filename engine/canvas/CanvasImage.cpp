/*
 * Draws the rect as one textured quad. The corners start as the full rect and the full texture; a
 * Filled image crops both by the same fraction, and a sprite then maps the cropped coordinates
 * into its own window.
 */
#include "engine/canvas/CanvasImage.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

void CanvasImage::Draw(UIDrawList& list, const Matrix4x4& toScreen, float alpha) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (type == Type::Filled) {
        // A fillAmount that is not finite counts as 0 and draws nothing.
        const float f = std::isfinite(fillAmount) ? Mathf::Clamp01(fillAmount) : 0.0f;
        if (f <= 0.0f) return;
        const bool fromEnd = fillOrigin == 1;
        if (fillMethod == FillMethod::Horizontal) {
            // Filling from the end moves the low edge: x from 0 to 200 at 0.25 draws 150 to 200,
            // with u from 0.75 to 1.
            if (fromEnd) { x0 = x1 - (x1 - x0) * f; u0 = 1.0f - f; }
            else { x1 = x0 + (x1 - x0) * f; u1 = f; }
        } else {
            if (fromEnd) { y0 = y1 - (y1 - y0) * f; v0 = 1.0f - f; }
            else { y1 = y0 + (y1 - y0) * f; v1 = f; }
        }
    }
    const Color32 c = Tinted(color, alpha);
    if (c.a == 0) return;
    const Texture* drawn = texture.get();
    if (sprite && sprite->texture()) {
        // The sprite's window in its texture.
        const Rect w = sprite->uv();
        drawn = sprite->texture().get();
        // Runs after the crop: in a window at x 0.5 with width 0.25, a cropped u1 of 0.5 becomes
        // 0.5 + 0.5 * 0.25 = 0.625.
        u0 = w.x + u0 * w.width; u1 = w.x + u1 * w.width;
        v0 = w.y + v0 * w.height; v1 = w.y + v1 * w.height;
    }
    list.SetState(drawn, BlendMode::AlphaBlend, false, Rect(), Vector2());
    AddLocalQuad(list, toScreen, x0, y0, x1, y1, u0, v0, u1, v1, c);
}

} // namespace engine
