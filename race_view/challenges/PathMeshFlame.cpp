/*
 * Builds V-shaped ribbon meshes from chains of points. Both behaviours copy their settings into a
 * FlameBand, size it with Reserve and Reset, write one slot per line with Line and push the result
 * to their mesh with Fill. wayPPMeshFlame takes its points from a path and its sizes from the line
 * scores, while PlayerPathMeshFlame takes both from trails of ageing points. That order of calls
 * matters, because Line writes into arrays that Reset has already sized.
 */
#include "race_view/challenges/PathMeshFlame.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "race_view/challenges/WayPointsPath.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// The object's own mesh: made with its filter and renderer when it has none.
std::shared_ptr<engine::Mesh> OwnMesh(engine::GameObject* go, const std::shared_ptr<engine::Material>& material) {
    auto* filter = go->GetComponent<engine::MeshFilter>();
    if (!filter) {
        filter = go->AddComponent<engine::MeshFilter>();
        filter->sharedMesh = std::make_shared<engine::Mesh>();
        filter->sharedMesh->SetName("testMesh");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        if (material) renderer->SetSharedMaterial(material);
    }
    // An existing filter without a mesh gets an empty one; its renderer and material stay as they
    // are.
    if (!filter->sharedMesh) filter->sharedMesh = std::make_shared<engine::Mesh>();
    return filter->sharedMesh;
}

// Room for n entries, growing by doubling so a mesh that grows point by point soon stops
// allocating.
template <class T> void Grow(std::vector<T>& v, std::size_t n) {
    // For example, needing 36 entries with a capacity of 24 reserves 48.
    if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
}

} // namespace

void FlameBand::Reserve(std::size_t lines, engine::Mesh& mesh) {
    // Lines share no vertices, so vertices, texture coordinates and triangle indices all number 12
    // per line.
    const std::size_t n = 12 * lines;
    Grow(vertices, n);
    Grow(uv, n);
    Grow(triangles, n);
    Grow(mesh.vertices, n);
    Grow(mesh.uv, n);
    Grow(mesh.normals, n);
    Grow(mesh.TrianglesInPlace(), n);
}

Quaternion FlameBand::Square(Vector3 along) {
    if (!(along.magnitude() > 0.0f)) return Quaternion::identity();
    // The quarter turn about up makes the forward axis point across the line, which is why Line
    // uses forward for the width.
    return Quaternion::LookRotation(along) * Quaternion::AngleAxis(90.0f, Vector3::up());
}

Quaternion FlameBand::Blend(Vector3 a, Vector3 b) {
    const Quaternion qa = a.magnitude() > 0.0f ? Quaternion::LookRotation(a) : Quaternion::identity();
    const Quaternion qb = b.magnitude() > 0.0f ? Quaternion::LookRotation(b) : Quaternion::identity();
    // Halfway between the two directions. The end of one line and the start of the next pass the
    // same pair of directions, so both sides of a joint get the same rotation.
    return Quaternion::Lerp(qa, qb, 0.5f) * Quaternion::AngleAxis(90.0f, Vector3::up());
}

void FlameBand::Reset(std::size_t lines) {
    // Slots that Line never fills keep all their indices at 0 and so draw nothing. Both builders
    // rely on this, as they reset more slots than they write.
    vertices.assign(12 * lines, Vector3::zero());
    uv.assign(12 * lines, Vector2(0.0f, 0.0f));
    triangles.assign(12 * lines, 0);
}

