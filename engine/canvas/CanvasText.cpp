/*
 * Turns a string into glyph quads and draws them clipped to the rect. Draw compares the current
 * look with the copy kept in built_ and, on a difference, calls OnPopulateMesh, which by default
 * fills the mesh through the text generator. The mesh stays in local coordinates; the screen
 * matrix and the inherited alpha are applied to copies of its vertices at each draw.
 */
#include "engine/canvas/CanvasText.h"

#include <algorithm>
#include <cmath>

#include "engine/Matrix4x4.h"
#include "engine/Transform.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

void CanvasText::OnCreate() {
    Graphic::OnCreate();
    if (!font) font = Font::Default();
}

TextGenerationSettings CanvasText::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = font.get();
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.textAnchor = alignment;
    s.generationExtents = extents;
    const RectTransform* rt = rectTransform();
    s.pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
    s.lineSpacing = lineSpacing;
    s.color = color;
    return s;
}

void CanvasText::OnPopulateMesh(CanvasMesh& mesh) { FillMeshFrom(text, mesh); }

void CanvasText::FillMeshFrom(const std::string& s, CanvasMesh& mesh) {
    // Cleared before the checks, so a missing font or rect leaves an empty mesh rather than old
    // quads.
    mesh.Clear();
    const RectTransform* rt = rectTransform();
    if (!font || !rt) return;
    const Rect r = rt->rect();
    generator_.Populate(s, GetGenerationSettings(r.size()));
    // Picks the corner to align with the pixel grid: the right edge for right alignments and the
    // bottom for lower ones, otherwise the left edge and the top, centred alignments included. If
    // that corner moves from 10.4 to 10, every vertex shifts by -0.4, so glyph spacing is
    // unchanged.
    const Vector2 ref(AnchorFractionX(alignment) == 1.0f ? r.xMax() : r.xMin(),
                      AnchorFractionY(alignment) == 1.0f ? r.yMin() : r.yMax());
    const Vector2 offset = PixelAdjustPoint(ref) - ref;
    const float unitsPerPixel = 1.0f / pixelsPerUnit();
    const bool shift = offset.x != 0.0f || offset.y != 0.0f;
    const std::vector<UIVertex>& verts = generator_.verts();
    UIVertex quad[4];
    // Counts in whole quads; leftover vertices that do not make up four are ignored.
    for (std::size_t i = 0; i + 3 < verts.size(); i += 4) {
        for (int k = 0; k < 4; ++k) {
            quad[k] = verts[i + static_cast<std::size_t>(k)];
            quad[k].position.x *= unitsPerPixel;
            quad[k].position.y *= unitsPerPixel;
            if (shift) {
                quad[k].position.x += offset.x;
                quad[k].position.y += offset.y;
            }
        }
        mesh.AddUIVertexQuad(quad);
    }
}

// Position is compared as well as look, because the pixel offset in FillMeshFrom can change when
// the object moves. A new atlas generation counts because the texture coordinates in the mesh
// belong to the old atlas.
bool CanvasText::MeshStale() const {
    const RectTransform* rt = rectTransform();
    const Vector2 size = rt ? rt->rect().size() : Vector2();
    const Vector2 position = rt ? Vector2(transform()->position().x, transform()->position().y) : Vector2();
    return meshDirty_ || built_.text != text || built_.font != font.get() || built_.fontSize != fontSize ||
           built_.style != fontStyle || built_.lineSpacing != lineSpacing || built_.alignment != alignment ||
           !(built_.color == color) || !(built_.size == size) || !(built_.position == position) ||
           (font && built_.atlas != font->atlasGeneration());
}

void CanvasText::Draw(UIDrawList& list, const Matrix4x4& toScreen, float alpha) {
    const RectTransform* rt = rectTransform();
    if (!rt || !font || text.empty()) return;
    const Rect r = rt->rect();
    if (!std::isfinite(r.width) || !std::isfinite(r.height) || r.width <= 0.0f) return;
    if (MeshStale()) {
        OnPopulateMesh(mesh_);
        // Taken after the build: glyphs the build added to the atlas are in this mesh.
        built_.text = text;
        built_.font = font.get();
        built_.fontSize = fontSize;
        built_.atlas = font->atlasGeneration();
        built_.style = fontStyle;
        built_.lineSpacing = lineSpacing;
        built_.alignment = alignment;
        built_.color = color;
        built_.size = r.size();
        built_.position = Vector2(transform()->position().x, transform()->position().y);
        meshDirty_ = false;
    }
    // Tested after the build, so currentMesh() is brought up to date even for fully transparent
    // text.
    if (Tinted(color, alpha).a == 0 || mesh_.quadCount() == 0) return;
    // The clip is the rect's screen bounds.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // All four corners are transformed because under rotation any of them can be the outermost.
    // The clip is then the upright box around the rotated rect, which is larger than the rect
    // itself.
    for (const Vector3& p : {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMax(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
                             Vector3(r.xMax(), r.yMax(), 0)}) {
        const Vector3 s = toScreen.MultiplyPoint3x4(p);
        minX = std::min(minX, s.x); maxX = std::max(maxX, s.x); minY = std::min(minY, s.y); maxY = std::max(maxY, s.y);
    }
    list.SetState(font->texture().get(), BlendMode::AlphaBlend, true, Rect::MinMaxRect(minX, minY, maxX, maxY), Vector2());
    // The clamp keeps the product within the byte it is stored in: a vertex alpha of 200 at 0.5
    // gives 100. An alpha that is not finite counts as 0, since lround has no defined result for
    // it.
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    const std::vector<UIVertex>& v = mesh_.verts();
    UIVertex out[4];
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        bool finite = true;
        for (int k = 0; k < 4; ++k) {
            out[k] = v[i + static_cast<std::size_t>(k)];
            out[k].position = toScreen.MultiplyPoint3x4(out[k].position);
            out[k].color.a = static_cast<std::uint8_t>(std::lround(out[k].color.a * a));
            finite = finite && std::isfinite(out[k].position.x) && std::isfinite(out[k].position.y);
        }
        // One corner that is not finite drops its whole quad; the other glyphs still draw.
        if (finite) list.AddQuad(out[0], out[1], out[2], out[3]);
    }
}

} // namespace engine
