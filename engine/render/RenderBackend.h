#pragma once
// Where a camera's clear and meshes go. Without a backend the CPU rasteriser draws straight
// into the target's pixels; a GPU backend draws between Begin and End and writes the pixels
// (and depth) of the pixel rectangle back into the target at End, so passes, blits and
// captures that run afterwards read what the GPU drew.
#include <vector>

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Rect.h"

namespace engine {

class ImageEffect;
class Material;
class Mesh;
class RenderTexture;
class Texture;
class UIDrawList;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // keepColour / keepDepth: the target's current contents must show where nothing is drawn.
    virtual void Begin(Texture& target, std::vector<float>* depth, const Rect& pixelRect, bool keepColour,
                       bool keepDepth) = 0;
    virtual void Clear(bool colour, Color background, bool depth) = 0;
    // model and layer light the lit shaders (Lighting.h).
    virtual void DrawMesh(const Matrix4x4& mvp, const Matrix4x4& model, int layer, const Mesh& mesh, int subMesh,
                          const Material& material, int pass) = 0;
    virtual void End() = 0;
    // Draws a UI draw list over the target's pixels within viewport (target pixels) and
    // writes them back; false when this backend leaves UI lists to the CPU renderer.
    virtual bool DrawUiList(const UIDrawList& list, Texture& target, const Rect& viewport) { return false; }
    // Runs an image effect from source into destination (same size) on this backend; false
    // when the effect has no version here and runs its CPU code instead. The destination's
    // pixels may stay behind the backend's picture until ReadBack.
    virtual bool RunImageEffect(ImageEffect& effect, RenderTexture& source, RenderTexture& destination) { return false; }
    // Brings a picture's pixels up to what the backend holds (nothing when they are).
    virtual void ReadBack(Texture& target) {}
    // Graphics::CopyRegion on the backend, the destination's pixels included; false when it
    // leaves the copy to the CPU.
    virtual bool CopyRegion(const Texture& source, const Rect& region, Texture& destination, int destX, int destY) {
        return false;
    }

    // The backend cameras draw with; null for the CPU rasteriser. Not owned.
    static RenderBackend* Current();
    static void SetCurrent(RenderBackend* backend);
};

} // namespace engine
