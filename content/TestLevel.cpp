#include "content/TestLevel.h"

#include <memory>
#include <string>

#include "content/CarEffects.h"
#include "content/DialogTemplates.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "world/CameraFacing.h"
#include "world/CollidableFXObject.h"
#include "world/FollowCone.h"
#include "world/Gravitron.h"
#include "world/LevelTriggers.h"
#include "world/NosGiftSpawner.h"
#include "world/Portals.h"
#include "world/ShatterScreen.h"
#include "world/SupplySpawnPoint.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr const char* kScreenShader = "Shatter/Fresnel";

GameObject* Node(GameObject* parent, const std::string& name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

engine::BoxCollider* Box(GameObject* g, Vector3 size, bool trigger) {
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

engine::MeshRenderer* Visual(GameObject* g, const char* shader = "Unlit/Color") {
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find(shader)));
    return r;
}

GameObject* SpawnPoint(GameObject* parent, const std::string& name, Vector3 at, float yaw) {
    GameObject* p = Node(parent, name);
    p->transform()->SetPosition(at);
    p->transform()->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    return p;
}

void AddPortals(GameObject* root) {
    GameObject* managerObject = Node(root, "PortalManager");
    auto* manager = managerObject->AddComponent<PortalManager>();
    const float yaws[] = {0.0f, 90.0f, 180.0f};
    for (int i = 0; i < 3; ++i)
        manager->spawnPoints.emplace_back(
            SpawnPoint(managerObject, "Spawn" + std::to_string(i), Vector3(100.0f + 10.0f * i, 0.5f, 0.0f), yaws[i])->transform());
    GameObject* portal = Node(root, "Portal", Vector3(0.0f, 1.5f, 60.0f));
    Box(portal, Vector3(6.0f, 3.0f, 1.0f), true);
    portal->AddComponent<Portal>();
    GameObject* glow = Node(portal, "PortalGlow");
    glow->SetActive(false);
    portal->AddComponent<PortalEffect>()->effect = glow;

    PortalMirror* ends[2] = {};
    const float zs[] = {0.0f, 100.0f};
    for (int i = 0; i < 2; ++i) {
        GameObject* end = Node(root, i == 0 ? "MirrorA" : "MirrorB", Vector3(-60.0f, 1.5f, zs[i]));
        end->AddComponent<engine::Camera>()->depth = -5.0f;
        Box(end, Vector3(6.0f, 3.0f, 1.0f), true);
        auto* mirror = end->AddComponent<PortalMirror>();
        mirror->meshRenderer = Visual(Node(end, "Surface"));
        for (int k = 0; k < 2; ++k)
            mirror->spawnPoints.emplace_back(
                SpawnPoint(end, "Spawn" + std::to_string(k), Vector3(-70.0f - 5.0f * k, 0.5f, zs[i] + 10.0f), 0.0f)->transform());
        ends[i] = mirror;
    }
    ends[0]->SetdestinationPortal(ends[1]);
    ends[1]->SetdestinationPortal(ends[0]);
}

void AddTriggers(GameObject* root) {
    GameObject* outer = Node(root, "OuterArea", Vector3(200.0f, 0.1f, 0.0f));
    Box(outer, Vector3(20.0f, 0.2f, 20.0f), false);
    outer->AddComponent<OuterAreaTrigger>();
    GameObject* grass = Node(root, "GrassZone", Vector3(0.0f, 1.0f, -60.0f));
    Box(grass, Vector3(10.0f, 2.0f, 10.0f), true);
    grass->AddComponent<GrassTrigger>();
    GameObject* toggle = Node(root, "ToggleZone", Vector3(30.0f, 1.0f, -60.0f));
    Box(toggle, Vector3(10.0f, 2.0f, 10.0f), true);
    Visual(toggle);
    toggle->AddComponent<ToggleObjectTrigger>();
    Node(root, "Gravitron", Vector3(0.0f, 20.0f, 0.0f))->AddComponent<Gravitron>();
    GameObject* obstacle = Node(root, "CameraObstacle", Vector3(-30.0f, 2.0f, -100.0f));
    obstacle->SetLayer(kLayerCameraObstacle);
    Box(obstacle, Vector3(4.0f, 4.0f, 1.0f), false);
}

void AddCones(GameObject* root) {
    auto flare = std::make_shared<engine::Flare>();
    for (int i = 0; i < 3; ++i) {
        GameObject* cone = Node(root, "Cone" + std::to_string(i + 1), Vector3(-30.0f + 5.0f * i, 0.5f, -30.0f));
        cone->AddComponent<FollowCone>();
        auto* light = Node(cone, "Light", Vector3(0.0f, 1.0f, 0.0f))->AddComponent<engine::Light>();
        light->flare = flare;
    }
    GameObject* locatorObject = Node(root, "ConeLocator");
    auto* locator = locatorObject->AddComponent<ConeLocator>();
    GameObject* center = Node(locatorObject, "ConeCenter", Vector3(-30.0f, 10.0f, -140.0f));
    locator->coneCenter = center->transform();
    locator->coneSpawnRadiusX = Node(center, "RadiusX", Vector3(8.0f, 0.0f, 0.0f))->transform();
    locator->coneSpawnRadiusZ = Node(center, "RadiusZ", Vector3(0.0f, 0.0f, 8.0f))->transform();
    GameObject* spawnArea = Node(root, "CarSpawnArea", Vector3(-30.0f, 0.5f, -140.0f));
    spawnArea->SetLayer(kLayerCarSpawnArea);
    Box(spawnArea, Vector3(4.0f, 1.0f, 4.0f), true);
}

