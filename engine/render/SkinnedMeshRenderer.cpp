/*
 * Moves a mesh's vertices by bone matrices on the CPU and draws the result. A render pass calls
 * Skin, which rebuilds the palette from the bones' present transforms, blends up to four matrices
 * per vertex and writes the positions into skinned_. bounds reads that same mesh without
 * refreshing it, so the vertices it sees are those of the last Skin call.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// One bone's share of a vertex. An unused slot or an index outside the palette adds nothing;
// weights are taken as given, so they must sum to 1 for the result to be a true average.
Vector3 Weighted(const std::vector<Matrix4x4>& palette, int index, float weight, Vector3 v) {
    if (weight == 0.0f || index < 0 || index >= static_cast<int>(palette.size())) return Vector3::zero();
    return palette[static_cast<std::size_t>(index)].MultiplyPoint3x4(v) * weight;
}

} // namespace

// The result refers to the one mesh this renderer keeps, so the next call overwrites it.
const Mesh& SkinnedMeshRenderer::Skin() {
    Mesh& out = *skinned_;
    if (!sharedMesh) {
        out.Clear();
        return out;
    }
    const Mesh& src = *sharedMesh;
    palette_.resize(src.bindposes.size());
    for (std::size_t b = 0; b < palette_.size(); ++b) {
        const Transform* bone = b < bones.size() ? bones[b].get() : nullptr;
        // The bind pose applies first and takes the vertex into the bone's space, then the bone's
        // matrix takes it to the world. With a bind pose of -2 along x and a bone now at x = 5, a
        // vertex at x = 3 goes to 1 and then to 6.
        palette_[b] = (bone ? LocalToWorldMatrix(*bone) : Matrix4x4::identity()) * src.bindposes[b];
    }
    out.vertices.resize(src.vertices.size());
    // Weights count only when there is one entry per vertex; otherwise the loop would index past
    // the end of boneWeights, so the vertices are copied unmoved.
    const bool weighted = src.boneWeights.size() == src.vertices.size() && !palette_.empty();
    for (std::size_t i = 0; i < src.vertices.size(); ++i) {
        const Vector3 v = src.vertices[i];
        if (!weighted) {
            out.vertices[i] = v;
            continue;
        }
        const BoneWeight& w = src.boneWeights[i];
        out.vertices[i] = Weighted(palette_, w.boneIndex0, w.weight0, v) + Weighted(palette_, w.boneIndex1, w.weight1, v) +
                          Weighted(palette_, w.boneIndex2, w.weight2, v) + Weighted(palette_, w.boneIndex3, w.weight3, v);
    }
    out.uv.resize(src.uv.size());
    std::copy(src.uv.begin(), src.uv.end(), out.uv.begin());
    out.colors.resize(src.colors.size());
    std::copy(src.colors.begin(), src.colors.end(), out.colors.begin());
    const auto& tris = src.GetTriangles(0);
    out.CopyTriangles(tris.data(), static_cast<int>(tris.size()));
    return out;
}

// The flag first makes the box start at a real point; encapsulating into a default Bounds would
// also take in that default box.
Bounds SkinnedMeshRenderer::bounds() const {
    bool first = true;
    Bounds b;
    for (const auto& bone : bones) {
        if (!bone) continue;
        if (first) b = Bounds(bone->position(), Vector3::zero());
        else b.Encapsulate(bone->position());
        first = false;
    }
    for (const Vector3& v : skinned_->vertices) {
        if (first) b = Bounds(v, Vector3::zero());
        else b.Encapsulate(v);
        first = false;
    }
    if (first) return Renderer::bounds();
    return b;
}

void SkinnedMeshRenderer::OnRenderPass(Camera*) {
    auto mat = sharedMaterial();
    if (!mat || !sharedMesh) return;
    const Mesh& mesh = Skin();
    // The vertices are already in world space, so the object's own matrix must not be applied
    // again.
    Graphics::DrawMeshNow(mesh, Matrix4x4::identity(), *mat, mat->currentPass());
}

} // namespace engine
