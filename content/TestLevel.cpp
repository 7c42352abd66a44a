/*
 * Assembles a drivable test scene in code and registers a builder for it with the scene registry.
 * RegisterTestLevel first registers the layers, shader and templates, because the builders look
 * them up by name. The scene builder then lays the ground and sun, has BuildDrivingScene add the
 * driving scene, and calls BuildTestLevelObjects, which hangs portals, triggers, cones, pickups
 * and screens under one root. That root stays at the origin, so local positions given to its
 * direct children are world positions. The ground's top is y 0, and the heights of pads and zones
 * are worked out from it.
 */
#include "content/TestLevel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/CarEffects.h"
#include "content/DialogTemplates.h"
#include "content/DrivingScene.h"
#include "content/HudLayout.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "content/TestLevelLooks.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "race_view/cameras/FadableOnBlockView.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "race_view/cameras/SoccerCamera.h"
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

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace looks = level_looks;
using looks::Picture;

// RegisterLevelTemplates registers the shader and ScreenLook finds it through this name, so
// registration has to run before a screen is built.
constexpr const char* kScreenShader = "Shatter/Fresnel";

// The offset is set after parenting, so it counts from the parent; with a null parent it is a
// world position.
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

// A spawn point shows as a pad on the ground with a stripe along its heading.
GameObject* SpawnPoint(GameObject* parent, const std::string& name, Vector3 at, float yaw, Color colour) {
    // The position is given in world space, whatever the parent's own place. That lets a mirror's
    // spawn points hang under the mirror yet stand metres away from it.
    GameObject* p = Node(parent, name);
    p->transform()->SetPosition(at);
    p->transform()->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    // Local height that brings the pad down to the ground. For at.y 0.5 it is -0.48, so the pad's
    // centre is at world y 0.02 and its 0.04 thickness rests on 0.
    const float ground = -at.y + 0.02f;
    looks::Shape(p, "Pad", Vector3(0.0f, ground, 0.0f), looks::Box(Vector3(3.0f, 0.04f, 3.0f)), looks::Lit(colour, Picture::Pad));
    // Raised 0.03 so its top shows above the pad's. Centred at 0.7 and 1.4 long, it runs from the
    // pad's middle forward along local z.
    looks::Shape(p, "Heading", Vector3(0.0f, ground + 0.03f, 0.7f), looks::Box(Vector3(0.4f, 0.04f, 1.4f)), looks::Glow(colour));
    return p;
}

// The frame around a portal's 6 x 3 opening, drawn unlit.
void PortalLook(GameObject* portal, Color frame) {
    looks::Frame(portal, 6.0f, 3.0f, 0.5f, looks::Glow(frame));
}

