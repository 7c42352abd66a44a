#pragma once
// The headless back buffer: what the cameras and the immediate-mode GUI draw each frame,
// sized like the screen. Screen reads (capture, ReadPixels without a target) come from here.
namespace engine {

class RenderTexture;

class ScreenBuffer {
public:
    // Resized to the screen's size when that changed; a deferred frame is drawn first.
    static RenderTexture& Get();
    static void Reset();
};

} // namespace engine
