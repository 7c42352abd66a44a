#pragma once
// The headless frame renderer: each frame every enabled camera, by depth, clears its
// target, draws the meshes of its layers with the CPU rasteriser, runs the render passes
// of other modules (UI), then its image effects. Visibility callbacks follow.
#include <vector>

#include "engine/Event.h"
#include "engine/Rect.h"

namespace engine {

class Camera;
class RenderBackend;
class Texture;

class RenderSystem {
public:
    // Hooks the frame loop (idempotent).
    static void Install();
    static void RenderFrame();
    static void RenderCamera(Camera& camera);
    static Camera* CurrentCamera();
    // Where the camera rendering now draws: its target (its temporary while image effects
    // run), depth buffer (may be null) and pixel rectangle. Null outside a camera's render.
    struct DrawTarget {
        Texture* target = nullptr;
        std::vector<float>* depth = nullptr;
        Rect pixelRect;
        RenderBackend* backend = nullptr;   // set while a GPU backend draws the meshes
    };
    static const DrawTarget* CurrentTarget();
    static Event<Camera&, Texture&, const Rect&>& Passes();
    // Off: frames are not drawn (cameras still convert coordinates).
    static void SetEnabled(bool enabled);
    static bool enabled();
    // Deferred: a frame is drawn only when the screen is read after it (ScreenBuffer::Get
    // outside drawing), from the state it ended in; frames nobody reads are never drawn.
    // Visibility is still worked out every frame. For runs that look at few frames.
    static void SetDeferred(bool deferred);
    static bool deferred();
    // A screen draw of this frame, run in order of the calls when the screen is read; a new
    // frame drops what was not drawn. Outside deferred drawing it runs at once.
    static void Defer(void (*draw)());
    // Draws the frame's deferred draws now (nothing when none are waiting or while drawing).
    static void DrawPending();
};

} // namespace engine
