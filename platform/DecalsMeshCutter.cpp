/*
 * Rebuilds each span not yet cut by carrying its triangles into box space, clipping them against
 * the six faces at -0.5 and 0.5, and carrying what is left back to decals space as triangle fans.
 * Normals stay in decals space throughout. The two polygon buffers are shared by all the steps, so
 * one cutter can handle only one cut at a time.
 */
#include "platform/DecalsMeshCutter.h"

#include "engine/Rect.h"
#include "platform/DecalProjectorBox.h"
#include "platform/DecalsMeshBuilder.h"
#include "platform/MeshDecals.h"

namespace platform {
namespace {

using engine::Vector2;
using engine::Vector3;

// Box x and z run from -0.5 to 0.5 and are spread over the rectangle: x = 0.25 with r.x = 0.5 and
// width 0.25 gives 0.5 + 0.75 * 0.25 = 0.6875.
Vector2 InRectangle(const engine::Rect& r, Vector3 boxPoint) {
    return {r.x + (boxPoint.x + 0.5f) * r.width, r.y + (boxPoint.z + 0.5f) * r.height};
}

} // namespace

void DecalsMeshCutter::CutDecalsPlanes(DecalsMeshBuilder& builder) {
    for (DecalsMeshSpan& span : builder.spans())
        if (!span.cut) CutSpan(builder, span);
}

// Keeps the part of the polygon where side * position[axis] <= 0.5.
void DecalsMeshCutter::ClipToPlane(int axis, float side) {
    scratch_.clear();
    const std::size_t n = polygon_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Corner& a = polygon_[i];
        const Corner& b = polygon_[(i + 1) % n];
        const float da = 0.5f - side * a.position[axis];
        const float db = 0.5f - side * b.position[axis];
        if (da >= 0.0f) scratch_.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // The corners lie on different sides here, so the divisor is not zero. From 0.3 to
            // 0.8, da = 0.2 and db = -0.3 give t = 0.4, which lands on 0.5.
            const float t = da / (da - db);
            Corner c{Vector3::LerpUnclamped(a.position, b.position, t), Vector3::LerpUnclamped(a.normal, b.normal, t)};
            // Set exactly, since rounding in the interpolation could leave the corner just off the
            // face.
            c.position[axis] = side * 0.5f;
            scratch_.push_back(c);
        }
    }
    polygon_.swap(scratch_);
}

void DecalsMeshCutter::CutSpan(DecalsMeshBuilder& builder, DecalsMeshSpan& span) {
    const DecalProjectorBox& box = *span.projector;
    const engine::Matrix4x4 decalsToBox = box.WorldToProjector() * builder.DecalsToWorld();
    const engine::Matrix4x4 boxToDecals = builder.WorldToDecals() * box.ProjectorToWorld();
    MeshDecals* decals = builder.decals();
    const engine::Rect rect1 = decals ? decals->UVRectangle(box.uv1RectangleIndex) : engine::Rect(0, 0, 1, 1);
    const engine::Rect rect2 = decals ? decals->UVRectangle(box.uv2RectangleIndex) : engine::Rect(0, 0, 1, 1);

    DecalsMeshSpan out;
    out.projector = span.projector;
    out.cut = true;
    for (std::size_t i = 0; i + 2 < span.triangles.size(); i += 3) {
        polygon_.clear();
        for (int k = 0; k < 3; ++k) {
            const int v = span.triangles[i + k];
            polygon_.push_back({decalsToBox.MultiplyPoint3x4(span.vertices[v]), span.normals[v]});
        }
        for (int axis = 0; axis < 3 && polygon_.size() >= 3; ++axis) {
            ClipToPlane(axis, 1.0f);
            if (polygon_.size() >= 3) ClipToPlane(axis, -1.0f);
        }
        if (polygon_.size() < 3) continue;
        const int base = static_cast<int>(out.vertices.size());
        for (const Corner& c : polygon_) {
            out.vertices.push_back(boxToDecals.MultiplyPoint3x4(c.position));
            out.normals.push_back(Vector3::Normalize(c.normal));
            out.uv.push_back(InRectangle(rect1, c.position));
            out.uv2.push_back(InRectangle(rect2, c.position));
        }
        // With base 10 and four corners the fan is 10, 11, 12 and 10, 12, 13. It holds because
        // clipping a triangle leaves a convex polygon.
        for (int k = 1; k + 1 < static_cast<int>(polygon_.size()); ++k)
            out.triangles.insert(out.triangles.end(), {base, base + k, base + k + 1});
    }
    span = std::move(out);
}

} // namespace platform
