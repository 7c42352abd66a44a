#pragma once
// The canvas pass, once per frame after every component's late frame: rect objects are
// placed from their anchors (a local position written since the last pass first moves
// anchoredPosition), dirty layout groups are laid out, rects whose size changed get
// OnRectSizeChanged, and at the render phase the canvases draw, by sortingOrder and
// depth-first in child order, onto the screen after the cameras and the legacy toolkit.
#include <vector>

#include "engine/Vector2.h"

namespace engine {

class UIDrawList;
struct RaycastResult;

class CanvasSystem {
public:
    static void Install();          // idempotent
    static void ResetState();
    // Placement, layout and size hooks of every canvas.
    static void UpdateCanvases();
    // What the canvases draw this frame, in screen pixels.
    static void BuildDrawList(UIDrawList& out);
    static void DrawToScreen();
    static void DrawCanvasesNow();   // the screen draw DrawToScreen queues
    // Raycast-target graphics under a screen point, front first (appended to results).
    static void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results);
};

} // namespace engine
