#pragma once
// Triangle geometry: vertices with normals, tangents, texture coordinates and colours, and
// one or more index lists (sub-meshes).
#include <cstdint>
#include <vector>

#include "engine/Asset.h"
#include "engine/Bounds.h"
#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Vector4.h"

namespace engine {

// Up to four bones that move a vertex, with their weights.
struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0.0f, weight1 = 0.0f, weight2 = 0.0f, weight3 = 0.0f;
};

class Mesh : public Asset {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;      // xyz direction, w the bitangent's sign
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Color> colors;
    // Skinning: one weight per vertex, one bind pose (world-to-bone at binding) per bone.
    std::vector<BoneWeight> boneWeights;
    std::vector<Matrix4x4> bindposes;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count) { subMeshes_.resize(count > 0 ? count : 1); }
    // All sub-meshes' indices, or one sub-mesh's.
    std::vector<int> triangles() const;
    void SetTriangles(std::vector<int> indices) { subMeshes_.assign(1, std::move(indices)); }
    // The single sub-mesh's indices, to fill in place (meshes rebuilt every frame keep their storage).
    std::vector<int>& TrianglesInPlace() {
        subMeshes_.resize(1);
        return subMeshes_[0];
    }
    const std::vector<int>& GetTriangles(int subMesh) const;
    void SetTriangles(std::vector<int> indices, int subMesh);
    // Copies into the storage the sub-mesh already has (allocating only to grow it).
    void CopyTriangles(const int* indices, int count, int subMesh = 0);
    // Room for this many vertices in every vertex array and indices in sub-mesh 0.
    void Reserve(int vertexCount, int indexCount);

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    void RecalculateNormals();
    // Empties every array but keeps its storage, so refilling does not allocate.
    void Clear();
    void MarkDynamic() {}
    // Prepares the mesh for drawing; keeps the vertex order (skinning and callers index it).
    void Optimize() {}
    // Indices that point past the vertices: logged, and the triangle is skipped when drawn.
    bool Validate() const;

    // A quad of size 1 in the x-y plane facing -z, and a unit cube, centred on the origin.
    static Mesh Quad();
    static Mesh Cube();

private:
    std::vector<std::vector<int>> subMeshes_ = std::vector<std::vector<int>>(1);
    Bounds bounds_;
};

} // namespace engine
