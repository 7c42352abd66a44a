#pragma once
// Drives the toolkit each frame: after every component's late frame the widgets rebuild
// what changed; each camera that renders draws the widgets of its own interface root (see
// UIDrawOrder) in the screen tree's order, as a draw list through the CPU renderer.
#include "engine/Rect.h"

namespace engine {

class Camera;
class Texture;
class UIDrawList;

class UISystem {
public:
    static void Install();          // idempotent
    static void UpdateWidgets();
    // The widgets camera sees, in target pixels of pixelRect.
    static void BuildDrawList(Camera& camera, const Rect& pixelRect, UIDrawList& out);
    static void DrawCamera(Camera& camera, Texture& target, const Rect& pixelRect);
};

} // namespace engine
