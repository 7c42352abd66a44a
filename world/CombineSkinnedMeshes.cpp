/*
 * Builds one skinned mesh from the mesh filters below this object when combineChildren is set.
 * AddGameObject records each source mesh and creates an empty object to act as its bone;
 * CombineMeshes then joins the geometry, binds every part to its bone and hands the result to a
 * SkinnedMeshRenderer. The lists meshes, transforms and gameObjects run in parallel, and their
 * shared index is also the bone index.
 */
#include "world/CombineSkinnedMeshes.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// A zero divisor gives 0 for that axis, so a flattened parent does not put infinity into a bone's
// scale.
Vector3 Divide(Vector3 a, Vector3 b) {
    auto part = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return Vector3(part(a.x, b.x), part(a.y, b.y), part(a.z, b.z));
}

} // namespace

void CombineSkinnedMeshes::OnStart() {
    mesh = std::make_shared<engine::Mesh>();
    newMesh = std::make_shared<engine::Mesh>();
}

void CombineSkinnedMeshes::OnFrame() {
    if (!combineChildren) return;
    AddGameObject();
    CombineMeshes();
    combineChildren = false;
}

void CombineSkinnedMeshes::AddGameObject() {
    for (engine::MeshFilter* filter : GetComponentsInChildren<engine::MeshFilter>()) {
        if (!filter->sharedMesh) continue;
        meshes.push_back(filter->sharedMesh);
        transforms.push_back(filter->transform());
        gameObjects.push_back(GameObject::Create(filter->gameObject()->name()));
        // This object holds the combined renderer: only its own renderer goes off.
        if (filter->gameObject() == gameObject()) {
            if (auto* own = GetComponent<engine::MeshRenderer>()) own->SetEnabled(false);
        } else {
            // Switching the source off keeps it from being drawn beside its merged copy.
            filter->gameObject()->SetActive(false);
        }
    }
}

void CombineSkinnedMeshes::CombineMeshes() {
    triangles.clear();
    vertices.clear();
    uv.clear();
    weights.clear();
    newMesh = std::make_shared<engine::Mesh>();
    const std::size_t count = gameObjects.size();
    std::vector<engine::Ref<Transform>> bones(count);
    std::vector<engine::Matrix4x4> bindposes(count);
    Transform* self = transform();
    int offset = 0;
    for (std::size_t i = 0; i < count && i < meshes.size(); ++i) {
        const engine::Mesh& part = *meshes[i];
        vertices.insert(vertices.end(), part.vertices.begin(), part.vertices.end());
        uv.insert(uv.end(), part.uv.begin(), part.uv.end());
        // Pads parts that have no or too few texture coordinates with zeros, so the next part's
        // coordinates still line up with its vertices.
        uv.resize(vertices.size());
        // Indices are shifted past the earlier parts: after a first part of 24 vertices, index 5
        // of the second becomes 29.
        for (int index : part.triangles()) triangles.push_back(index + offset);
        engine::BoneWeight w;
        w.boneIndex0 = static_cast<int>(i);
        // Full weight on a single bone makes the part move rigidly with it.
        w.weight0 = 1.0f;
        weights.insert(weights.end(), part.vertices.size(), w);
        newMesh->vertices = vertices;
        newMesh->uv = uv;
        offset = static_cast<int>(vertices.size());

        Transform* bone = gameObjects[i] ? gameObjects[i]->transform() : nullptr;
        if (!bone) continue;
        bone->SetParent(self, false);
        bone->SetLocalRotation(engine::Quaternion::identity());
        bone->SetLocalPosition(Vector3::zero());
        bones[i] = bone;
        // Must be taken while the bone still sits at this object's origin. The vertices are in the
        // source's own space, so the placement applied below is what carries them to the source's
        // position; binding afterwards would cancel it.
        bindposes[i] = engine::WorldToLocalMatrix(*bone) * engine::LocalToWorldMatrix(*self);
        // The source's placement relative to this object (its local pose for a child).
        if (Transform* source = transforms[i].get()) {
            if (source == self) {
                bone->SetLocalScale(Vector3::one());
            } else if (source->parent() == self) {
                bone->SetLocalPosition(source->localPosition());
                bone->SetLocalRotation(source->localRotation());
                bone->SetLocalScale(source->localScale());
            } else {
                bone->SetLocalPosition(self->InverseTransformPoint(source->position()));
                bone->SetLocalRotation(engine::Quaternion::Inverse(self->rotation()) * source->rotation());
                // Turns a world scale into one relative to this object: 3 under a scale of 2
                // becomes 1.5.
                bone->SetLocalScale(Divide(source->lossyScale(), self->lossyScale()));
            }
        }
    }
    newMesh->SetTriangles(triangles);
    // Normals are rebuilt from the merged triangles; those of the source meshes are not copied.
    newMesh->RecalculateNormals();
    newMesh->boneWeights = weights;
    newMesh->bindposes = bindposes;
    newMesh->RecalculateBounds();
    newMesh->Optimize();
    // newMesh is a separate object created above, so clearing the previous result does not touch
    // it.
    if (mesh) mesh->Clear();
    mesh = newMesh;
    _renderer = GetComponent<engine::SkinnedMeshRenderer>();
    if (!_renderer) _renderer = gameObject()->AddComponent<engine::SkinnedMeshRenderer>();
    _renderer->bones = bones;
    _renderer->SetSharedMaterial(partMat);
    _renderer->sharedMesh = mesh;
}
