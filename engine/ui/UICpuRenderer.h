#pragma once
// Draws a UI draw list into a texture's CPU pixels (alpha blending, clipping with soft
// edges). Axis-aligned quads take a fast path; anything rotated is drawn as triangles.
#include "engine/Rect.h"

namespace engine {

class Texture;
class UIDrawList;

class UICpuRenderer {
public:
    // viewport limits drawing to part of the target (target pixels); empty: the whole target.
    static void Render(const UIDrawList& list, Texture& target, const Rect& viewport = Rect());
};

} // namespace engine