float FlameBand::Line(std::size_t slot, Vector3 s, Vector3 e, Quaternion rs, Quaternion re, float size, float u0) {
    // Each end has a cross-section shaped like a V: its foot is on the point itself, and its two
    // arms rise by us and spread by ws to either side. The size scales height and width alike, so
    // 0 collapses the band onto the line.
    const Vector3 us = rs * (Vector3::up() * (height * size)), ue = re * (Vector3::up() * (height * size));
    const Vector3 ws = rs * (Vector3::forward() * (-width * size)), we = re * (Vector3::forward() * (-width * size));
    const float u1 = u0 + (e - s).sqrMagnitude() * vFactor;
    const Vector3 o = flameOffset;
    const Vector3 v[12] = {s + us + ws + o, e + ue + we + o, s + o, e + ue + we + o, e + o, s + o,
                           s + us - ws + o, e + ue - we + o, s + o, e + ue - we + o, e + o, s + o};
    const Vector2 t[12] = {{u0, maxUValue}, {u1, maxUValue}, {u0, 0.0f}, {u1, maxUValue}, {u1, 0.0f}, {u0, 0.0f},
                           {u0, maxUValue}, {u1, maxUValue}, {u0, 0.0f}, {u1, maxUValue}, {u1, 0.0f}, {u0, 0.0f}};
    const std::size_t b = 12 * slot;
    for (std::size_t i = 0; i < 12; ++i) {
        vertices[b + i] = v[i];
        uv[b + i] = t[i];
    }
    // The first two triangles reversed, the last two in order: both strips face outward.
    const int first = static_cast<int>(b);
    // Slot 1 starts at vertex 12, so its first triangle is 14, 13, 12.
    const int order[12] = {2, 1, 0, 5, 4, 3, 6, 7, 8, 9, 10, 11};
    for (std::size_t i = 0; i < 12; ++i) triangles[b + i] = first + order[i];
    // Callers pass this back as the next line's u0, so the texture runs on across the joint.
    return u1;
}

void FlameBand::Fill(engine::Mesh& mesh) const {
    mesh.vertices.assign(vertices.begin(), vertices.end());
    mesh.uv.assign(uv.begin(), uv.end());
    mesh.TrianglesInPlace().assign(triangles.begin(), triangles.end());
    // Normals and bounds are derived from the arrays copied above, so this has to come after them.
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
}

// ---- the scored band

void wayPPMeshFlame::OnStart() {
    mesh_ = OwnMesh(gameObject(), material);
    if (!wpp) wpp = GetComponent<wayPointsPath>();
}

engine::Transform* wayPPMeshFlame::Points() const { return wpp ? wpp->transform() : transform(); }

int wayPPMeshFlame::getPathCount() const {
    const int lines = Points()->childCount() - 1;
    if (!wpp) return std::max(lines, 0);
    // A negative score marks a line not driven yet. Scores of 0.1, 0.4, -1, 0.2 give 2: the line
    // after the gap does not count.
    for (int i = 0; i < lines; ++i)
        if (wpp->getLineScore(i) < 0.0f) return i;
    return std::max(lines, 0);
}

void wayPPMeshFlame::generateMesh() {
    engine::Transform* t = Points();
    const int count = t->childCount();
    const int m = checkScore ? getPathCount() : count;
    // With scoring on, the mesh is rebuilt only when the scored count changes. A count falling
    // back to 0 is a change as well, and that rebuild empties the band.
    if (checkScore && m == lastPathCount) return;
    if (count <= 1 || !mesh_) return;
    // Stored only after the checks above, so a build that could not run yet is tried again next
    // frame.
    lastPathCount = m;
    points_.clear();
    // The way points hang under another object when wpp is set, so their world positions are
    // converted to this object's space.
    for (int i = 0; i < count; ++i) points_.push_back(transform()->InverseTransformPoint(t->GetChild(i)->position()));
    band_.width = width;
    band_.height = height;
    band_.maxUValue = maxUValue;
    band_.vFactor = vFactor;
    band_.flameOffset = flameOffset;
    band_.Reserve(static_cast<std::size_t>(count), *mesh_);   // the whole path's room at once
    sizes_.reserve(static_cast<std::size_t>(count));
    band_.Reset(static_cast<std::size_t>(m));
    sizes_.clear();
    float z = 0.0f, u = 0.0f;
    for (int k = 0; k + 1 < m && k + 1 < count; ++k) {
        const Vector3 s = points_[static_cast<std::size_t>(k)], e = points_[static_cast<std::size_t>(k + 1)];
        // A score of 0 is the best, so c is 1 for a perfect line. Below 0.9 it is also halved: a
        // score of 0.2 gives 0.8, then 0.4.
        const double c = checkScore && wpp ? 1.0 - static_cast<double>(wpp->getLineScore(k)) : 1.0;
        const float cs = static_cast<float>(c < 0.9 ? c * 0.5 : c);
        // Moves halfway to the new size, so the band swells and shrinks gradually. Line sizes 1,
        // 1, 0.4 come out as 0.5, 0.75, 0.575.
        z += (cs - z) * 0.5f;
        sizes_.push_back(z);
        const Quaternion r = FlameBand::Square(s - e);
        const Quaternion rs = k > 0 ? FlameBand::Blend(points_[static_cast<std::size_t>(k - 1)] - s, s - e) : r;
        // Looks at the next point even when its line is not drawn yet, so this end keeps its
        // rotation when that line appears.
        const Quaternion re = k + 2 < count ? FlameBand::Blend(s - e, e - points_[static_cast<std::size_t>(k + 2)]) : r;
        u = band_.Line(static_cast<std::size_t>(k), s, e, rs, re, z, u);
    }
    band_.Fill(*mesh_);
}

