/*
 * Draws the whole rect as one quad whose texture coordinates come straight from uvRect. Without a
 * rect transform, or when the tinted colour has zero alpha, nothing is added to the draw list.
 */
#include "engine/canvas/CanvasRawImage.h"

#include "engine/canvas/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

void CanvasRawImage::Draw(UIDrawList& list, const Matrix4x4& toScreen, float alpha) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color32 c = Tinted(color, alpha);
    if (c.a == 0) return;
    const Rect r = rt->rect();
    list.SetState(texture.get(), BlendMode::AlphaBlend, false, Rect(), Vector2());
    AddLocalQuad(list, toScreen, r.xMin(), r.yMin(), r.xMax(), r.yMax(), uvRect.xMin(), uvRect.yMin(), uvRect.xMax(),
                 uvRect.yMax(), c);
}

} // namespace engine
