/*
 * Turns simple shapes into triangles held in flat lists until one mesh is made of them. Box and
 * Prism only work out corners and hand each face to Quad, the one place that grows the lists. Quad
 * adds four vertices of its own for each face, so faces share none and keep hard edges and a
 * single colour. Build copies the lists into a mesh, which DrawnMesh hangs on a new object with a
 * renderer.
 */
#include "content/tracks/MeshBatch.h"

#include <cmath>

#include "content/ContentObjects.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using engine::Vector3;

namespace content::tracks {

void MeshBatch::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, engine::Color colour) {
    const int base = static_cast<int>(vertices_.size());
    for (const Vector3& v : {a, b, c, d}) {
        vertices_.push_back(v);
        normals_.push_back(normal);
        colours_.push_back(colour);
    }
    // Fronts wind clockwise seen from outside: their cross product points at the viewer.
    const bool facing = Vector3::Dot(Vector3::Cross(b - a, c - a), normal) >= 0.0f;
    // The normal picks the winding, so callers may go round the corners either way. Corners
    // (0,0,0), (0,0,1), (1,0,1) with an up normal give a cross product of (0,1,0), hence the first
    // row; going round the other way takes the second.
    const int order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    for (int i : order[facing ? 0 : 1]) indices_.push_back(base + i);
}

void MeshBatch::Box(Vector3 base, engine::Quaternion rotation, Vector3 size, engine::Color colour) {
    const Vector3 x = rotation * Vector3(size.x * 0.5f, 0.0f, 0.0f);
    const Vector3 z = rotation * Vector3(0.0f, 0.0f, size.z * 0.5f);
    // The height stays on the world's y axis whatever the rotation, so only a turn about y keeps
    // the box square.
    const Vector3 y(0.0f, size.y, 0.0f);
    const Vector3 c[4] = {base - x - z, base + x - z, base + x + z, base - x + z};
    Quad(c[0] + y, c[1] + y, c[2] + y, c[3] + y, Vector3::up(), colour);
    for (int i = 0; i < 4; ++i) {
        const Vector3 a = c[i], b = c[(i + 1) % 4];
        const Vector3 mid = (a + b) * 0.5f - base;
        Quad(a, b, b + y, a + y, Vector3::Normalize(Vector3(mid.x, 0.0f, mid.z)), colour);
    }
}

void MeshBatch::Prism(Vector3 base, float radius, float topRadius, float height, int sides, engine::Color colour) {
    const Vector3 top = base + Vector3(0.0f, height, 0.0f);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
        // The normal is level even when the sides taper. With a top radius of 0 the two top
        // corners meet and the face's second triangle has no area.
        const Vector3 normal = Vector3::Normalize(d0 + d1);
        Quad(base + d0 * radius, base + d1 * radius, top + d1 * topRadius, top + d0 * topRadius, normal, colour);
    }
}

std::shared_ptr<engine::Mesh> MeshBatch::Build() const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = vertices_;
    mesh->normals = normals_;
    mesh->colors = colours_;
    mesh->SetTriangles(indices_);
    mesh->RecalculateBounds();
    return mesh;
}

engine::GameObject* DrawnMesh(engine::GameObject* parent, const char* name, std::shared_ptr<engine::Mesh> mesh, bool lit) {
    engine::GameObject* g = Child(parent, name);
    g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    auto* renderer = g->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(ColourMaterial(lit ? "Diffuse" : "Unlit/Color", engine::Color::white()));
    renderer->castShadows = false;
    return g;
}

} // namespace content::tracks
