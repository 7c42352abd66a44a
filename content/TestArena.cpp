/*
 * Builds a flat, walled driving area from box colliders, with optional skid marks and a ramp.
 * Everything hangs under one root, which the caller receives and can move or destroy as a whole.
 * The registered scene uses the default options and adds the GUI manager.
 */
#include "content/TestArena.h"

#include "car/vehicle/SkidManager.h"
#include "car/vehicle/Skidmarks.h"
#include "content/CarEffects.h"
#include "content/DialogTemplates.h"
#include "content/PhysicsLayers.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace content {
namespace {

// Collider only: no mesh or renderer is added, so a slab is felt but not drawn. The size is the
// full extent and pos is the slab's centre.
engine::GameObject* Slab(engine::Transform* parent, const char* name, int layer, engine::Vector3 pos, engine::Vector3 size) {
    auto* g = engine::GameObject::Create(name);
    g->SetLayer(layer);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(pos);
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
    return g;
}

// A mark mesh drawn with vertex colours, alpha-blended.
Skidmarks* Marks(engine::Transform* parent, const char* name) {
    auto* g = engine::GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    g->AddComponent<engine::MeshFilter>();
    auto* renderer = g->AddComponent<engine::MeshRenderer>();
    renderer->castShadows = false;
    // Each call creates its own material, so changing that of the ground marks leaves the grass
    // marks alone.
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored")));
    return g->AddComponent<Skidmarks>();
}

void AddSkidMarks(engine::Transform* parent) {
    // Both meshes are made first because the manager is given references to them.
    Skidmarks* ground = Marks(parent, "Skidmarks");
    Skidmarks* grass = Marks(parent, "SkidmarksGrass");
    auto* manager = engine::GameObject::Create("SkidManager");
    manager->transform()->SetParent(parent, false);
    auto* m = manager->AddComponent<SkidManager>();
    m->skidMark = ground;
    m->skidMarkGrass = grass;
}

} // namespace

engine::GameObject* BuildTestArena(const TestArenaOptions& options) {
    RegisterPhysicsLayers();
    const float h = kTestArenaHalfSize;
    auto* root = engine::GameObject::Create("TestArena");
    // One metre thick and centred at -0.5, which puts the top at y = 0. With h = 1000 it measures
    // 2000 x 2000 m.
    Slab(root->transform(), "Ground", kLayerGround, engine::Vector3(0, -0.5f, 0), engine::Vector3(2 * h, 1, 2 * h));
    // The centre at 1000.5 puts the inner face of the 1 m thick wall exactly on the ground's edge
    // at 1000. The length of 2002 also covers the ends of the east and west walls, which closes
    // the corners.
    Slab(root->transform(), "WallNorth", kLayerWall, engine::Vector3(0, 2, h + 0.5f), engine::Vector3(2 * h + 2, 4, 1));
    Slab(root->transform(), "WallSouth", kLayerWall, engine::Vector3(0, 2, -h - 0.5f), engine::Vector3(2 * h + 2, 4, 1));
    Slab(root->transform(), "WallEast", kLayerWall, engine::Vector3(h + 0.5f, 2, 0), engine::Vector3(1, 4, 2 * h));
    Slab(root->transform(), "WallWest", kLayerWall, engine::Vector3(-h - 0.5f, 2, 0), engine::Vector3(1, 4, 2 * h));
    if (options.skidMarks) AddSkidMarks(root->transform());
    if (options.ramp) AddTestRamp(root->transform());
    return root;
}

void RegisterTestArenaScene() {
    engine::SceneRegistry::Add("TestArena", [] {
        BuildTestArena();
        BuildSceneGuiManager();
    });
}

} // namespace content
