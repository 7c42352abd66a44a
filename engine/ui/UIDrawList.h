#pragma once
// What a UI camera (or the immediate-mode GUI) draws in a frame: quads in target pixels
// (x right, y up from the bottom-left), batched by texture, blending and clip rectangle.
// The CPU renderer draws it into a texture; the desktop backend draws the same list.
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Vector3.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

struct UIVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

struct UIDrawBatch {
    const Texture* texture = nullptr;   // null: untextured (white)
    BlendMode blend = BlendMode::AlphaBlend;
    bool clipped = false;
    Rect clipRect;                      // target pixels
    Vector2 clipSoftness;               // pixels over which alpha fades in at the clip edges
    int firstVertex = 0;
    int vertexCount = 0;                // a multiple of 4: quads in the order TR, BR, BL, TL
};

class UIDrawList {
public:
    std::vector<UIVertex> vertices;
    std::vector<UIDrawBatch> batches;

    void Clear() { vertices.clear(); batches.clear(); }
    // Starts a batch unless the last one has the same state.
    void SetState(const Texture* texture, BlendMode blend, bool clipped, const Rect& clip, Vector2 softness);
    void AddQuad(const UIVertex& tr, const UIVertex& br, const UIVertex& bl, const UIVertex& tl);
    // A solid or textured rectangle (uv from the bottom-left).
    void AddRect(const Rect& r, const Rect& uv, Color32 color);
    int quadCount() const { return static_cast<int>(vertices.size() / 4); }
};

} // namespace engine
