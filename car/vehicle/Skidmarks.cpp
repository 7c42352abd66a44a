/*
 * Builds a strip mesh from tyre marks kept in a ring buffer. A wheel adds a section and passes the
 * returned number back as lastIndex next time, which links the two into a quad. Adding only sets a
 * flag; the late frame then rebuilds the mesh once, however many sections arrived. Section numbers
 * keep counting up, and Slot turns them into buffer positions.
 */
#include "car/vehicle/Skidmarks.h"

#include "engine/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using engine::Vector3;
using engine::Vector4;

namespace {
// Wraps a section number into the ring: with size 1024, number 1030 lands in slot 6. A negative
// remainder is shifted back into range.
int Slot(int number, int size) {
    const int r = number % size;
    return r < 0 ? r + size : r;
}
} // namespace

void Skidmarks::Allocate() {
    // The scratch arrays have room for one quad per section, four vertices and six indices each,
    // so a full ring always fits.
    const auto n = static_cast<std::size_t>(maxMarks > 0 ? maxMarks : 0);
    skidmarks.assign(n, markSection{});
    vertices.assign(n * 4, Vector3::zero());
    normals.assign(n * 4, Vector3::zero());
    tangents.assign(n * 4, Vector4::zero());
    colors.assign(n * 4, engine::Color());
    uvs.assign(n * 4, engine::Vector2(0.0f, 0.0f));
    triangles.assign(n * 6, 0);
}

void Skidmarks::OnCreate() {
    Allocate();
    // Without a mesh filter mesh_ stays null; sections are still recorded and Rebuild stops before
    // the upload.
    if (auto* filter = GetComponent<engine::MeshFilter>()) {
        if (!filter->sharedMesh) filter->sharedMesh = std::make_shared<engine::Mesh>();
        mesh_ = filter->sharedMesh;
        mesh_->MarkDynamic();
        mesh_->Reserve(static_cast<int>(vertices.size()), static_cast<int>(triangles.size()));
    }
}

int Skidmarks::AddSkidMark(Vector3 position, Vector3 normal, float intensity, float width, int lastIndex) {
    // Refuses to add when maxMarks was changed after allocation, since Slot could then point
    // outside the buffer.
    if (maxMarks <= 0 || skidmarks.size() != static_cast<std::size_t>(maxMarks)) return -1;
    if (intensity > 1.0f) intensity = 1.0f;
    if (intensity < 0.0f) return -1;
    if (lastIndex < -1) lastIndex = -1;

    markSection& s = skidmarks[static_cast<std::size_t>(Slot(numMarks, maxMarks))];
    s.pos = position + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    s.lastIndex = lastIndex;
    // A strip's first section has no direction yet, so its edges stay unset until a second section
    // links to it.
    if (lastIndex != -1) {
        markSection& previous = skidmarks[static_cast<std::size_t>(Slot(lastIndex, maxMarks))];
        Vector3 x = Vector3::Cross(s.pos - previous.pos, normal);
        const float length = x.magnitude();
        // Two sections at nearly the same spot give no usable direction; a zero vector avoids
        // dividing by almost nothing and collapses the edges onto the centre.
        x = length > 1e-5f ? x / length : Vector3::zero();
        s.tangent = Vector4(x.x, x.y, x.z, 1.0f);
        s.posl = s.pos + x * (width * 0.5f);
        s.posr = s.pos - x * (width * 0.5f);
        // The previous section began the strip, so it borrows this section's edges.
        if (previous.lastIndex == -1) {
            previous.tangent = s.tangent;
            previous.posl = s.posl;
            previous.posr = s.posr;
        }
    }
    const int number = numMarks;
    ++numMarks;
    updated = true;
    return number;
}

float Skidmarks::Fade(int lastIndex) const {
    // With 2048 marks made and room for 1024, oldest is 1024 and opaque is 1536, so section 1280
    // gives 0.5.
    const float oldest = static_cast<float>(numMarks) - static_cast<float>(maxMarks);
    const float opaque = static_cast<float>(numMarks) - static_cast<float>(maxMarks) * 0.5f;
    if (opaque == oldest) return 0.0f;
    return engine::Mathf::Clamp01((static_cast<float>(lastIndex) - oldest) / (opaque - oldest));
}

void Skidmarks::WriteQuad(int k, const markSection& previous, const markSection& current) {
    const std::size_t v = static_cast<std::size_t>(k) * 4;
    vertices[v] = previous.posl;
    vertices[v + 1] = previous.posr;
    vertices[v + 2] = current.posl;
    vertices[v + 3] = current.posr;
    normals[v] = normals[v + 1] = previous.normal;
    normals[v + 2] = normals[v + 3] = current.normal;
    tangents[v] = tangents[v + 1] = previous.tangent;
    tangents[v + 2] = tangents[v + 3] = current.tangent;
    engine::Color c = current.color;
    c.a = current.intensity * Fade(current.lastIndex);
    colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = c;
    uvs[v] = uv1;
    uvs[v + 1] = uv2;
    uvs[v + 2] = uv3;
    uvs[v + 3] = uv4;
    const int b = k * 4;
    const std::size_t t = static_cast<std::size_t>(k) * 6;
    triangles[t] = b;
    triangles[t + 1] = b + 2;
    triangles[t + 2] = b + 1;
    triangles[t + 3] = b + 2;
    triangles[t + 4] = b + 3;
    triangles[t + 5] = b + 1;
}

void Skidmarks::Rebuild() {
    updated = false;
    ++rebuilds_;
    int k = 0;
    for (std::size_t i = 0; i < skidmarks.size(); ++i) {
        const markSection& s = skidmarks[i];
        // Skips strip starts and links whose previous section is overwritten or is the oldest one
        // left, which would have faded to zero anyway.
        if (s.lastIndex == -1 || s.lastIndex <= numMarks - maxMarks) continue;
        WriteQuad(k++, skidmarks[static_cast<std::size_t>(Slot(s.lastIndex, maxMarks))], s);
    }
    quads_ = k;
    if (!mesh_) return;
    engine::Mesh& m = *mesh_;
    m.Clear();
    // Copies only the k quads just written; anything beyond them in the scratch arrays is left
    // from earlier rebuilds.
    const auto nv = static_cast<std::ptrdiff_t>(k) * 4;
    m.vertices.assign(vertices.begin(), vertices.begin() + nv);
    m.normals.assign(normals.begin(), normals.begin() + nv);
    m.tangents.assign(tangents.begin(), tangents.begin() + nv);
    m.colors.assign(colors.begin(), colors.begin() + nv);
    m.uv.assign(uvs.begin(), uvs.begin() + nv);
    m.CopyTriangles(triangles.data(), k * 6);
    m.RecalculateBounds();
}

void Skidmarks::OnLateFrame() {
    if (updated) Rebuild();
}
