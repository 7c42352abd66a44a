/*
 * Builds a flat strip of quads through the positions of the object's children. OnStart makes sure
 * there is a mesh to write to and gives the renderer a material with a four-texel texture. Each
 * frame generateMesh compares the path's length with the one it last built for, and on a
 * difference passes the points in local space to BuildRibbon, which fills the mesh's own arrays.
 * Until OnStart has set mesh_, generateMesh returns at once.
 */
#include "race_view/challenges/WayPointsPathMesh.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// The line's rotation turned square to it: rotation x forward is the side direction.
Quaternion Square(Vector3 along) {
    // Written as a negated test so that a NaN length also ends here, along with zero: neither
    // gives a direction to look along.
    if (!(along.magnitude() > 0.0f)) return Quaternion::identity();
    return Quaternion::LookRotation(along) * Quaternion::AngleAxis(90.0f, Vector3::up());
}

// The rotation halfway between two neighbouring lines, turned square like Square. Both lines
// meeting at a point call it with the same two directions, so they get the same side offset there
// and their edges join without a gap.
Quaternion Blend(Vector3 a, Vector3 b) {
    const Quaternion qa = a.magnitude() > 0.0f ? Quaternion::LookRotation(a) : Quaternion::identity();
    const Quaternion qb = b.magnitude() > 0.0f ? Quaternion::LookRotation(b) : Quaternion::identity();
    return Quaternion::Lerp(qa, qb, 0.5f) * Quaternion::AngleAxis(90.0f, Vector3::up());
}

} // namespace

void wayPointsPathMesh::OnStart() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) {
        filter = gameObject()->AddComponent<engine::MeshFilter>();
        filter->sharedMesh = std::make_shared<engine::Mesh>();
        filter->sharedMesh->SetName("testMesh");
        gameObject()->AddComponent<engine::MeshRenderer>();
    }
    if (!filter->sharedMesh) filter->sharedMesh = std::make_shared<engine::Mesh>();
    // Shared with the filter, so what generateMesh writes through mesh_ goes into the very mesh
    // the filter holds.
    mesh_ = filter->sharedMesh;
    auto texture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::ARGB32);
    texture->SetPixel(0, 0, color1);
    texture->SetPixel(1, 0, color2);
    texture->SetPixel(0, 1, color3);
    texture->SetPixel(1, 1, color4);
    // Point filtering keeps the four colours as hard-edged blocks instead of blending them into
    // each other.
    texture->filterMode = engine::FilterMode::Point;
    texture->Apply();
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Transparent/Diffuse"));
        material->SetMainTexture(texture);
        renderer->SetSharedMaterial(material);
    }
}

float wayPointsPathMesh::getPathLength() const {
    float length = 0.0f;
    engine::Transform* t = transform();
    // Measured in world space; with fewer than two children the loop never runs and the length is
    // 0.
    for (int i = 0; i + 1 < t->childCount(); ++i) length += (t->GetChild(i + 1)->position() - t->GetChild(i)->position()).magnitude();
    return length;
}

void wayPointsPathMesh::BuildRibbon(const std::vector<Vector3>& p, float halfWidth, std::vector<Vector3>& vertices,
                                    std::vector<engine::Vector2>& uv, std::vector<int>& triangles) {
    const std::size_t n = p.size();
    // Sized by points, not lines, so the last point's six entries keep index 0 and form triangles
    // without area. With 3 points there are 18 entries: the two lines fill 0 to 11, and 12 to 17
    // stay zero.
    vertices.assign(6 * n, Vector3::zero());
    uv.assign(6 * n, engine::Vector2(0.0f, 0.0f));
    triangles.assign(6 * n, 0);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const Vector3 s = p[k], e = p[k + 1];
        const Quaternion r = Square(s - e);
        // The path's first and last ends have no neighbour to blend with and use the line's own
        // rotation.
        const Quaternion rs = k > 0 ? Blend(p[k - 1] - s, s - e) : r;
        const Quaternion re = k + 2 < n ? Blend(s - e, e - p[k + 2]) : r;
        const Vector3 sS = rs * Vector3::forward() * halfWidth;
        const Vector3 sE = re * Vector3::forward() * halfWidth;
        const float l2 = (e - s).sqrMagnitude();
        const std::size_t b = 6 * k;
        // Two triangles per line, with corners repeated rather than shared, which is why the index
        // of each vertex is simply its position.
        const Vector3 v[6] = {s + sS, e + sE, s - sS, e + sE, e - sE, s - sS};
        const engine::Vector2 t[6] = {{0.0f, 0.0f}, {0.0f, l2}, {1.0f, 0.0f}, {0.0f, l2}, {1.0f, l2}, {1.0f, 0.0f}};
        for (std::size_t i = 0; i < 6; ++i) {
            vertices[b + i] = v[i];
            uv[b + i] = t[i];
            triangles[b + i] = static_cast<int>(b + i);
        }
    }
}

void wayPointsPathMesh::generateMesh() {
    engine::Transform* t = transform();
    if (!mesh_ || t->childCount() < 2) return;
    const float length = getPathLength();
    // An exact comparison is enough, since unmoved points add up to the same value again. The
    // stored length starts at 0, so a path whose points all coincide builds nothing at first.
    if (length == lastPathLength) return;
    lastPathLength = length;
    points_.clear();
    // The mesh lies in the path object's own space.
    for (int i = 0; i < t->childCount(); ++i) points_.push_back(t->InverseTransformPoint(t->GetChild(i)->position()));
    BuildRibbon(points_, width, mesh_->vertices, mesh_->uv, mesh_->TrianglesInPlace());
    // Normals and bounds are derived from the vertices, so they come after BuildRibbon.
    mesh_->RecalculateNormals();
    mesh_->RecalculateBounds();
}
