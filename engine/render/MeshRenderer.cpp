/*
 * Keeps the list of live renderers, gives renderers and mesh filters private copies of shared
 * assets on demand, and computes world bounds. A renderer enters the list in OnCreate and leaves
 * it in OnDestroyed or, at the latest, in its destructor. Private copies replace the shared
 * pointer in place, so code that reads sharedMesh or sharedMaterials sees the edits made to them.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/TransformMatrix.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {
// Never destroyed: components may leave it from an engine shut down at exit.
std::vector<Renderer*>& Registry() {
    static auto* r = new std::vector<Renderer*>;
    return *r;
}
} // namespace

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!ownCopy_) {
        sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        ownCopy_ = true;
    }
    return sharedMesh;
}

Renderer::Renderer() = default;
// The new renderer shares the other's materials but not its record of own copies, so its first
// material() call makes a fresh copy. It also starts invisible and unlisted until OnCreate.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), sharedMaterials(other.sharedMaterials), lightmapIndex(other.lightmapIndex),
      lightmapScaleOffset(other.lightmapScaleOffset), castShadows(other.castShadows),
      receiveShadows(other.receiveShadows), sortingOrder(other.sortingOrder) {}
Renderer::~Renderer() { std::erase(Registry(), this); }

void Renderer::OnCreate() { Registry().push_back(this); }
void Renderer::OnDestroyed() { std::erase(Registry(), this); }

// This is the live list: creating or destroying a renderer while walking it invalidates the
// iteration.
const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
    else sharedMaterials[0] = std::move(m);
}

std::shared_ptr<Material> Renderer::OwnCopy(std::size_t slot) {
    auto& shared = sharedMaterials[slot];
    if (!shared) return nullptr;
    // A slot is own only if it holds a copy made here. Two slots sharing one material therefore
    // end up with two separate copies, and a newly assigned material is copied again.
    for (auto& own : ownCopies_)
        if (own.lock() == shared) return shared;
    auto copy = std::make_shared<Material>(*shared);
    copy->SetName(shared->name() + " (Instance)");
    shared = copy;
    // Forgets copies that nobody holds any more, so repeated material changes do not make the list
    // grow.
    std::erase_if(ownCopies_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    ownCopies_.push_back(copy);
    return copy;
}

std::shared_ptr<Material> Renderer::material() { return sharedMaterials.empty() ? nullptr : OwnCopy(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) OwnCopy(i);
    return sharedMaterials;
}

Bounds Renderer::bounds() const {
    return Bounds(transform() ? transform()->position() : Vector3::zero(), Vector3::zero());
}

void Renderer::SetVisibleThisFrame(bool visible) {
    // Handlers hear only about changes, not about each frame.
    if (visible == visible_) return;
    visible_ = visible;
    GameObject* go = gameObject();
    if (!go) return;
    // Sent to disabled behaviours too, so they can wake themselves up.
    for (auto& c : go->components())
        if (c->IsBehaviour()) {
            auto* b = static_cast<Behaviour*>(c.get());
            if (visible) b->OnBecameVisible();
            else b->OnBecameInvisible();
        }
}

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || !transform()) return Renderer::bounds();
    const Bounds& local = filter->sharedMesh->bounds();
    Matrix4x4 m = LocalToWorldMatrix(*transform());
    // Starts at the transformed centre, which lies inside the result and so adds nothing to it.
    Bounds world(m.MultiplyPoint3x4(local.center), Vector3::zero());
    Vector3 e = local.extents;
    // The bits of i choose the signs: 5 is +x, -y, +z. All eight corners are needed because
    // rotation moves the extremes: extents of 1 turned 45 degrees about z reach about 1.41 in x
    // and y. The box comes from the mesh's stored bounds, which must be current.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner(local.center.x + ((i & 1) ? e.x : -e.x), local.center.y + ((i & 2) ? e.y : -e.y),
                       local.center.z + ((i & 4) ? e.z : -e.z));
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return world;
}

} // namespace engine
