#pragma once
// Immediate drawing on the CPU backend: blits between pictures (through a material's
// shader pass when given) and drawing a mesh now into the active target.
#include <vector>

#include "engine/Matrix4x4.h"
#include "engine/Rect.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

class Graphics {
public:
    // destination null: the active target, else the screen. Scaled to fit when sizes differ.
    static void Blit(const Texture* source, RenderTexture* destination);
    // pass -1 runs every pass in turn (each reading the previous result).
    static void Blit(const Texture* source, RenderTexture* destination, const Material& material, int pass = -1);
    // Pixel copy of a region; no scaling, clipped to both pictures.
    static void CopyRegion(const Texture& source, const Rect& region, Texture& destination, int destX, int destY);
    // While a camera renders: into its target, pixel rectangle and depth buffer. Otherwise
    // into the active target (the screen when none). With viewProjection, or the current
    // (else main) camera's when null.
    static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass = 0,
                            const Matrix4x4* viewProjection = nullptr);
    // Queued for this frame: each camera whose culling mask holds the layer draws it among
    // its renderers, by the material's queue (depth-tested), then it is forgotten. Mesh and
    // material must outlive the frame.
    static void DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int layer = 0);

    // The render system's side.
    struct QueuedMesh {
        const Mesh* mesh = nullptr;
        Matrix4x4 matrix;
        const Material* material = nullptr;
        int layer = 0;
    };
    static const std::vector<QueuedMesh>& QueuedMeshes();
    static void ClearQueuedMeshes();
};

} // namespace engine
