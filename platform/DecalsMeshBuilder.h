#pragma once
// The geometry of a decals component under construction: one span of triangles per
// projector, in the decals component's local space. A target mesh added to the builder
// hands the active (last added) projector the triangles that may touch its box; the
// cutter then clips them to the box and gives them their picture coordinates.
#include <memory>
#include <vector>

#include "engine/Matrix4x4.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Mesh;
}

namespace platform {

class DecalProjectorBox;
class MeshDecals;

struct DecalsMeshSpan {
    std::shared_ptr<DecalProjectorBox> projector;
    std::vector<engine::Vector3> vertices;   // decals space
    std::vector<engine::Vector3> normals;    // decals space, unit length
    std::vector<engine::Vector2> uv;
    std::vector<engine::Vector2> uv2;
    std::vector<int> triangles;              // into this span's vertices
    bool cut = false;                        // clipped to the box since its last target mesh
};

class DecalsMeshBuilder {
public:
    explicit DecalsMeshBuilder(MeshDecals* decals);

    void AddProjector(std::shared_ptr<DecalProjectorBox> projector);
    void RemoveProjector(const DecalProjectorBox* projector);
    void ClearAll();
    // The projector the next target mesh is added for (none when there is none).
    DecalProjectorBox* ActiveProjector() const;

    // Takes the triangles of every sub-mesh whose bounds meet the active projector's box and
    // whose face is turned from the box's +y by at most its culling angle.
    void Add(const engine::Mesh& mesh, const engine::Matrix4x4& worldToMesh, const engine::Matrix4x4& meshToWorld);
    // Lifts the active projector's vertices along their normals by its mesh offset.
    void OffsetActiveProjectorVertices();

    const std::vector<DecalsMeshSpan>& spans() const { return spans_; }
    std::vector<DecalsMeshSpan>& spans() { return spans_; }
    int vertexCount() const;
    int triangleIndexCount() const;

    // Between the decals component's space and the world (identity without a component).
    engine::Matrix4x4 DecalsToWorld() const;
    engine::Matrix4x4 WorldToDecals() const;
    MeshDecals* decals() const { return decals_.get(); }

private:
    engine::Ref<MeshDecals> decals_;
    std::vector<DecalsMeshSpan> spans_;
};

} // namespace platform
