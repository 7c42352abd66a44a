/*
 * Builds the garage in two stages. RegisterGarageScene enters builder functions for the car
 * models, the line-up and the door objects under template names; BuildGarageScene then creates the
 * live scene and loads the "GarageLineUp" template, so registration has to come first. One table,
 * kCars, feeds both the model templates and the line-up entries, which keeps their asset names in
 * step. The rig is built separately, and a file-level reference to it is kept for GarageRig. Many
 * object names double as lookup keys for animation curves and path searches, so renaming an object
 * means changing those strings too.
 */
#include "content/GarageScene.h"

#include <memory>
#include <string>

#include "content/DecalPictures.h"
#include "content/DriverStand.h"
#include "content/PaintEditorContent.h"
#include "content/PaintableCar.h"
#include "content/PhysicsLayers.h"
#include "content/PlateContent.h"
#include "content/SceneryGarage.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/AnimationCurve.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/Behaviour.h"
#include "garage/CameraRotate.h"
#include "garage/DrawFocuseArea.h"
#include "content/GarageInterface.h"
#include "content/WheelMenuContent.h"
#include "garage/CarInformations.h"
#include "garage/GarageTopLightFade.h"
#include "garage/InstantiateCars.h"
#include "garage/LoadSceneOnAnimTime.h"
#include "garage/SceneTransation.h"
#include "garage/ShutterClass.h"
#include "garage/SilderShutter.h"
#include "menus/AdjustAudioOnStart.h"
#include "paint/TextureProjector.h"
#include "replay/ObjectActions.h"
#include "ui/UIGridSelected.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr int kUiLayer = 5;

// Keeps the camera aimed at the car while the rig raises and lowers it.
class LookAtPivot : public engine::Behaviour {
protected:
    // Climbs two levels, from MainCamera over CameraArm to CameraRig, and aims at the rig's
    // position. The height clip has curves for the camera's position but none for its rotation, so
    // the aim must be renewed as the camera moves. With fewer than two parents above it, the
    // camera keeps the rotation it has.
    void OnLateFrame() override {
        if (engine::Transform* rig = transform()->parent() ? transform()->parent()->parent() : nullptr)
            transform()->LookAt(rig->position());
    }
};

// One row of the car table. The rows are filled by position, so a field inserted in the middle
// would shift the values after it; new fields belong at the end with a default, like iconIndex and
// kind. asset is the base name from which RegisterModels forms the template names.
struct GarageCar {
    const char* id;
    const char* name;
    const char* asset;
    Color paint;
    int handling, topSpeed, acceleration;
    bool unlockAtStart, defaultHidden;
    int iconIndex = 0;
    enum Kind { Plain, Corvanne, Airplane, Soccer, Reward } kind = Plain;
};

// The three landed cars, the store's cars (their ids are store products), the other garages'
// own cars and a reward car.
const GarageCar kCars[] = {
    {"car_challenger", "Challenger", CreateCarAction::defaultCar, {0.8f, 0.1f, 0.1f, 1}, 60, 70, 65, true, false, 0},
    {"car_gt", "Brimhalt GT", "Brimhalt_GT", {0.1f, 0.3f, 0.8f, 1}, 75, 85, 80, false, false, 1},
    {"car_rally", "Tavrosk Rally", "Tavrosk_Rally", {0.9f, 0.7f, 0.1f, 1}, 85, 65, 75, false, true, 2},
    {"jqs_jetfire", "Jetfire", "Jetfire", {0.2f, 0.75f, 0.3f, 1}, 80, 90, 85, false, false, 3},
    {"jqs_speedback", "Speedback", "Speedback", {0.6f, 0.2f, 0.7f, 1}, 70, 80, 90, false, false, 4},
    {"jqs_reaper", "Reaper", "Reaper", {0.15f, 0.15f, 0.15f, 1}, 90, 85, 70, false, false, 5},
    {"GoldSterling", "Gold Sterling", "GoldSterling", {0.85f, 0.7f, 0.25f, 1}, 65, 75, 70, false, false, 6, GarageCar::Corvanne},
    {"Furai", "Furai", "Furai", {0.9f, 0.9f, 0.95f, 1}, 70, 95, 80, false, false, 7, GarageCar::Airplane},
    {"Nissan_Soccer", "Soccer Nissan", "Nissan_Soccer", {0.2f, 0.6f, 0.9f, 1}, 75, 70, 85, false, false, 8, GarageCar::Soccer},
    {"reward_bruteforce", "BruteForce", "BruteForce", {0.5f, 0.3f, 0.1f, 1}, 95, 60, 80, false, false, 9, GarageCar::Reward},
};