void AddPickups(GameObject* root) {
    GameObject* nos = Node(root, "NosGiftSpawner", Vector3(-30.0f, 1.5f, 60.0f));
    Box(nos, Vector3(3.0f, 3.0f, 3.0f), true);
    auto* spawner = nos->AddComponent<NosGiftSpawner>();
    spawner->nosObject = engine::Resources::LoadTemplate("NosGift");
    spawner->collectEffect = engine::Resources::LoadTemplate("NosCollectEffect");
    GameObject* supply = Node(root, "SupplySpawnPoint", Vector3(60.0f, 0.5f, 60.0f));
    supply->AddComponent<SupplySpawnPoint>()->prefab = "SupplyCrate";
    for (int i = 0; i < 2; ++i) {
        GameObject* crate = Node(root, "FxCrate" + std::to_string(i + 1), Vector3(-90.0f, 1.0f, 10.0f * i));
        Box(crate, Vector3(2.0f, 2.0f, 2.0f), true);
        Visual(crate);
        crate->AddComponent<CollidableFXObject>()->CollisionEffect = engine::Resources::LoadTemplate("CrashEffect");
    }
}

void AddScreens(GameObject* root) {
    BuildShatterScreen("GlassScreen", false)->transform()->SetParent(root->transform(), false);
    GameObject* tnt = BuildShatterScreen("TNTScreen", true);
    tnt->transform()->SetParent(root->transform(), false);
    tnt->transform()->SetLocalPosition(Vector3(90.0f, 2.0f, -30.0f));
    root->transform()->Find("GlassScreen")->SetLocalPosition(Vector3(60.0f, 2.0f, -30.0f));
    GameObject* preload = Node(root, "PreloadEffects", Vector3(300.0f, 2.0f, 300.0f));
    for (const char* name : {"TNT", "Glass"}) {
        GameObject* effect = BuildShatterScreen(name, std::string(name) == "TNT", std::string(name) == "Glass");
        effect->SetActive(false);
        effect->transform()->SetParent(preload->transform(), false);
    }
    preload->AddComponent<PreloadEffects>();
}

GameObject* MainCamera(GameObject* root) {
    GameObject* camera = Node(root, "MainCamera", Vector3(0.0f, 5.0f, -10.0f));
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    Node(camera, "CameraOffset")->AddComponent<KeepInBounds>();
    return camera;
}

} // namespace

void RegisterLevelLayers() {
    RegisterPhysicsLayers();
    engine::LayerMask::SetLayerName(kLayerCameraObstacle, "CameraObstacle");
    engine::LayerMask::SetLayerName(kLayerCarSpawnArea, "carSpawnArea");
    engine::LayerMask::SetLayerName(kLayerCameraObstacleLarge, "CameraObstacleLarge");
}

void RegisterLevelTemplates() {
    engine::ShaderDesc screen;
    screen.properties = {"_MainTex", "_Color", "_Cube", "_FresnelPower"};
    engine::Shader::Register(kScreenShader, screen);
    engine::Resources::RegisterTemplate("NosGift", [] {
        GameObject* gift = GameObject::Create("NosGift");
        GameObject* visual = Node(gift, "Visual");
        Visual(visual);
        visual->AddComponent<LookAtTheTargetVisible>();
        return gift;
    });
    engine::Resources::RegisterTemplate("NosCollectEffect", [] { return GameObject::Create("NosCollectEffect"); });
    engine::Resources::RegisterTemplate("CrashEffect", [] { return GameObject::Create("CrashEffect"); });
    engine::Resources::RegisterTemplate("SupplyCrate", [] {
        GameObject* crate = GameObject::Create("SupplyCrate");
        Box(crate, Vector3(1.0f, 1.0f, 1.0f), false);
        Visual(crate);
        return crate;
    });
}

GameObject* BuildShatterScreen(const char* name, bool tnt, bool trails) {
    GameObject* root = GameObject::Create(name);
    Box(root, Vector3(6.0f, 4.0f, 0.5f), true);
    // Half a second of silence stands for the breaking glass.
    root->AddComponent<engine::AudioSource>()->clip = engine::AudioClip::Create("ShatterGlass", 22050, 1, 44100);
    auto* screen = root->AddComponent<ShatterScreen>();
    screen->tntEfeect = tnt;
    GameObject* intact = Node(root, "Intact");
    Visual(intact, kScreenShader);
    GameObject* broken = Node(root, "Broken");
    for (int i = 0; i < 4; ++i) {
        GameObject* piece = Node(broken, "Piece" + std::to_string(i), Vector3(-1.5f + i, 0.0f, 0.0f));
        screen->pieces.emplace_back(Visual(piece, kScreenShader));
        if (trails) {
            auto* trail = piece->AddComponent<engine::TrailRenderer>();
            trail->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Particles/Additive")));
        }
    }
    broken->SetActive(false);
    screen->shatter = intact;
    screen->breakableShatter = broken;
    return root;
}

GameObject* BuildTestLevelObjects() {
    RegisterLevelLayers();
    RegisterLevelTemplates();
    GameObject* root = GameObject::Create("TestLevel");
    MainCamera(root);
    AddPortals(root);
    AddTriggers(root);
    AddCones(root);
    AddPickups(root);
    AddScreens(root);
    return root;
}

void RegisterTestLevel() {
    RegisterCarEffects();
    RegisterLevelLayers();
    RegisterLevelTemplates();
    RegisterSessionContent();
    engine::SceneRegistry::Add("TestLevel", [] {
        BuildTestArena();
        BuildSessionObjects();
        BuildTestLevelObjects();
        BuildSceneGuiManager();
    });
}

} // namespace content
