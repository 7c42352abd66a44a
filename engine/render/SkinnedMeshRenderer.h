#pragma once
// A renderer that moves its shared mesh's vertices by bones. Skinned on the CPU into
// buffers kept between frames, drawn by itself when a camera renders it.
#include <memory>
#include <vector>

#include "engine/Matrix4x4.h"
#include "engine/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;

    bool drawsItself() const override { return true; }
    // The box around the bones' positions and the skinned vertices.
    Bounds bounds() const override;
    // World-space vertices now (a missing bone counts as the identity).
    const Mesh& Skin();
    void OnRenderPass(Camera* camera) override;

private:
    std::shared_ptr<Mesh> skinned_ = std::make_shared<Mesh>();
    std::vector<Matrix4x4> palette_;
};

} // namespace engine