// The new object takes its place relative to the parent, and at is a local position. With a null
// parent it becomes a root object, and at is then its place in the scene.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 at = Vector3::zero()) {
    auto* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    return go;
}

// Makes a new material on each call, so recolouring one object later does not tint the others.
std::shared_ptr<engine::Material> Paint(Color c) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    material->SetColor(c);
    return material;
}

// The size is put in the object's scale, so anything parented to a box would be stretched with it.
// Each box gets its own copy of the cube mesh, which lets the mesh carry its own name.
GameObject* Box(GameObject* parent, const std::string& name, Vector3 at, Vector3 size, Color c, const char* meshName) {
    auto* go = Child(parent, name, at);
    go->transform()->SetLocalScale(size);
    auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    mesh->SetName(meshName);
    go->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Paint(c));
    return go;
}

// What the paint editor needs of a garage model: the point its viewing poses gather round, the
// hit volume that tells whether a decal still covers the car, and the box the editor's camera
// target stays in.
void AddEditorVolumes(GameObject* root) {
    Child(root, "center", {0, 0.6f, 0});
    auto* ghost = Child(root, "GhostVolume", {0, 0.65f, 0});
    // The layer sets this volume apart from the car's other colliders. With a height of 1.3
    // centred at 0.65, it reaches from the floor at 0 up to 1.3.
    ghost->SetLayer(kLayerGhost);
    ghost->AddComponent<engine::BoxCollider>()->SetSize({1.9f, 1.3f, 4.3f});
    // This box is expressed by the object's scale, and no collider is added here. Its height of
    // 1.4 centred at 0.7 runs from 0 to 1.4, a little larger than GhostVolume in each direction.
    Child(root, "carCollider", {0, 0.7f, 0})->transform()->SetLocalScale({2.2f, 1.4f, 4.6f});
}

// A garage model: the car model generator's body, wheels and lights for the car's shape;
// fewer segments at the lower qualities (the name's suffix).
GameObject* BuildModel(const std::string& name) {
    auto* root = Child(nullptr, name);
    root->AddComponent<TextureProjector>();
    Child(root, "Startupobjects");
    AddPaintableBody(root);
    // The shell can be found only after AddPaintableBody has built it, so this step must follow
    // that call. A model without that path simply gets no Tap object.
    if (engine::Transform* shell = root->transform()->Find("PaintableBody/BodyShell"))
        Child(shell->gameObject(), "Tap")->AddComponent<engine::UIButtonMessage>()->functionName = "OnCarTapped";
    AddEditorVolumes(root);
    AddPlateAnchors(root);
    return root;
}

// Registers three templates for each row: for the asset "Brimhalt_GT" they are
// "InGarage/Brimhalt_GT", "InGarage/Brimhalt_GT_MED" and "InGarage/Brimhalt_GT_LOW". The lambda
// captures the name by value, because it can be called long after the loop's string is gone.
void RegisterModels() {
    for (const GarageCar& car : kCars) {
        const std::string base = car.asset;
        for (const char* suffix : {"", "_MED", "_LOW"}) {
            const std::string name = base + suffix;
            engine::Resources::RegisterTemplate("InGarage/" + name, [name] { return BuildModel(name); });
        }
    }
}