// ---- the trails

PlayerPathMeshFlame* PlayerPathMeshFlame::instance_ = nullptr;

PlayerPathMeshFlame* PlayerPathMeshFlame::Instance() {
    // Lets callers reach the object before its OnStart has run.
    if (!instance_) instance_ = engine::FindObjectOfType<PlayerPathMeshFlame>();
    return instance_;
}

void PlayerPathMeshFlame::OnStart() {
    mesh_ = OwnMesh(gameObject(), material);
    if (!instance_) instance_ = this;
}

void PlayerPathMeshFlame::OnDestroyed() {
    if (instance_ == this) instance_ = nullptr;
}

bool PlayerPathMeshFlame::Flame::update(float dt) {
    bool removed = false;
    for (std::size_t i = 0; i < flameparts.size();) {
        flameparts[i].life -= dt;
        // At most one point is erased per call, though all of them age. Others that have burnt out
        // wait for later frames and are drawn at size 0 meanwhile.
        if (!removed && flameparts[i].life <= 0.0f) {
            flameparts.erase(flameparts.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            continue;
        }
        ++i;
    }
    return !flameparts.empty();
}

void PlayerPathMeshFlame::FireItUp(int index, Vector3 position) {
    if (index < 0) return;
    // The index is a position in flames, not a lasting id: when OnFrame removes a trail, the later
    // ones move down by one. With 2 trails, index 2 opens a third, while index 5 is logged and
    // dropped.
    if (index >= static_cast<int>(flames.size())) flames.emplace_back();
    if (index >= static_cast<int>(flames.size())) {
        Debug::LogError("PlayerPathMeshFlame : no trail " + std::to_string(index) + ", the point is dropped", this);
        return;
    }
    flames[static_cast<std::size_t>(index)].flameparts.push_back({position, life});
}

void PlayerPathMeshFlame::OnFrame() {
    const float dt = engine::Time::deltaTime();
    bool removed = false;
    for (std::size_t i = 0; i < flames.size();) {
        const bool alive = flames[i].update(dt);
        if (!alive && !removed) {
            flames.erase(flames.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            continue;
        }
        ++i;
    }
    generateMesh();
}

void PlayerPathMeshFlame::generateMesh() {
    if (!mesh_) return;
    std::size_t points = 0;
    for (const Flame& f : flames)
        if (f.flameparts.size() > 1) points += f.flameparts.size();
    band_.width = width;
    band_.height = height;
    band_.maxUValue = maxUValue;
    band_.vFactor = vFactor;
    band_.flameOffset = flameOffset;
    band_.Reserve(points, *mesh_);
    band_.Reset(points);
    std::size_t slot = 0;
    for (const Flame& f : flames) {
        const auto& p = f.flameparts;
        if (p.size() < 2) continue;
        float u = 0.0f;
        for (std::size_t j = 1; j < p.size(); ++j) {
            const Vector3 s = p[j - 1].position, e = p[j].position;
            const Quaternion r = FlameBand::Square(s - e);
            const Quaternion rs = j >= 2 ? FlameBand::Blend(p[j - 2].position - s, s - e) : r;
            const Quaternion re = j + 1 < p.size() ? FlameBand::Blend(s - e, e - p[j + 1].position) : r;
            // Size is the share of life left at the line's newer end: 0.5 s left of 2 s gives
            // 0.25. A life of 0 gives size 0 instead of a division by zero.
            const float size = life > 0.0f ? std::max(p[j].life, 0.0f) / life : 0.0f;
            u = band_.Line(slot++, s, e, rs, re, size, u);
        }
    }
    band_.Fill(*mesh_);
}
