#pragma once
// The CPU rasteriser of the headless backend: draws mesh triangles into a texture with an
// optional depth buffer, perspective-correct, clipped at the near plane and the viewport.
#include <vector>

#include "engine/Matrix4x4.h"
#include "engine/Rect.h"

namespace engine {

class Material;
class Mesh;
class Texture;

class MeshRasterizer {
public:
    // depth may be null (no depth test); viewport in target pixels. Lit shaders need the
    // model matrix and the object's layer (for the lights' culling masks).
    static void DrawMesh(Texture& target, std::vector<float>* depth, const Rect& viewport, const Matrix4x4& mvp,
                         const Mesh& mesh, int subMesh, const Material& material, int pass,
                         const Matrix4x4* model = nullptr, int layer = 0);
};

} // namespace engine
