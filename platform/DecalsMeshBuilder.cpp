/*
 * Collects the mesh triangles that each projector may print on, one span per projector, stored in
 * the decals object's local space. AddProjector() opens a span, Add() appends triangles to the
 * newest one, and OffsetActiveProjectorVertices() then lifts them off the surface. Positions and
 * normals pass through world space on the way, because the culling angle and the offset are
 * measured there.
 */
#include "platform/DecalsMeshBuilder.h"

#include <algorithm>

#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/Mesh.h"
#include "platform/DecalProjectorBox.h"
#include "platform/MeshDecals.h"

namespace platform {
namespace {

using engine::Vector3;

// Compares the triangle's bounding box with the cube, so it can keep a triangle that passes close
// by a corner but does not drop one that touches. Corners at x 0.6, 0.9 and 2 are rejected, as the
// lowest is above 0.5.
bool BoxOverlapsUnitCube(Vector3 a, Vector3 b, Vector3 c) {
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = std::min({a[axis], b[axis], c[axis]});
        const float hi = std::max({a[axis], b[axis], c[axis]});
        if (lo > 0.5f || hi < -0.5f) return false;
    }
    return true;
}

} // namespace

DecalsMeshBuilder::DecalsMeshBuilder(MeshDecals* decals) : decals_(decals) {}

// The new span becomes the active one. Refusing null here is what lets the other methods use
// span.projector unchecked.
void DecalsMeshBuilder::AddProjector(std::shared_ptr<DecalProjectorBox> projector) {
    if (!projector) return;
    DecalsMeshSpan span;
    span.projector = std::move(projector);
    span.cut = true;
    spans_.push_back(std::move(span));
}

// Removing the last span makes the one before it active. Indices count from the start of their own
// span, so the others need no renumbering.
void DecalsMeshBuilder::RemoveProjector(const DecalProjectorBox* projector) {
    std::erase_if(spans_, [projector](const DecalsMeshSpan& s) { return s.projector.get() == projector; });
}

void DecalsMeshBuilder::ClearAll() { spans_.clear(); }

DecalProjectorBox* DecalsMeshBuilder::ActiveProjector() const {
    return spans_.empty() ? nullptr : spans_.back().projector.get();
}

// Without a decals object or transform both matrices are identity, and decal space is then world
// space.
engine::Matrix4x4 DecalsMeshBuilder::DecalsToWorld() const {
    MeshDecals* d = decals_.get();
    return d && d->transform() ? engine::LocalToWorldMatrix(*d->transform()) : engine::Matrix4x4::identity();
}

engine::Matrix4x4 DecalsMeshBuilder::WorldToDecals() const {
    MeshDecals* d = decals_.get();
    return d && d->transform() ? engine::WorldToLocalMatrix(*d->transform()) : engine::Matrix4x4::identity();
}

void DecalsMeshBuilder::Add(const engine::Mesh& mesh, const engine::Matrix4x4& worldToMesh,
                            const engine::Matrix4x4& meshToWorld) {
    if (spans_.empty()) return;
    DecalsMeshSpan& span = spans_.back();
    const DecalProjectorBox& box = *span.projector;
    if (!box.IsValid()) return;
    const engine::Matrix4x4 toBox = box.WorldToProjector();
    const engine::Matrix4x4 toDecals = WorldToDecals();
    // Normals go with the inverse transpose of each point transform.
    const engine::Matrix4x4 normalToWorld = worldToMesh.transpose();
    // The inverse of world-to-decals is decals-to-world, so its transpose carries the normals.
    const engine::Matrix4x4 normalToDecals = DecalsToWorld().transpose();
    const Vector3 facing = box.FacingNormal();
    const bool keepAll = box.cullingAngle >= 180.0f;
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size();
    const int n = mesh.vertexCount();
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const std::vector<int>& tris = mesh.GetTriangles(sub);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const int idx[3] = {tris[i], tris[i + 1], tris[i + 2]};
            // A triangle with an index outside the vertex list is skipped, and the rest of the
            // mesh is still used.
            if (std::any_of(idx, idx + 3, [n](int k) { return k < 0 || k >= n; })) continue;
            Vector3 w[3];
            for (int k = 0; k < 3; ++k) w[k] = meshToWorld.MultiplyPoint3x4(mesh.vertices[idx[k]]);
            if (!BoxOverlapsUnitCube(toBox.MultiplyPoint3x4(w[0]), toBox.MultiplyPoint3x4(w[1]),
                                     toBox.MultiplyPoint3x4(w[2])))
                continue;
            const Vector3 face = Vector3::Cross(w[1] - w[0], w[2] - w[0]);
            // A triangle without area has no direction to measure the culling angle against.
            if (face.sqrMagnitude() <= 0.0f) continue;
            // The angle uses the face's own winding, not the mesh normals. With a cullingAngle of
            // 90, a face turned 120 degrees from the box's +y is dropped.
            if (!keepAll && Vector3::Angle(face, facing) > box.cullingAngle) continue;
            // Corners are not shared between triangles: with six vertices in the span, the next
            // triangle is 6, 7, 8.
            const int base = static_cast<int>(span.vertices.size());
            for (int k = 0; k < 3; ++k) {
                Vector3 normal = hasNormals ? normalToWorld.MultiplyVector(mesh.normals[idx[k]]) : face;
                if (normal.sqrMagnitude() <= 0.0f) normal = face;
                span.vertices.push_back(toDecals.MultiplyPoint3x4(w[k]));
                span.normals.push_back(Vector3::Normalize(normalToDecals.MultiplyVector(Vector3::Normalize(normal))));
                span.triangles.push_back(base + k);
            }
        }
    }
    // Coordinates from before no longer match the vertex list, and the triangles just added are
    // whole, not cut to the box.
    span.uv.clear();
    span.uv2.clear();
    span.cut = false;
}

// Adds the offset to the stored vertices, so each call lifts them again. It works in world units:
// under a decals scale of 2, an offset of 0.1 moves a vertex 0.05 locally.
void DecalsMeshBuilder::OffsetActiveProjectorVertices() {
    if (spans_.empty()) return;
    DecalsMeshSpan& span = spans_.back();
    const float offset = span.projector->meshOffset;
    if (offset == 0.0f || span.vertices.empty()) return;
    const engine::Matrix4x4 toWorld = DecalsToWorld();
    const engine::Matrix4x4 toDecals = WorldToDecals();
    const engine::Matrix4x4 normalToWorld = toDecals.transpose();
    for (std::size_t i = 0; i < span.vertices.size(); ++i) {
        const Vector3 normal = Vector3::Normalize(normalToWorld.MultiplyVector(span.normals[i]));
        span.vertices[i] = toDecals.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(span.vertices[i]) + normal * offset);
    }
}

int DecalsMeshBuilder::vertexCount() const {
    int n = 0;
    for (const auto& s : spans_) n += static_cast<int>(s.vertices.size());
    return n;
}

// Counts indices, not triangles: two triangles give 6.
int DecalsMeshBuilder::triangleIndexCount() const {
    int n = 0;
    for (const auto& s : spans_) n += static_cast<int>(s.triangles.size());
    return n;
}

} // namespace platform
