#pragma once
// The OpenGL 3.3 core backend: draws the cameras' clears and meshes into framebuffer
// objects (one per target picture) and writes the pixel rectangle back into the target, so
// everything that reads pixels afterwards sees the GPU's picture. Meshes and textures are
// uploaded when first drawn and again only when they changed. Needs a current context
// (GlContext, or the window's) for its whole life.
#include <cstdint>
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine::gl {

class GlRenderer : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the programs; false (logged) when the context cannot run them.
    bool Init();
    // Frees every GL object (the context must still be current).
    void Shutdown();

    void Begin(Texture& target, std::vector<float>* depth, const Rect& pixelRect, bool keepColour, bool keepDepth) override;
    void Clear(bool colour, Color background, bool depth) override;
    void DrawMesh(const Matrix4x4& mvp, const Matrix4x4& model, int layer, const Mesh& mesh, int subMesh,
                  const Material& material, int pass) override;
    void End() override;
    // Batched quads with their clip rectangles as scissors (soft edges in the shader).
    bool DrawUiList(const UIDrawList& list, Texture& target, const Rect& viewport) override;
    // The engine's image effects as full-screen passes (GlImageEffects); others stay on the CPU.
    bool RunImageEffect(ImageEffect& effect, RenderTexture& source, RenderTexture& destination) override;
    void ReadBack(Texture& target) override;
    // A framebuffer blit, then the copied rectangle read back; only between pictures whose
    // GPU copies are current.
    bool CopyRegion(const Texture& source, const Rect& region, Texture& destination, int destX, int destY) override;

    // Draws a picture over the whole default framebuffer of width x height pixels.
    void DrawToDefaultFramebuffer(const Texture& picture, int width, int height);

    struct Stats {
        std::int64_t meshUploads = 0;
        std::int64_t textureUploads = 0;
        std::int64_t targetUploads = 0;   // target pictures sent up to keep their contents
        std::int64_t draws = 0;
        std::int64_t effectPasses = 0;    // full-screen image-effect passes
        std::int64_t readBacks = 0;       // effect results and GPU copies read back
    };
    const Stats& stats() const;
    void ResetStats();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::gl
