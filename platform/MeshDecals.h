#pragma once
// The decals component of the mesh-decal library: the material its decals are drawn with,
// the picture rectangles projectors pick from, and a child object that draws the geometry
// of a mesh builder.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Rect.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
} // namespace engine

namespace platform {

class DecalsMeshBuilder;

class MeshDecals : public engine::Behaviour {
public:
    static constexpr const char* kMeshObjectName = "DecalsMesh";

    std::shared_ptr<engine::Material> material;
    std::vector<engine::Rect> uvRectangles{engine::Rect(0.0f, 0.0f, 1.0f, 1.0f)};

    const std::shared_ptr<engine::Material>& CurrentMaterial() const { return currentMaterial_ ? currentMaterial_ : material; }
    void SetCurrentMaterial(std::shared_ptr<engine::Material> m);
    // The rectangle of that index; the whole picture for an index out of range.
    engine::Rect UVRectangle(int index) const;

    // Rebuilds the drawn mesh from every span of the builder; without triangles it is hidden.
    void UpdateDecalsMeshes(const DecalsMeshBuilder& builder);
    // The mesh drawn now (none before the first rebuild).
    std::shared_ptr<engine::Mesh> drawnMesh() const;

private:
    engine::MeshRenderer* MeshObjectRenderer(bool create);
    std::shared_ptr<engine::Material> currentMaterial_;
};

} // namespace platform