void AddPortals(GameObject* root) {
    GameObject* managerObject = Node(root, "PortalManager");
    auto* manager = managerObject->AddComponent<PortalManager>();
    const float yaws[] = {0.0f, 90.0f, 180.0f};
    for (int i = 0; i < 3; ++i)
        manager->spawnPoints.emplace_back(SpawnPoint(managerObject, "Spawn" + std::to_string(i),
                                                     Vector3(100.0f + 10.0f * i, 0.5f, 0.0f), yaws[i], looks::Colours::kSpawnPad)
                                              ->transform());
    // The trigger, the frame and the picture all use the 6 x 3 opening, so change them together.
    // At y 1.5 the opening runs from the ground to y 3.
    GameObject* portal = Node(root, "Portal", Vector3(0.0f, 1.5f, 60.0f));
    Box(portal, Vector3(6.0f, 3.0f, 1.0f), true);
    portal->AddComponent<Portal>();
    PortalLook(portal, looks::Colours::kPortalFrame);
    looks::Shape(portal, "Surface", Vector3::zero(), looks::Quad(6.0f, 3.0f), looks::SeeThrough(Color::white(), Picture::Swirl));
    // The glow the player's car lights on its way through.
    GameObject* glow = looks::Shape(portal, "PortalGlow", Vector3::zero(), looks::Box(Vector3(7.0f, 4.0f, 0.2f)),
                                    looks::Additive(Color(0.35f, 0.15f, 0.5f, 1.0f)));
    glow->SetActive(false);
    portal->AddComponent<PortalEffect>()->effect = glow;

    // Both mirrors must exist before they can be linked, so the loop collects them and the links
    // follow it.
    PortalMirror* ends[2] = {};
    const float zs[] = {0.0f, 100.0f};
    for (int i = 0; i < 2; ++i) {
        GameObject* end = Node(root, i == 0 ? "MirrorA" : "MirrorB", Vector3(-60.0f, 1.5f, zs[i]));
        auto* camera = end->AddComponent<engine::Camera>();
        camera->depth = -5.0f;
        camera->cullingMask = kWorldCullingMask;
        Box(end, Vector3(6.0f, 3.0f, 1.0f), true);
        auto* mirror = end->AddComponent<PortalMirror>();
        // The surface shows the other end's camera picture once the mirror is set up.
        mirror->meshRenderer = looks::Show(Node(end, "Surface"), looks::Quad(6.0f, 3.0f),
                                           std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color")));
        PortalLook(end, looks::Colours::kMirrorFrame);
        // MirrorA's points land at world x -70 and -75, z 10; MirrorB's at the same x, z 110. Both
        // are well outside the 1 m deep triggers.
        for (int k = 0; k < 2; ++k)
            mirror->spawnPoints.emplace_back(SpawnPoint(end, "Spawn" + std::to_string(k),
                                                        Vector3(-70.0f - 5.0f * k, 0.5f, zs[i] + 10.0f), 0.0f,
                                                        looks::Colours::kMirrorFrame)
                                                 ->transform());
        ends[i] = mirror;
    }
    ends[0]->SetdestinationPortal(ends[1]);
    ends[1]->SetdestinationPortal(ends[0]);
}

void AddTriggers(GameObject* root) {
    GameObject* outer = Node(root, "OuterArea", Vector3(200.0f, 0.1f, 0.0f));
    // Solid, unlike the grass and toggle zones below: a slab from y 0 to 0.2 that things touch
    // rather than pass through.
    Box(outer, Vector3(20.0f, 0.2f, 20.0f), false);
    looks::Show(outer, looks::Box(Vector3(20.0f, 0.2f, 20.0f), Vector3::zero(), 5.0f), looks::Lit(Color::white(), Picture::Hazard));
    outer->AddComponent<OuterAreaTrigger>();
    GameObject* grass = Node(root, "GrassZone", Vector3(0.0f, 1.0f, -60.0f));
    Box(grass, Vector3(10.0f, 2.0f, 10.0f), true);
    looks::Shape(grass, "Turf", Vector3(0.0f, -0.98f, 0.0f), looks::Box(Vector3(10.0f, 0.04f, 10.0f), Vector3::zero(), 2.5f),
                 looks::Lit(Color::white(), Picture::Turf));
    grass->AddComponent<GrassTrigger>();
    // The volume itself shows while something is inside; its outline always.
    GameObject* toggle = Node(root, "ToggleZone", Vector3(30.0f, 1.0f, -60.0f));
    Box(toggle, Vector3(10.0f, 2.0f, 10.0f), true);
    looks::Show(toggle, looks::Box(Vector3(10.0f, 2.0f, 10.0f)), looks::SeeThrough(Color(1.0f, 0.85f, 0.2f, 0.35f)));
    looks::Outline(toggle, 10.0f, 10.0f, -0.97f, looks::Glow(Color(1.0f, 0.85f, 0.2f, 1.0f)));
    toggle->AddComponent<ToggleObjectTrigger>();
    GameObject* gravitron = Node(root, "Gravitron", Vector3(0.0f, 20.0f, 0.0f));
    gravitron->AddComponent<Gravitron>();
    looks::Shape(gravitron, "Core", Vector3::zero(), looks::Box(Vector3(1.5f, 1.5f, 1.5f)), looks::Glow(Color(0.6f, 0.2f, 0.9f, 1.0f)));
    GameObject* obstacle = Node(root, "CameraObstacle", Vector3(-30.0f, 2.0f, -100.0f));
    obstacle->SetLayer(kLayerCameraObstacle);
    Box(obstacle, Vector3(4.0f, 4.0f, 1.0f), false);
    looks::Show(obstacle, looks::Box(Vector3(4.0f, 4.0f, 1.0f)), looks::Lit(Color(0.62f, 0.60f, 0.56f, 1.0f)));
    obstacle->AddComponent<FadableOnBlockView>();
}

void AddCones(GameObject* root) {
    // The three cones share the flare, meshes and materials, so a change to the shared orange
    // shows on all of them.
    auto flare = std::make_shared<engine::Flare>();
    auto body = looks::Cone(0.35f, 0.9f);
    auto base = looks::Box(Vector3(0.8f, 0.06f, 0.8f));
    auto orange = looks::Lit(looks::Colours::kCone, Picture::ConeBands);
    auto black = looks::Lit(Color(0.08f, 0.08f, 0.08f, 1.0f));
    for (int i = 0; i < 3; ++i) {
        GameObject* cone = Node(root, "Cone" + std::to_string(i + 1), Vector3(-30.0f + 5.0f * i, 0.5f, -30.0f));
        // The cone mesh has its origin at the foot, so the body starts at world y 0.03 and its tip
        // reaches 0.93. The base spans 0 to 0.06 and hides the foot.
        looks::Shape(cone, "Body", Vector3(0.0f, -0.47f, 0.0f), body, orange);
        looks::Shape(cone, "Base", Vector3(0.0f, -0.47f, 0.0f), base, black);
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
    // Set before Shape is called, because Shape copies the parent's layer when it makes the pad.
    // The 4 m box sits in the middle of the cone field.
    spawnArea->SetLayer(kLayerCarSpawnArea);
    Box(spawnArea, Vector3(4.0f, 1.0f, 4.0f), true);
    looks::Shape(spawnArea, "Pad", Vector3(0.0f, -0.48f, 0.0f), looks::Box(Vector3(4.0f, 0.04f, 4.0f)),
                 looks::Lit(Color(0.2f, 0.4f, 0.9f, 1.0f), Picture::Pad));
    // Where the locator may place cones.
    GameObject* area = Node(root, "ConeArea", Vector3(-30.0f, 0.0f, -140.0f));
    // The side of 16 is twice the 8 m marker offset above, and the centre matches the locator's;
    // change them together or the drawn border no longer fits the markers.
    looks::Outline(area, 16.0f, 16.0f, 0.02f, looks::Glow(Color(0.95f, 0.95f, 0.95f, 1.0f)));
}

void AddPickups(GameObject* root) {
    GameObject* nos = Node(root, "NosGiftSpawner", Vector3(-30.0f, 1.5f, 60.0f));
    Box(nos, Vector3(3.0f, 3.0f, 3.0f), true);
    looks::Shape(nos, "Pad", Vector3(0.0f, -1.48f, 0.0f), looks::Box(Vector3(3.0f, 0.04f, 3.0f)),
                 looks::Lit(looks::Colours::kNos, Picture::Pad));
    auto* spawner = nos->AddComponent<NosGiftSpawner>();
    // The templates must already be registered here; BuildTestLevelObjects sees to that by calling
    // RegisterLevelTemplates first.
    spawner->nosObject = engine::Resources::LoadTemplate("NosGift");
    spawner->collectEffect = engine::Resources::LoadTemplate("NosCollectEffect");
    GameObject* supply = Node(root, "SupplySpawnPoint", Vector3(60.0f, 0.5f, 60.0f));
    // Kept as a name rather than an object, so it has to match the spelling registered in
    // RegisterLevelTemplates.
    supply->AddComponent<SupplySpawnPoint>()->prefab = "SupplyCrate";
    looks::Shape(supply, "DropZone", Vector3(0.0f, -0.48f, 0.0f), looks::Box(Vector3(4.0f, 0.04f, 4.0f), Vector3::zero(), 1.0f),
                 looks::Lit(looks::Colours::kSupply, Picture::Hazard));
    auto crateMesh = looks::Box(Vector3(2.0f, 2.0f, 2.0f));
    for (int i = 0; i < 2; ++i) {
        GameObject* crate = Node(root, "FxCrate" + std::to_string(i + 1), Vector3(-90.0f, 1.0f, 10.0f * i));
        Box(crate, Vector3(2.0f, 2.0f, 2.0f), true);
        looks::Show(crate, crateMesh, looks::Lit(Color(1.0f, 0.55f, 0.45f, 1.0f), Picture::Planks));
        crate->AddComponent<CollidableFXObject>()->CollisionEffect = engine::Resources::LoadTemplate("CrashEffect");
    }
}

void AddScreens(GameObject* root) {
    // Parented here and positioned below through a lookup by name, so the string given to Find has
    // to stay the same as this one.
    BuildShatterScreen("GlassScreen", false)->transform()->SetParent(root->transform(), false);
    GameObject* tnt = BuildShatterScreen("TNTScreen", true);
    tnt->transform()->SetParent(root->transform(), false);
    tnt->transform()->SetLocalPosition(Vector3(90.0f, 2.0f, -30.0f));
    root->transform()->Find("GlassScreen")->SetLocalPosition(Vector3(60.0f, 2.0f, -30.0f));
    GameObject* preload = Node(root, "PreloadEffects", Vector3(300.0f, 2.0f, 300.0f));
    for (const char* name : {"TNT", "Glass"}) {
        GameObject* effect = BuildShatterScreen(name, std::string(name) == "TNT", std::string(name) == "Glass");
        // Switched off before it joins the level, so neither copy shows at its far-off place.
        effect->SetActive(false);
        effect->transform()->SetParent(preload->transform(), false);
    }
    preload->AddComponent<PreloadEffects>();
}

// Used for the level's own camera and for the chase camera, so the MainCamera tag and the
// CameraOffset child are set up alike in both cases.
void AddCameraOffset(GameObject* camera) {
    camera->SetTag("MainCamera");
    Node(camera, "CameraOffset")->AddComponent<KeepInBounds>();
}

// In the driving scene the chase rig's camera is the level's main camera, under the sky;
// the rig's own camera, covered by it, draws nothing. The rig is looked up when the scene
// runs: while it is built it is not loaded.
class LevelChaseCamera : public engine::Behaviour {
protected:
    // Takes the rig from its singleton if that is set, and otherwise searches the scene. Without a
    // rig or its cam it only warns, and no camera is tagged as main here.
    void OnCreate() override {
        SoccerCamera* rig = SoccerCamera::Instance ? SoccerCamera::Instance.get() : engine::FindObjectOfType<SoccerCamera>();
        GameObject* chase = rig ? rig->cam.get() : nullptr;
        if (!chase) {
            Debug::LogWarning("TestLevel : no chase camera");
            return;
        }
        // An empty mask leaves the rig's camera component in place while it draws no layers.
        if (auto* own = rig->GetComponent<engine::Camera>()) own->cullingMask = 0;
        if (auto* camera = chase->GetComponent<engine::Camera>()) camera->backgroundColor = looks::Colours::kSky;
        AddCameraOffset(chase);
    }
};

// The level's own camera, or the chase camera once the driving scene runs.
void LevelCamera(GameObject* root, bool own) {
    if (!own) {
        root->AddComponent<LevelChaseCamera>();
        return;
    }
    GameObject* camera = Node(root, "MainCamera", Vector3(0.0f, 5.0f, -10.0f));
    camera->AddComponent<engine::Camera>();
    AddCameraOffset(camera);
}

// The screen's glass: its picture and colour, fading out as the fresnel power climbs from its
// resting 0.05 to 5 while the pieces go.
engine::Color ScreenPass(const engine::ShaderInput& in) {
    engine::Color c = engine::Shader::Unlit(in);
    const float power = in.material ? in.material->GetFloat("_FresnelPower") : 0.0f;
    // 4.95 is the span from 0.05 to 5: power 0.05 gives 1, 2.525 gives 0.5 and 5 gives 0. The
    // clamp holds powers outside that span to these ends, including the 0 used when there is no
    // material.
    c.a *= std::clamp((5.0f - power) / 4.95f, 0.0f, 1.0f);
    return c;
}

// The intact screen and its broken pieces share one look: glass, or red and white for TNT.
std::shared_ptr<engine::Material> ScreenLook(bool tnt) {
    // A new material on each call, so a fresnel power set on one piece's material leaves the
    // others as they are.
    auto m = std::make_shared<engine::Material>(engine::Shader::Find(kScreenShader));
    m->SetMainTexture(looks::MakePicture(tnt ? Picture::Danger : Picture::Glass));
    // The glass picture carries its own alpha, from 0.45 to 0.85, so its tint stays white. The
    // danger picture is opaque, and its slight transparency comes from this 0.92.
    m->SetColor(tnt ? Color(1.0f, 1.0f, 1.0f, 0.92f) : Color::white());
    return m;
}

// The level's surroundings: a wide concrete lot with a road through the portal, sky and sun.
void AddSurroundings() {
    GameObject* root = GameObject::Create("LevelLooks");
    // Centred at -0.05 with a thickness of 0.1, so its top is exactly y 0, the height that pads
    // and zones elsewhere are measured from.
    looks::Shape(root, "Lot", Vector3(0.0f, -0.05f, 0.0f), looks::Box(Vector3(700.0f, 0.1f, 700.0f)),
                 looks::Lit(looks::Colours::kGround));
    // The surfaces are stacked so that no two tops coincide and flicker: lot at 0, road at 0.02,
    // dashes at 0.04.
    looks::Shape(root, "Road", Vector3(0.0f, 0.01f, 0.0f), looks::Box(Vector3(9.0f, 0.02f, 300.0f)), looks::Lit(looks::Colours::kRoad));
    auto dash = looks::Box(Vector3(0.25f, 0.02f, 3.0f));
    auto paint = looks::Lit(Color(0.92f, 0.92f, 0.88f, 1.0f));
    for (int i = -25; i < 25; ++i)
        looks::Shape(root, "Dash", Vector3(0.0f, 0.03f, 6.0f * static_cast<float>(i)), dash, paint);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 1.0f;
    light->color = Color(1.0f, 0.97f, 0.9f, 1.0f);
    engine::RenderSettings::ambientLight = Color(0.45f, 0.48f, 0.55f, 1.0f);
}

} // namespace

void RegisterLevelLayers() {
    RegisterPhysicsLayers();
    engine::LayerMask::SetLayerName(kLayerCameraObstacle, "CameraObstacle");
    engine::LayerMask::SetLayerName(kLayerCarSpawnArea, "carSpawnArea");
    engine::LayerMask::SetLayerName(kLayerCameraObstacleLarge, "CameraObstacleLarge");
}

// Runs at registration and again from BuildTestLevelObjects. Templates are stored as functions, so
// their objects, meshes and pictures are made when a function runs, not here.
void RegisterLevelTemplates() {
    engine::ShaderDesc screen;
    screen.properties = {"_MainTex", "_Color", "_Cube", "_FresnelPower"};
    screen.passes = {&ScreenPass};
    // Blended without writing depth, so what stands behind the glass stays visible; with culling
    // off both sides of a face are drawn.
    screen.blend = engine::BlendMode::AlphaBlend;
    screen.cull = engine::CullMode::Off;
    screen.depthWrite = false;
    screen.renderQueue = 3000;
    engine::Shader::Register(kScreenShader, screen);
    engine::Resources::RegisterTemplate("NosGift", [] {
        GameObject* gift = GameObject::Create("NosGift");
        // The badge turns to face the camera.
        GameObject* visual = looks::Shape(gift, "Visual", Vector3::zero(), looks::Quad(1.6f, 1.6f),
                                          looks::SeeThrough(Color::white(), Picture::NosBadge));
        visual->AddComponent<LookAtTheTargetVisible>();
        return gift;
    });
    engine::Resources::RegisterTemplate("NosCollectEffect", [] { return GameObject::Create("NosCollectEffect"); });
    engine::Resources::RegisterTemplate("CrashEffect", [] {
        // Splinters flying off the crate for the effect's short life.
        GameObject* effect = GameObject::Create("CrashEffect");
        auto splinter = looks::Box(Vector3(0.35f, 0.35f, 0.35f));
        auto spark = looks::Additive(Color(1.0f, 0.6f, 0.2f, 1.0f));
        const Vector3 at[] = {{-1.2f, 0.6f, 0.3f}, {1.0f, 1.2f, -0.4f}, {0.2f, 1.8f, 0.9f}, {-0.5f, 0.3f, -1.1f}, {1.3f, 0.2f, 1.0f}};
        for (const Vector3& p : at) looks::Shape(effect, "Splinter", p, splinter, spark);
        return effect;
    });
    engine::Resources::RegisterTemplate("SupplyCrate", [] {
        GameObject* crate = GameObject::Create("SupplyCrate");
        Box(crate, Vector3(1.0f, 1.0f, 1.0f), false);
        looks::Show(crate, looks::Box(Vector3(1.0f, 1.0f, 1.0f)), looks::Lit(Color::white(), Picture::Planks));
        return crate;
    });
}

// The root's origin is the middle of the screen. Intact starts active and Broken inactive; both
// are handed to ShatterScreen along with the renderers of the pieces.
GameObject* BuildShatterScreen(const char* name, bool tnt, bool trails) {
    GameObject* root = GameObject::Create(name);
    // The trigger is 0.5 deep and the pane 0.12, so a car meets the trigger about 0.19 m before
    // the visible glass.
    Box(root, Vector3(6.0f, 4.0f, 0.5f), true);
    // Half a second of silence stands for the breaking glass.
    root->AddComponent<engine::AudioSource>()->clip = engine::AudioClip::Create("ShatterGlass", 22050, 1, 44100);
    auto* screen = root->AddComponent<ShatterScreen>();
    screen->tntEfeect = tnt;
    GameObject* intact = Node(root, "Intact");
    looks::Show(intact, looks::Box(Vector3(6.0f, 4.0f, 0.12f)), ScreenLook(tnt));
    GameObject* broken = Node(root, "Broken");
    // Four shards, each leaning its own way, with gaps between them.
    auto shard = looks::Box(Vector3(1.3f, 3.6f, 0.12f));
    const float tilt[] = {-9.0f, 6.0f, -4.0f, 11.0f};
    for (int i = 0; i < 4; ++i) {
        // Centres at -2.25, -0.75, 0.75 and 2.25: shards 1.3 wide at a spacing of 1.5 leave gaps
        // of 0.2. The -0.2 lowers the 3.6 high shards so that, before tilting, their feet match
        // the pane's lower edge at -2.
        GameObject* piece = Node(broken, "Piece" + std::to_string(i), Vector3(-2.25f + 1.5f * static_cast<float>(i), -0.2f, 0.0f));
        // One table feeds all three angles: piece 3 gets 5.5 about x, -9 about y, where the index
        // wraps to entry 0, and 11 about z.
        piece->transform()->SetLocalRotation(Quaternion::Euler(tilt[i] * 0.5f, tilt[(i + 1) % 4], tilt[i]));
        screen->pieces.emplace_back(looks::Show(piece, shard, ScreenLook(tnt)));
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

// The registrations come first because the builders below use the screen shader and the templates.
// They also let this function be called without RegisterTestLevel.
GameObject* BuildTestLevelObjects(bool ownCamera) {
    RegisterLevelLayers();
    RegisterLevelTemplates();
    GameObject* root = GameObject::Create("TestLevel");
    LevelCamera(root, ownCamera);
    AddPortals(root);
    AddTriggers(root);
    AddCones(root);
    AddPickups(root);
    AddScreens(root);
    return root;
}

// What the scene looks up by name is registered now, while the scene itself is built only when the
// registry calls the function below.
void RegisterTestLevel() {
    RegisterCarEffects();
    RegisterLevelLayers();
    RegisterLevelTemplates();
    RegisterSessionContent();
    engine::SceneRegistry::Add("TestLevel", [] {
        BuildTestArena();
        BuildSceneGuiManager();
        // centreSpawn comes to (14, 2, 20), 9.5 m outside the road's edge at x 4.5. The arena
        // bounds stop at 340, 10 m short of the lot's edge at 350.
        DrivingSceneLayout layout;
        layout.carSpawn = TestLevelStartPosition();
        // The ball waits beside the road, out of the car's way.
        layout.centreSpawn = TestLevelStartPosition() + Vector3(14.0f, 1.5f, 0.0f);
        layout.arenaMin = Vector3(-340.0f, 0.0f, -340.0f);
        layout.arenaMax = Vector3(340.0f, 60.0f, 340.0f);
        // The sun first: it takes the first of the few lights a mesh is lit by.
        AddSurroundings();
        // Supplies the chase rig whose camera the level adopts, hence the false passed below.
        BuildDrivingScene(layout);
        BuildTestLevelObjects(false);
    });
}

// Moving this also moves the ball and changes the distance to the portal, which AddPortals places
// at z 60.
Vector3 TestLevelStartPosition() { return Vector3(0.0f, 0.5f, 20.0f); }

} // namespace content
