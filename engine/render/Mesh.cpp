/*
 * Maintains a mesh's index lists and works out its bounds and normals from the public vertex
 * arrays, which callers edit directly. Nothing is refreshed on an edit: after vertices move,
 * RecalculateBounds and RecalculateNormals have to be called again. The methods that set the
 * sub-mesh count keep at least one, which Reserve relies on when it indexes sub-mesh 0.
 */
#include "engine/render/Mesh.h"

#include "engine/Log.h"

namespace engine {

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // Gives an out-of-range sub-mesh number a lasting empty list to refer to, so a loop over the
    // result simply does nothing.
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[subMesh];
}

void Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
    if (subMesh < 0) return;
    // Sub-meshes skipped over become empty lists: setting number 2 on a new mesh makes three, with
    // number 1 empty.
    if (subMesh >= subMeshCount()) subMeshes_.resize(subMesh + 1);
    subMeshes_[subMesh] = std::move(indices);
}

void Mesh::CopyTriangles(const int* indices, int count, int subMesh) {
    // A null pointer is accepted with a count of 0, which empties the sub-mesh.
    if (subMesh < 0 || count < 0 || (count > 0 && !indices)) return;
    if (subMesh >= subMeshCount()) subMeshes_.resize(subMesh + 1);
    subMeshes_[subMesh].assign(indices, indices + count);
}

void Mesh::Reserve(int vertexCount, int indexCount) {
    const auto n = static_cast<std::size_t>(vertexCount > 0 ? vertexCount : 0);
    vertices.reserve(n);
    normals.reserve(n);
    tangents.reserve(n);
    uv.reserve(n);
    uv2.reserve(n);
    colors.reserve(n);
    subMeshes_[0].reserve(static_cast<std::size_t>(indexCount > 0 ? indexCount : 0));
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a vertex rather than from zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 mn = vertices[0], mx = vertices[0];
    for (auto& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    const int n = vertexCount();
    for (auto& s : subMeshes_) {
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            int a = s[i], b = s[i + 1], c = s[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so
            // larger triangles weigh more at a shared vertex. Quad's first triangle gives (1,1,0)
            // x (1,0,0) = (0,0,-1).
            Vector3 f = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += f;
            normals[b] += f;
            normals[c] += f;
        }
    }
    for (auto& v : normals) v = Vector3::Normalize(v);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    tangents.clear();
    uv.clear();
    uv2.clear();
    colors.clear();
    boneWeights.clear();
    bindposes.clear();
    subMeshes_.resize(1);
    subMeshes_[0].clear();
    bounds_ = Bounds();
}

bool Mesh::Validate() const {
    const int n = vertexCount();
    for (auto& s : subMeshes_)
        for (int i : s)
            if (i < 0 || i >= n) {
                Logger::LogError("Mesh " + name() + ": triangle index " + std::to_string(i) + " out of range");
                return false;
            }
    return true;
}

Mesh Mesh::Quad() {
    Mesh m;
    m.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    m.uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    m.normals.assign(4, Vector3::back());
    m.SetTriangles({0, 3, 1, 3, 0, 2});
    m.RecalculateBounds();
    return m;
}

Mesh Mesh::Cube() {
    Mesh m;
    const Vector3 n[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    std::vector<int> tris;
    for (int f = 0; f < 6; ++f) {
        Vector3 normal = n[f];
        // An up parallel to the normal would make the cross product below zero, so the two y faces
        // take forward instead.
        Vector3 up = Mathf::Abs(normal.y) > 0.5f ? Vector3::forward() : Vector3::up();
        // The face's right as seen from outside: fronts wind clockwise from there, like the quad's,
        // and u runs left to right.
        Vector3 right = Vector3::Cross(normal, up);
        int base = m.vertexCount();
        // Each face gets four vertices of its own, 24 in all, because neighbouring faces need
        // different normals and uv at the same corner.
        for (int i = 0; i < 4; ++i) {
            float sx = (i & 1) ? 0.5f : -0.5f, sy = (i & 2) ? 0.5f : -0.5f;
            m.vertices.push_back(normal * 0.5f + right * sx + up * sy);
            m.normals.push_back(normal);
            m.uv.push_back({sx + 0.5f, sy + 0.5f});
        }
        for (int i : {0, 2, 3, 0, 3, 1}) tris.push_back(base + i);
    }
    m.SetTriangles(tris);
    m.RecalculateBounds();
    return m;
}

} // namespace engine