GameObject* BuildLineUp() {
    auto* root = Child(nullptr, "GarageLineUp");
    float x = 0.0f;
    for (const GarageCar& car : kCars) {
        auto* entry = Child(root, car.id, {x, 0, 0});
        // The cars stand 6 units apart: 0, 6, 12 and so on. The carousel sorts by x, so the order
        // of rows in kCars is also the order in which the player steps through them.
        x += 6.0f;
        Child(entry, "Label")->AddComponent<engine::UILabel>()->SetText(car.name);
        auto* info = entry->AddComponent<CarInformations>();
        info->carID = car.id;
        info->carName = car.name;
        // Both fields take the bare asset name; the "_MED" and "_LOW" endings appear only in the
        // names RegisterModels registers.
        info->carModelHIAsset = car.asset;
        info->carModelLOWAsset = car.asset;
        info->handling = car.handling;
        info->topSpeed = car.topSpeed;
        info->acceleration = car.acceleration;
        info->unlockAtStart = car.unlockAtStart;
        info->defaultHidden = car.defaultHidden;
        // One mesh name and one texture name serve the whole table, since each model gets its body
        // from AddPaintableBody.
        info->bodyMeshName = "car_body";
        info->allBodyTexturesNames = {"paintable_body_texture"};
        info->IconIndex = car.iconIndex;
        // The single kind becomes four flags, of which at most one is true; a Plain car has none
        // set.
        info->corvanneCar = car.kind == GarageCar::Corvanne;
        info->airplaneGarageCar = car.kind == GarageCar::Airplane;
        info->soccerGarageCar = car.kind == GarageCar::Soccer;
        info->rewardCar = car.kind == GarageCar::Reward;
    }
    return root;
}

// Makes a clip that slides the child named "Door" between two heights in a straight line and then
// holds the last pose. The animated object must have a child of exactly that name. A null event
// gives a clip without events.
std::shared_ptr<engine::AnimationClip> DoorClip(const std::string& name, float seconds, float from, float to,
                                                const char* event) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName(name);
    clip->wrapMode = engine::WrapMode::ClampForever;
    clip->SetCurve("Door", "localPosition.y", engine::AnimationCurve::Linear(0.0f, from, seconds, to));
    // The event sits at the clip's last moment, so a closing door has come fully down before its
    // message is sent.
    if (event) clip->AddEvent({seconds, event, {}});
    return clip;
}

// Depth 40 draws this camera after those with a lower depth. It clears only the depth buffer, so
// the picture below stays visible around the door while the door itself is never hidden by the
// scene.
engine::Camera* OverlayCamera(GameObject* go) {
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->depth = 40.0f;
    cam->clearFlags = engine::CameraClearFlags::Depth;
    return cam;
}

// The shutter of a scene change: closes, loads its level, opens in the next scene.
GameObject* BuildLoadingShutter() {
    auto* root = Child(nullptr, "GarageLoadingShutter");
    root->AddComponent<LoadSceneOnAnimTime>();
    OverlayCamera(Child(root, "ShutterCamera"));
    auto* shutter = Child(root, "Shutter");
    Child(shutter, "Door");
    auto* animation = shutter->AddComponent<engine::Animation>();
    // The door moves from 1 down to 0 in half a second, and StartLoading fires as it arrives.
    animation->clip = DoorClip("GarageDoorClose", 0.5f, 1.0f, 0.0f, "StartLoading");
    animation->wrapMode = engine::WrapMode::ClampForever;
    shutter->AddComponent<ShutterClass>();
    Child(root, "ShutterHint")->AddComponent<engine::UILabel>()->SetText("SHUTTER_HINT");
    return root;
}

