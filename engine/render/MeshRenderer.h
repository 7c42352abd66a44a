#pragma once
// Renderers: the materials an object is drawn with; MeshFilter holds the mesh.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/Vector4.h"

namespace engine {

class Material;
class Mesh;

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // This filter's own copy of the mesh, made on first use.
    std::shared_ptr<Mesh> mesh();
private:
    bool ownCopy_ = false;
};

class Renderer : public Behaviour {
public:
    Renderer();
    Renderer(const Renderer& other);
    ~Renderer() override;

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // The renderer's own copy of its first material, made on first use (and again when the
    // slot was given another material since).
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    // Own copies of every material slot, made for each slot not yet holding one.
    std::vector<std::shared_ptr<Material>> materials();

    // Lightmap slot (-1: none) and the scale (xy) and offset (zw) into it.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

    // World-space box around what is drawn.
    virtual Bounds bounds() const;
    // True for a renderer without a mesh filter that draws itself when a camera renders it
    // (culled and ordered like any other renderer, then sent OnRenderPass).
    virtual bool drawsItself() const { return false; }
    bool isVisible() const { return visible_; }
    // The renderer system's side: visibility from this frame's cameras.
    void SetVisibleThisFrame(bool visible);

    static const std::vector<Renderer*>& All();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    bool visible_ = false;
    // The copies this renderer made (held weakly: a slot counts as own while it holds one).
    std::shared_ptr<Material> OwnCopy(std::size_t slot);
    std::vector<std::weak_ptr<Material>> ownCopies_;
};

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
};

} // namespace engine
