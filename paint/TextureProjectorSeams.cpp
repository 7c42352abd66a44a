// Preparation of a car template: the projectable material slots, the wheel anchors and the
// seam strips that bleed paint past the borders of the UV islands.
#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "paint/DecalableMesh.h"
#include "paint/TextureProjector.h"

namespace {

// Lists the material slots that can be painted and builds, for each mesh, a strip of quads along
// the borders of its UV islands. EditorInit passes the mesh filters to addMesh, which has
// calculateSeems find the border edges and getSeemsMesh turn them into the strip. An edge is a
// border when just one triangle uses it in UV space. The member `edges` is working storage that
// each calculateSeems call refills, so its contents belong to the last mesh handled.
constexpr float kSamePoint = 1e-5f;
constexpr float kBodyReach = 0.1f;   // how far the strip reaches out on the body, in mesh units

// Compares by distance, so rounding differences between UV corners don't split a shared edge; 1e-5
// is about 0.02 of a texel on a 2048 texture.
bool Same(engine::Vector2 a, engine::Vector2 b) { return (a - b).magnitude() < kSamePoint; }

} // namespace

void TextureProjector::EditorInit() {
    ProjectableMeshes.clear();
    // The own object's filter comes first; each filter is visited once, so a mesh's decals
    // are not painted twice.
    std::vector<engine::MeshFilter*> filters;
    if (auto* own = gameObject()->GetComponent<engine::MeshFilter>()) filters.push_back(own);
    for (engine::MeshFilter* f : gameObject()->GetComponentsInChildren<engine::MeshFilter>(false))
        if (std::find(filters.begin(), filters.end(), f) == filters.end()) filters.push_back(f);
    for (engine::MeshFilter* f : filters) addMesh(f);
    while (BodyTypeParameteres.size() < 2) BodyTypeParameteres.emplace_back();
    BL_Wheel = ZDUtiles::findChildByName(gameObject(), "Rearwheel_left", false);
    BR_Wheel = ZDUtiles::findChildByName(gameObject(), "Rearwheel_right", false);
    FL_Wheel = ZDUtiles::findChildByName(gameObject(), "Frontwheel_left", false);
    FR_Wheel = ZDUtiles::findChildByName(gameObject(), "Frontwheel_right", false);
}

// Only objects with a mesh, a renderer and a DecalableMesh marker take part; the others are passed
// over silently.
void TextureProjector::addMesh(engine::MeshFilter* meshFilter) {
    if (!meshFilter || !meshFilter->sharedMesh) return;
    auto* renderer = meshFilter->gameObject()->GetComponent<engine::Renderer>();
    auto* marker = meshFilter->gameObject()->GetComponent<DecalableMesh>();
    if (!renderer || !marker) return;
    const std::shared_ptr<engine::Mesh> mesh = meshFilter->sharedMesh;
    std::shared_ptr<engine::Mesh> strip;
    // The strip covers the whole mesh and is shared by all its slots. If the border cannot be
    // computed it stays null, and the slots are still listed.
    if (auto border = calculateSeems(*mesh, mesh->triangles(), mesh->uv, mesh->vertices)) strip = getSeemsMesh(*border);
    const int materialCount = static_cast<int>(renderer->sharedMaterials.size());
    for (int j = 0; j < materialCount; ++j) {
        if (j >= mesh->subMeshCount()) {
            Debug::LogError("mesh sub count " + std::to_string(mesh->subMeshCount()) + " but materials count is " +
                            std::to_string(materialCount) + " for " + mesh->name());
            continue;
        }
        // An empty list on the marker admits every slot; otherwise only the listed slot indices
        // are taken.
        if (!marker->materials.empty() &&
            std::find(marker->materials.begin(), marker->materials.end(), j) == marker->materials.end())
            continue;
        const auto& shared = renderer->sharedMaterials[j];
        const bool listed = std::any_of(ProjectableMeshes.begin(), ProjectableMeshes.end(),
                                        [&](const auto& pm) { return pm->material == shared; });
        if (listed) continue;
        auto pm = std::make_shared<ProjectableMesh>();
        pm->renderer = renderer;
        pm->seemsMesh = strip;
        pm->ownerMesh = mesh;
        pm->materialIndex = j;
        pm->paintThrough = marker->PaintThrough;
        ProjectableMeshes.push_back(std::move(pm));
    }
}

// Matches either direction, as neighbouring triangles usually run a shared edge opposite ways. The
// pointer goes into `edges` and is invalid once an edge is added. The search is linear, so the
// work grows with the square of the edge count.
TextureProjector::MeshEdge* TextureProjector::getEdge(engine::Vector2 a, engine::Vector2 b) {
    for (MeshEdge& e : edges)
        if ((Same(e.v1, a) && Same(e.v2, b)) || (Same(e.v1, b) && Same(e.v2, a))) return &e;
    return nullptr;
}