GameObject* BuildTransition() {
    auto* root = Child(nullptr, "GarageTransition");
    root->AddComponent<LoadSceneOnAnimTime>();
    OverlayCamera(Child(root, "TransitionCamera"));
    auto* shutter = Child(root, "Shutter");
    Child(shutter, "Door");
    auto* animation = shutter->AddComponent<engine::Animation>();
    // This object holds both a closing and an opening clip, so neither may start by itself; they
    // are started by the names "Start" and "Finish".
    animation->playAutomatically = false;
    animation->wrapMode = engine::WrapMode::ClampForever;
    animation->AddClip(DoorClip("Start", 0.5f, 1.0f, 0.0f, "StartLoading"), "Start");
    auto finish = DoorClip("Finish", 0.5f, 0.0f, 1.0f, nullptr);
    // DoorClip can place an event only at the end of a clip. This one belongs at time 0, so the
    // message goes out as the door begins to open, not after it.
    finish->AddEvent({0.0f, "OnButtonsAnimationPlay", {}});
    animation->AddClip(finish, "Finish");
    shutter->AddComponent<SceneTransation>();
    Child(root, "SceneTransation")->AddComponent<engine::UILabel>()->SetText("TRANSITION_HINT");
    return root;
}

// The garage's first screen: a closed door opened by dragging its handle.
GameObject* BuildSliderShutter() {
    auto* root = Child(nullptr, "GarageSliderShutter");
    auto* camGo = Child(root, "SliderCamera");
    // An orthographic size of 1 shows heights from -1 to 1. The handle at -0.8 is therefore near
    // the bottom edge, and a door raised by 2 has moved by the full height of the view.
    OverlayCamera(camGo)->orthographicSize = 1.0f;
    auto* shutter = Child(camGo, "Shutter");
    Child(shutter, "Door");
    auto* animation = shutter->AddComponent<engine::Animation>();
    animation->clip = DoorClip("GarageDoorOpen", 3.0f, 0.0f, 2.0f, nullptr);
    animation->wrapMode = engine::WrapMode::ClampForever;
    shutter->AddComponent<ShutterClass>();
    auto* handle = Child(camGo, "Handle", {0, -0.8f, 1});
    handle->AddComponent<engine::BoxCollider>();
    handle->AddComponent<SilderShutter>()->particles = Child(camGo, "Sparks");
    return root;
}

void BuildLights() {
    const std::pair<const char*, Vector3> lights[] = {
        {"Alpha_Glow_1", {-1.5f, 4.0f, 0}}, {"Alpha_Glow_2", {1.5f, 4.0f, 0}}, {"Centre_round_Part", {0, 4.1f, 0}}};
    auto* ceiling = Child(nullptr, "GarageCeiling");
    // The lamps are flat boxes with an unlit material; no light source is added. The object and
    // its mesh share one name.
    for (auto [name, at] : lights) Box(ceiling, name, at, {1.2f, 0.05f, 1.2f}, {1.0f, 0.95f, 0.8f, 1}, name);
    ceiling->AddComponent<GarageTopLightFade>();
}

} // namespace

void RegisterGarageScene() {
    RegisterModels();
    RegisterDecalPictures();
    RegisterPaintEditorContent();
    engine::Resources::RegisterTemplate("GarageLineUp", &BuildLineUp);
    engine::Resources::RegisterTemplate("prefs/GarageLoadingShutter", &BuildLoadingShutter);
    engine::Resources::RegisterTemplate("prefs/GarageTransition", &BuildTransition);
    engine::Resources::RegisterTemplate("prefs/GarageSliderShutter", &BuildSliderShutter);
}

// The rig: the pivot turns, its first child carries the height clip, the camera sits below.
static engine::Ref<CameraRotate> builtRig;

// The car stands at the origin facing +Z and the camera hangs behind the pivot (-Z), so the
// pivot starts turned round and a little aside: the player meets the car's front three-quarter.
constexpr float kRigStartYaw = 145.0f;

