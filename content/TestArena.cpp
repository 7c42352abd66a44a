#include "content/TestArena.h"

#include "content/DialogTemplates.h"
#include "content/PhysicsLayers.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace content {
namespace {

engine::GameObject* Slab(engine::Transform* parent, const char* name, int layer, engine::Vector3 pos, engine::Vector3 size) {
    auto* g = engine::GameObject::Create(name);
    g->SetLayer(layer);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(pos);
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
    return g;
}

} // namespace

engine::GameObject* BuildTestArena() {
    RegisterPhysicsLayers();
    const float h = kTestArenaHalfSize;
    auto* root = engine::GameObject::Create("TestArena");
    Slab(root->transform(), "Ground", kLayerGround, engine::Vector3(0, -0.5f, 0), engine::Vector3(2 * h, 1, 2 * h));
    Slab(root->transform(), "WallNorth", kLayerWall, engine::Vector3(0, 2, h + 0.5f), engine::Vector3(2 * h + 2, 4, 1));
    Slab(root->transform(), "WallSouth", kLayerWall, engine::Vector3(0, 2, -h - 0.5f), engine::Vector3(2 * h + 2, 4, 1));
    Slab(root->transform(), "WallEast", kLayerWall, engine::Vector3(h + 0.5f, 2, 0), engine::Vector3(1, 4, 2 * h));
    Slab(root->transform(), "WallWest", kLayerWall, engine::Vector3(-h - 0.5f, 2, 0), engine::Vector3(1, 4, 2 * h));
    return root;
}

void RegisterTestArenaScene() {
    engine::SceneRegistry::Add("TestArena", [] {
        BuildTestArena();
        BuildSceneGuiManager();
    });
}

} // namespace content
