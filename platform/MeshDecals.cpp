/*
 * Draws decal geometry through one child object, found by name and made on the first rebuild that
 * has triangles. UpdateDecalsMeshes joins the builder's cut spans into a new mesh, gives it to the
 * child's filter with the current material, then shows or hides the child. No pointer to the child
 * is kept, so a lookup goes through this object's own transform each time.
 */
#include "platform/MeshDecals.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "platform/DecalsMeshBuilder.h"

namespace platform {

// A null material brings back the material field through CurrentMaterial. Before the child exists
// there is nothing to repaint; UpdateDecalsMeshes applies the stored material when it makes one.
void MeshDecals::SetCurrentMaterial(std::shared_ptr<engine::Material> m) {
    currentMaterial_ = std::move(m);
    if (engine::MeshRenderer* r = MeshObjectRenderer(false)) r->SetSharedMaterial(CurrentMaterial());
}

engine::Rect MeshDecals::UVRectangle(int index) const {
    if (index < 0 || index >= static_cast<int>(uvRectangles.size())) return {0.0f, 0.0f, 1.0f, 1.0f};
    return uvRectangles[static_cast<std::size_t>(index)];
}

engine::MeshRenderer* MeshDecals::MeshObjectRenderer(bool create) {
    engine::Transform* t = transform();
    if (!t) return nullptr;
    if (engine::Transform* child = t->Find(kMeshObjectName)) return child->gameObject()->GetComponent<engine::MeshRenderer>();
    if (!create) return nullptr;
    engine::GameObject* go = engine::GameObject::Create(kMeshObjectName);
    go->SetLayer(gameObject()->layer());
    go->transform()->SetParent(t, false);
    go->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>();
    return go->AddComponent<engine::MeshRenderer>();
}

std::shared_ptr<engine::Mesh> MeshDecals::drawnMesh() const {
    engine::Transform* t = transform();
    engine::Transform* child = t ? t->Find(kMeshObjectName) : nullptr;
    auto* filter = child ? child->gameObject()->GetComponent<engine::MeshFilter>() : nullptr;
    return filter ? filter->sharedMesh : nullptr;
}

void MeshDecals::UpdateDecalsMeshes(const DecalsMeshBuilder& builder) {
    const bool any = builder.triangleIndexCount() > 0;
    // Without triangles no child is created. A null renderer then means there is nothing to hide,
    // while an existing child goes on to be rebuilt and switched off.
    engine::MeshRenderer* renderer = MeshObjectRenderer(any);
    if (!renderer) return;
    // A new mesh each time: a copy of this object may still draw the previous one.
    auto rebuilt = std::make_shared<engine::Mesh>();
    engine::Mesh& mesh = *rebuilt;
    mesh.Reserve(builder.vertexCount(), builder.triangleIndexCount());
    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(builder.triangleIndexCount()));
    for (const DecalsMeshSpan& span : builder.spans()) {
        if (!span.cut) continue;
        // Span indices count from the span's own first vertex. After a span of 4 vertices, index 2
        // of the next becomes 6, so base must be read before the insert below.
        const int base = mesh.vertexCount();
        mesh.vertices.insert(mesh.vertices.end(), span.vertices.begin(), span.vertices.end());
        mesh.normals.insert(mesh.normals.end(), span.normals.begin(), span.normals.end());
        mesh.uv.insert(mesh.uv.end(), span.uv.begin(), span.uv.end());
        mesh.uv2.insert(mesh.uv2.end(), span.uv2.begin(), span.uv2.end());
        for (int i : span.triangles) triangles.push_back(base + i);
    }
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateBounds();
    renderer->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh = std::move(rebuilt);
    renderer->SetSharedMaterial(CurrentMaterial());
    renderer->gameObject()->SetActive(any);
}

} // namespace platform
