/*
 * Collects quads into one vertex array and splits it into runs that share a drawing state.
 * SetState decides where a run starts, and the quads added afterwards extend the last run. Runs
 * follow each other without gaps, so draw order is the order of the calls.
 */
#include "engine/ui/UIDrawList.h"

namespace engine {

void UIDrawList::SetState(const Texture* texture, BlendMode blend, bool clipped, const Rect& clip, Vector2 softness) {
    if (!batches.empty()) {
        UIDrawBatch& b = batches.back();
        // Clip rectangle and softness count only when clipping is on, so unclipped quads are not
        // split over values that have no effect.
        bool same = b.texture == texture && b.blend == blend && b.clipped == clipped &&
                    (!clipped || (b.clipRect == clip && b.clipSoftness.x == softness.x && b.clipSoftness.y == softness.y));
        if (same) return;
        // A batch without quads is overwritten instead of left behind; its firstVertex still
        // points at the end of the array.
        if (b.vertexCount == 0) {
            b.texture = texture;
            b.blend = blend;
            b.clipped = clipped;
            b.clipRect = clip;
            b.clipSoftness = softness;
            return;
        }
    }
    UIDrawBatch b;
    b.texture = texture;
    b.blend = blend;
    b.clipped = clipped;
    b.clipRect = clip;
    b.clipSoftness = softness;
    b.firstVertex = static_cast<int>(vertices.size());
    batches.push_back(b);
}

void UIDrawList::AddQuad(const UIVertex& tr, const UIVertex& br, const UIVertex& bl, const UIVertex& tl) {
    // Quads added before any SetState get an untextured, unclipped batch, since back() needs one
    // to exist.
    if (batches.empty()) SetState(nullptr, BlendMode::AlphaBlend, false, Rect(), Vector2());
    vertices.push_back(tr);
    vertices.push_back(br);
    vertices.push_back(bl);
    vertices.push_back(tl);
    batches.back().vertexCount += 4;
}

void UIDrawList::AddRect(const Rect& r, const Rect& uv, Color32 color) {
    AddQuad({{r.xMax(), r.yMax(), 0}, {uv.xMax(), uv.yMax()}, color},
            {{r.xMax(), r.y, 0}, {uv.xMax(), uv.y}, color},
            {{r.x, r.y, 0}, {uv.x, uv.y}, color},
            {{r.x, r.yMax(), 0}, {uv.x, uv.yMax()}, color});
}

} // namespace engine
