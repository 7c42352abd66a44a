#pragma once
// Merges every static mesh under its object into one skinned mesh with one material; each
// source mesh stays movable as a bone placed where the source was.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine { class GameObject; class Material; class SkinnedMeshRenderer; class Transform; }

class CombineSkinnedMeshes : public engine::Behaviour {
public:
    bool combineChildren = false;
    std::shared_ptr<engine::Material> partMat;
    std::vector<engine::Ref<engine::Transform>> transforms;
    std::vector<engine::Ref<engine::GameObject>> gameObjects;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Mesh> newMesh;
    engine::Ref<engine::SkinnedMeshRenderer> _renderer;
    std::vector<int> triangles;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<engine::BoneWeight> weights;
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    engine::Ref<engine::GameObject> trash;

    void AddGameObject();
    void CombineMeshes();

protected:
    void OnStart() override;
    void OnFrame() override;
};
