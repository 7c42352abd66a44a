#pragma once
// Immediate drawing on the CPU backend: blits between pictures (through a material's
// shader pass when given) and drawing a mesh now into the active target.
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
};

} // namespace engine