static void BuildGarageRig() {
    auto* rig = Child(nullptr, "CameraRig", {0, 0.6f, 0});
    // Turning the pivot swings the whole arm, and the camera with it, around the car.
    rig->transform()->SetLocalRotation(engine::Quaternion::AngleAxis(kRigStartYaw, Vector3::up()));
    auto* arm = Child(rig, "CameraArm");
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName("UpDownCamera");
    clip->wrapMode = engine::WrapMode::ClampForever;
    // Time 0 is the highest pose, 1 the lowest; the rig starts at 0.8.
    clip->SetCurve("MainCamera", "localPosition.y", engine::AnimationCurve::Linear(0.0f, 3.2f, 1.0f, 0.6f));
    clip->SetCurve("MainCamera", "localPosition.z", engine::AnimationCurve::Linear(0.0f, -5.5f, 1.0f, -7.3f));
    auto* animation = arm->AddComponent<engine::Animation>();
    // The clip's time stands for the camera's height, so playing it freely would sweep the camera
    // from the highest pose to the lowest.
    animation->playAutomatically = false;
    animation->AddClip(clip, "UpDownCamera");
    // Set by hand close to the clip's pose at 0.8, where y is 3.2 - 0.8 * 2.6 = 1.12 and z is -5.5
    // - 0.8 * 1.8 = -6.94. If the curves change, change this too, or the camera may jump when the
    // clip takes over.
    auto* mainCamera = Child(arm, "MainCamera", {0, 1.2f, -7.0f});
    // The interface layers have their own cameras.
    mainCamera->AddComponent<engine::Camera>()->cullingMask =
        ~((1 << kUiLayer) | (1 << kGarageGuiLayer) | (1 << kEditorLayer) | (1 << kGizmoLayer));
    // The same point as the rig's position, so the first aim agrees with what LookAtPivot does
    // afterwards.
    mainCamera->transform()->LookAt(Vector3(0, 0.6f, 0));
    mainCamera->AddComponent<DrawFocuseArea>();
    mainCamera->AddComponent<LookAtPivot>();
    AddPlateClicks(mainCamera->GetComponent<engine::Camera>());
    // Added last, when the arm, its clip and the camera are already in place below the rig.
    builtRig = rig->AddComponent<CameraRotate>();
}

// Null until a rig has been built; a later build replaces the reference.
CameraRotate* GarageRig() { return builtRig.get(); }

UIGridSelected* BuildGarageScene() {
    BuildGarageRig();
    Child(nullptr, "AdjustAudio", {})->AddComponent<AdjustAudioOnStart>();
    // The slab is 0.1 thick and centred at -0.05, so its top lies at exactly 0, the height the car
    // models stand on.
    Box(nullptr, "GarageFloor", {0, -0.05f, 0}, {14, 0.1f, 14}, {0.25f, 0.25f, 0.28f, 1}, "floor");
    BuildLights();
    AddPlateRegions(true);
    AddGarageFlags();
    AddDriverStand();
    AddGarageScenery();

    auto* scene = Child(nullptr, "_Inst_GarageScene");
    auto* carouselGo = Child(Child(scene, "carView"), "camera");
    carouselGo->SetActive(false);   // the line-up switches it on once the cars are in place
    auto* carouselCam = carouselGo->AddComponent<engine::Camera>();
    // With an empty mask and no clearing, this camera adds nothing to the picture.
    carouselCam->cullingMask = 0;
    carouselCam->clearFlags = engine::CameraClearFlags::Nothing;
    carouselCam->depth = -10.0f;
    auto* grid = carouselGo->AddComponent<UIGridSelected>();
    grid->sortType = UIGridSelected::SortType::x;

    auto* lineUpGo = Child(scene, "InstantiateCars");
    // Kept off while it is being filled, so that InstantiateCars already has its template and
    // carousel when it is switched on below.
    lineUpGo->SetActive(false);
    auto* lineUp = lineUpGo->AddComponent<InstantiateCars>();
    lineUp->lineUpTemplate = engine::Resources::LoadTemplate("GarageLineUp");
    lineUp->camera = grid;
    lineUpGo->SetActive(true);
    AddWheelMenu();
    return grid;
}

} // namespace content