void TextureProjector::addEdge(engine::Vector2 a, engine::Vector2 b) {
    if (MeshEdge* e = getEdge(a, b)) {
        ++e->referenceCount;
        return;
    }
    MeshEdge e;
    e.v1 = a;
    e.v2 = b;
    e.referenceCount = 1;
    edges.push_back(e);
}

// Gives the unit direction from the edge away from the third corner, by removing from ac its part
// along ab and flipping the rest. For a (0,0), b (1,0), c (0.3,0.5) that is (0.3,0) - (0.3,0.5),
// hence (0,-1). A third corner on the edge's line gives zero.
engine::Vector2 TextureProjector::getEdgeNormal(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c) {
    engine::Vector2 d = b - a;
    d = d.magnitude() > kSamePoint ? d / d.magnitude() : engine::Vector2();
    const engine::Vector2 ac = c - a;
    // The factor keeps thin triangles above the zero test: a height of 1e-6 in UV becomes 1e-3. It
    // drops out when the length is divided away.
    engine::Vector2 m = (d * engine::Vector2::Dot(d, ac) - ac) * 1000.0f;
    return m.magnitude() > kSamePoint ? m / m.magnitude() : engine::Vector2();
}

// The same construction on the body's surface, without the scaling, so a triangle less than about
// 1e-5 mesh units high gets a zero direction.
engine::Vector3 TextureProjector::getEdgeNormal_p(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) {
    engine::Vector3 d = b - a;
    d = d.magnitude() > kSamePoint ? d / d.magnitude() : engine::Vector3();
    const engine::Vector3 ac = c - a;
    const engine::Vector3 m = d * engine::Vector3::Dot(d, ac) - ac;
    return m.magnitude() > kSamePoint ? m / m.magnitude() : engine::Vector3();
}

std::optional<std::vector<TextureProjector::MeshEdge>> TextureProjector::calculateSeems(
    const engine::Mesh& mesh, const std::vector<int>& triangles, const std::vector<engine::Vector2>& uv,
    const std::vector<engine::Vector3>& vertices) {
    edges.clear();
    // The smaller size bounds both lists, so an index that passes the check can be used for
    // texture coordinates and positions alike.
    const int n = static_cast<int>(std::min(uv.size(), vertices.size()));
    for (int index : triangles) {
        if (index < 0 || index >= n) {
            Debug::LogError("calculateSeems failed for " + mesh.name() + ": index " + std::to_string(index) +
                            " has no vertex or texture coordinate");
            return std::nullopt;
        }
    }
    // Leftover indices that form no whole triangle are dropped: 10 indices give 9.
    const std::size_t count = triangles.size() - triangles.size() % 3;
    // The three edges of a triangle as (start, end, third) corners.
    static constexpr int kOrder[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    // All edges must be counted before any is judged, since a later triangle may still share one.
    for (std::size_t t = 0; t < count; t += 3)
        for (const auto& o : kOrder) addEdge(uv[triangles[t + o[0]]], uv[triangles[t + o[1]]]);
    std::vector<MeshEdge> border;
    for (std::size_t t = 0; t < count; t += 3) {
        for (const auto& o : kOrder) {
            const int a = triangles[t + o[0]], b = triangles[t + o[1]], c = triangles[t + o[2]];
            MeshEdge* e = getEdge(uv[a], uv[b]);
            // A count of 1 marks a border. Where the body is cut into two islands, the two sides
            // have different UV edges, each counted once, so both get a strip.
            if (!e || e->referenceCount != 1) continue;
            e->n = getEdgeNormal(uv[a], uv[b], uv[c]);
            // The only triangle with this edge is also the one that added it, so a matches v1 and
            // b matches v2, and positions pair with the right texture coordinates.
            e->p1 = vertices[a];
            e->p2 = vertices[b];
            e->normal = getEdgeNormal_p(vertices[a], vertices[b], vertices[c]);
            border.push_back(*e);
        }
    }
    return border;
}

std::shared_ptr<engine::Mesh> TextureProjector::getSeemsMesh(const std::vector<MeshEdge>& border) const {
    auto mesh = std::make_shared<engine::Mesh>();
    // An outline of 1 widens the strip by 1/1024 of the texture, which is two texels at 2048.
    const float s = outline / 1024.0f;
    std::vector<int> tris;
    for (std::size_t k = 0; k < border.size(); ++k) {
        const MeshEdge& e = border[k];
        // Each edge adds four vertices: start, start moved outward, end, end moved outward. The
        // texture coordinates below must keep this order.
        mesh->vertices.insert(mesh->vertices.end(),
                              {e.p1, e.p1 + e.normal * kBodyReach, e.p2, e.p2 + e.normal * kBodyReach});
        mesh->uv.insert(mesh->uv.end(), {e.v1, e.v1 + e.n * s, e.v2, e.v2 + e.n * s});
        const int b = static_cast<int>(4 * k);
        // Two triangles close the quad; the second edge starts at vertex 4 and gives 4, 5, 7 and
        // 4, 7, 6.
        tris.insert(tris.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    mesh->SetTriangles(std::move(tris));
    return mesh;
}
