/*
 * Builds small cars, textures, decals and a complete garage editor scene in code for the paint
 * tests, and undoes the global registrations afterwards. Meshes and textures are made first and
 * handed to the functions that hang bodies or blockers under a car, while the texel readers turn a
 * UV and a texture into a colour to compare. The editor scene combines these pieces and must be
 * made before editing can be entered. Names of registered pictures and message templates are
 * collected along the way, because the teardown walks those lists to unregister them.
 */
#include "PaintFixture.h"

#include <algorithm>
#include <cstdlib>

#include "content/DialogTemplates.h"
#include "content/PaintShaders.h"
#include "content/PhysicsLayers.h"
#include "engine/AnimationCurve.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITable.h"
#include "garage/CameraRotate.h"
#include "garage/CarInformations.h"
#include "garage/Livery.h"
#include "garage/ToggleUnlockButton.h"
#include "paint/CreatedDecalButtonNGUI.h"
#include "paint/DecalGroupButton.h"
#include "paint/ProjectorNGUI.h"
#include "paint/ServerPrefs.h"
#include "profile/GameData.h"
#include "ui/GuiManager.h"
#include "ui/UITextureDynamic.h"
#include "ui/UIToggle.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "paint/DecalableMesh.h"
#include "paint/DontPaintThrough.h"
#include "paint/TextureDecal.h"

// The base fixture comes up first; the shaders must be registered before a body or blocker is
// added, since both look theirs up by name.
void PaintFixture::SetUp() {
    EngineFixture::SetUp();
    content::RegisterPaintShaders();
}

// Resets statics and registries that outlive a single test, so the next one does not start with
// this one's selection, car or profiles. The base teardown runs last, mirroring the setup order. A
// new test helper that sets another static needs its reset here.
void PaintFixture::TearDown() {
    ProjectorNGUI::EnableEdit = false;
    CreatedDecalButtonNGUI::lastSelected = nullptr;
    DecalGroupButton::oldSelected = nullptr;
    CarInformations::garageCar = nullptr;
    Livery::SelectedLivery = nullptr;
    // Replaces each message factory with an empty one. The list is filled only by the editor
    // scene, so this loop does nothing for tests that never build it.
    for (const auto& name : toasts) engine::Resources::RegisterTemplate(name, {});
    GuiManager::ResetForTests();
    ServerPrefs::ResetForTests();
    GameData::ClearProfiles();
    // The editor scene switches rendering off, so it is switched back on for whichever test
    // follows.
    engine::RenderSystem::SetEnabled(true);
    TextureProjector::rt_pool.Collect();
    for (const auto& name : pictures) engine::Resources::RegisterAsset(std::string(TextureDecal::kImageFolder) + name, nullptr);
    EngineFixture::TearDown();
}

// Gives each panel four vertices of its own, so panels never share corners and each can map to a
// separate UV rectangle. Panels may touch in space and still have a hard edge in UV and normals.
// An empty list gives a mesh without vertices.
std::shared_ptr<engine::Mesh> PaintFixture::PanelMesh(const std::vector<Panel>& panels) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<int> tris;
    for (const Panel& p : panels) {
        // Index of this panel's first vertex, taken before its corners are added: 0 for the first
        // panel, 4 for the second.
        const int b = mesh->vertexCount();
        for (int k = 0; k < 4; ++k) {
            // Counts the corners as (s, t) = (0,0), (1,0), (0,1), (1,1), so k = 2 is the corner
            // displaced by upward alone.
            const float s = static_cast<float>(k % 2), t = static_cast<float>(k / 2);
            mesh->vertices.push_back(p.corner + p.side * s + p.upward * t);
            mesh->uv.emplace_back(p.uvMin.x + (p.uvMax.x - p.uvMin.x) * s, p.uvMin.y + (p.uvMax.y - p.uvMin.y) * t);
        }
        // The winding decides which way the normals point. With side along +x and upward along +y,
        // the order corner, upper, side gives a normal along -z. The second panel gets 4, 6, 5 and
        // 6, 7, 5.
        tris.insert(tris.end(), {b, b + 2, b + 1, b + 2, b + 3, b + 1});
    }
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateNormals();
    mesh->SetName("panels");
    return mesh;
}

std::shared_ptr<engine::Texture2D> PaintFixture::Solid(int width, int height, engine::Color colour) {
    auto t = std::make_shared<engine::Texture2D>(width, height);
    // The width is widened before multiplying, so the pixel count is computed as a size_t. An 8 by
    // 8 texture gets 64 equal pixels.
    t->SetPixels32(std::vector<engine::Color32>(static_cast<std::size_t>(width) * height, engine::Color32(colour)));
    return t;
}

// The colour index is 2 for the upper half plus 1 for the right half. With size 4, pixel (3, 1)
// takes colour 1 and pixel (0, 2) takes colour 2. For an odd size the upper and right blocks are
// one pixel larger, as size / 2 rounds down.
std::shared_ptr<engine::Texture2D> PaintFixture::Blocks(int size, const engine::Color (&colours)[4]) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    std::vector<engine::Color32> px(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) px[static_cast<std::size_t>(y) * size + x] = colours[(y >= size / 2) * 2 + (x >= size / 2)];
    t->SetPixels32(px);
    return t;
}

// Makes a picture loadable under the decal image folder. The factory holds a shared reference, so
// the texture lives as long as its registration, and each call of the factory returns that same
// texture, not a copy.
void PaintFixture::Picture(const std::string& name, std::shared_ptr<engine::Texture2D> picture) {
    pictures.push_back(name);
    engine::Resources::RegisterAsset(std::string(TextureDecal::kImageFolder) + name, [picture] { return picture; });
}

TextureProjector* PaintFixture::MakeCar(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<TextureProjector>();
}

// Each body gets a material of its own, so changing the texture of one body leaves the others
// alone. The DecalableMesh is what distinguishes it from a blocker.
engine::GameObject* PaintFixture::AddBody(TextureProjector* car, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                          std::shared_ptr<engine::Texture> texture, bool paintThrough) {
    auto* g = engine::GameObject::Create(name);
    g->transform()->SetParent(car->transform(), false);
    g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    material->SetMainTexture(std::move(texture));
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    g->AddComponent<DecalableMesh>()->PaintThrough = paintThrough;
    return g;
}

// Has geometry and a renderer like a body, but carries DontPaintThrough in place of a
// DecalableMesh and has no texture.
engine::GameObject* PaintFixture::AddBlocker(TextureProjector* car, std::shared_ptr<engine::Mesh> mesh) {
    auto* g = engine::GameObject::Create("Blocker");
    g->transform()->SetParent(car->transform(), false);
    g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color")));
    g->AddComponent<DontPaintThrough>();
    return g;
}

// Fills in an enabled decal whose pose is local. The owner pointer is the only link made to the
// car: nothing is added to the car here, so the caller has to do that.
std::shared_ptr<TextureDecal> PaintFixture::Decal(TextureProjector* car, const std::string& image, engine::Vector3 position,
                                                  engine::Quaternion rotation, engine::Vector3 scale) {
    auto d = std::make_shared<TextureDecal>();
    d->owner = car;
    d->enabled = true;
    d->imageFile = image;
    d->localPosition = position;
    d->localRotation = rotation;
    d->localScale = scale;
    return d;
}

// Picks the nearest texel without filtering. At width 8, u = 0.5 reads column 4, and u = 1 would
// give column 8, so the clamp brings it back to 7. Coordinates outside 0..1 read the border texel
// instead of wrapping.
engine::Color32 PaintFixture::TexelOf(const engine::Texture& t, engine::Vector2 uv) {
    const int x = std::clamp(static_cast<int>(uv.x * t.width()), 0, t.width() - 1);
    const int y = std::clamp(static_cast<int>(uv.y * t.height()), 0, t.height() - 1);
    return t.pixels()[static_cast<std::size_t>(y) * t.width() + x];
}

// Largest gap in a single channel, alpha included, not a sum. (10, 20, 30, 255) against (12, 15,
// 30, 255) gives 5.
int PaintFixture::MaxDifference(engine::Color32 a, engine::Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// ---- the garage editor scene

namespace {

// A null parent leaves the object at the top of the scene.
engine::GameObject* EditorChild(engine::GameObject* parent, const std::string& name) {
    auto* g = engine::GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    return g;
}

// An animation with one clip of the given length.
engine::Animation* ClipOn(engine::GameObject* g, const std::string& clip, float length) {
    auto shared = std::make_shared<engine::AnimationClip>();
    shared->SetName(clip);
    // The clip has no curves, so playing it moves nothing; only the time it takes matters to code
    // that waits for it.
    shared->SetLength(length);
    auto* animation = g->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->AddClip(shared, clip);
    return animation;
}

UIToggle* ToggleChild(engine::GameObject* parent, const std::string& name) {
    return EditorChild(parent, name)->AddComponent<UIToggle>();
}

} // namespace

// Groups are assembled inactive and woken once complete, and the editor wakes last because it
// refers to the others. Without a car, the car and hit volume stay null and the garage car is not
// set, but the car entry and lock are still made. The returned reference is to the fixture's own
// scene member.
PaintFixture::EditorScene& PaintFixture::MakeEditorScene(bool withCar) {
    engine::Screen::SetSize(1280, 720);
    engine::RenderSystem::SetEnabled(false);   // the painting is read from the textures
    content::RegisterPhysicsLayers();
    GuiManager::ResetForTests();
    content::RegisterDialogTemplates();
    content::BuildSceneGuiManager();
    for (const char* key : {"FlipX", "FlipY", "Mirror", "PaintThrough", "CloneDecal", "DeleteDecal", "Clear", "SaveDecal",
                            "FrontWheel", "RearWheel", "BothWheels", "CameraLeft", "CameraFront", "CameraRight",
                            "CameraBack", "CameraTop"}) {
        const std::string name = std::string("Messages/") + key;
        toasts.push_back(name);
        // The name is captured by value because the loop variable is gone by the time a message is
        // created. Each template yields a bare object, such as "Messages/FlipX".
        engine::Resources::RegisterTemplate(name, [name] { return engine::GameObject::Create(name); });
    }
    // The two pictures differ in proportion: 1:1 here and 4:1 for the bar.
    Picture("dot", Solid(8, 8, engine::Color::white()));
    Picture("bar", Solid(16, 4, engine::Color::white()));

    // The garage rig: pivot, arm with the height clip, main camera.
    auto* rigGo = EditorChild(nullptr, "camera");
    // Kept inactive until the arm, clip and camera exist, so the rig component does not wake with
    // an incomplete hierarchy.
    rigGo->SetActive(false);
    auto* arm = EditorChild(rigGo, "CameraArm");
    auto height = std::make_shared<engine::AnimationClip>();
    height->SetName("UpDownCamera");
    // The path is relative to the arm, so the camera child below must keep this name. Height falls
    // from 4 at time 0 to 0.5 at time 1; the camera's starting height of 1.2 corresponds to time
    // 0.8.
    height->SetCurve("MainCamera", "localPosition.y", engine::AnimationCurve::Linear(0.0f, 4.0f, 1.0f, 0.5f));
    auto* heightAnimation = arm->AddComponent<engine::Animation>();
    heightAnimation->playAutomatically = false;
    heightAnimation->AddClip(height, "UpDownCamera");
    auto* mainCam = EditorChild(arm, "MainCamera");
    mainCam->SetTag("MainCamera");
    mainCam->transform()->SetLocalPosition(engine::Vector3(0, 1.2f, -6));
    scene.mainCamera = mainCam->AddComponent<engine::Camera>();
    scene.rig = rigGo->AddComponent<CameraRotate>();
    rigGo->SetActive(true);

    auto* gui = EditorChild(nullptr, "GuiCamera");
    gui->AddComponent<engine::Camera>()->depth = 5;
    gui->AddComponent<engine::UICamera>();
    ClipOn(gui, "MainMenuExit", 0.5f);
    scene.guiCamera = gui;
    scene.otherCamera = EditorChild(nullptr, "ReflectionCamera")->AddComponent<engine::Camera>();
    scene.tipsCamera = EditorChild(nullptr, "TipsCamera")->AddComponent<engine::Camera>();

    if (withCar) {
        scene.car = MakeCar("Car");
        // The default UV rectangle spreads the whole texture over the panel, so one texel of the
        // 32 by 32 image covers about 0.094 by 0.0625 units.
        AddBody(scene.car, "Body",
                PanelMesh({{engine::Vector3(-1.5f, 0, 0), engine::Vector3(3, 0, 0), engine::Vector3(0, 2, 0)}}),
                Solid(32, 32, engine::Color(0.5f, 0.5f, 0.5f, 1)));
        scene.hitVolume = EditorChild(scene.car->gameObject(), "hit");
        scene.hitVolume->SetLayer(content::kLayerGhost);
        auto* box = scene.hitVolume->AddComponent<engine::BoxCollider>();
        // Spans z 0 to 0.5 with the panel's width and height, so its front face lies in the
        // panel's plane and a ray from the main camera's side meets both at the same point.
        box->SetCenter(engine::Vector3(0, 1, 0.25f));
        box->SetSize(engine::Vector3(3, 2, 0.5f));
        EditorChild(scene.car->gameObject(), "center")->transform()->SetLocalPosition(engine::Vector3(0, 1, 0));
        CarInformations::garageCar = scene.car->gameObject();
        // Comes after the body, hit volume and centre are attached, so the projector is set up
        // with its children in place.
        scene.car->Set("", 1.0f);   // as the garage loads a car without a saved look
    }
    auto* entryGo = EditorChild(nullptr, "car:test");
    // The entry wakes with its ID already set. The lock flag is written after waking, so it
    // overrides anything done to it then.
    entryGo->SetActive(false);
    scene.entry = entryGo->AddComponent<CarInformations>();
    scene.entry->carID = "test";
    entryGo->SetActive(true);
    scene.entry->isLocked = false;
    scene.lock = EditorChild(nullptr, "UnlockButton")->AddComponent<ToggleUnlockButton>();
    scene.lock->currentCar = scene.entry;

    // The editor, built inactive so that it wakes with its content in place.
    auto* root = EditorChild(nullptr, "ProjectorNGUI");
    root->SetActive(false);
    auto* tools = EditorChild(root, "Pane(Buttons)");
    ClipOn(tools, "ProjectorButtons", 0.3f);
    auto* decals = EditorChild(root, "DecalsPanel");
    ClipOn(decals, "ProjectorDecal", 0.4f);
    auto* body = EditorChild(root, "BodyPaintPanel");
    ClipOn(body, "ProjectorBodyPaint", 0.4f);
    auto* rims = EditorChild(root, "RimPanel");
    ClipOn(rims, "ProjectorRim", 0.4f);
    auto* props = EditorChild(root, "PropsPanel");
    ClipOn(props, "ProjectorProps", 0.4f);
    // Added while the root is inactive: the references below must be assigned before the
    // activation at the end.
    auto* editor = root->AddComponent<ProjectorNGUI>();
    scene.editor = editor;
    editor->ButtonsPanel = tools;
    editor->DecalPanel = decals;
    editor->BodyPaintPanel = body;
    editor->RimPanel = rims;
    editor->PropsPanel = props;
    // The tab toggles are stored in the scene as well, so a test can operate them directly.
    editor->EditDecalButton = scene.decalTab = ToggleChild(tools, "Decals");
    editor->EditBodyColorButton = scene.bodyTab = ToggleChild(tools, "BodyPaint");
    editor->EditRimButton = scene.rimTab = ToggleChild(tools, "Rims");
    editor->EditPropsButton = scene.propsTab = ToggleChild(tools, "Props");
    editor->MirrorUI = ToggleChild(decals, "Mirror");
    editor->CloneUI = ToggleChild(decals, "Clone");
    editor->FlipXUI = ToggleChild(decals, "FlipX");
    editor->FlipYUI = ToggleChild(decals, "FlipY");
    editor->PaintThroughUI = ToggleChild(decals, "PaintThrough");
    editor->DeleteDecalUI = EditorChild(decals, "Delete");
    editor->SaveDecalUI = EditorChild(decals, "Done");
    editor->SendDecalBackButton = EditorChild(decals, "SendBack");
    editor->BringDecalFrontButton = EditorChild(decals, "BringFront");
    editor->DecalPaintPanel = EditorChild(decals, "Swatches");
    editor->DecalGroups = EditorChild(decals, "Groups");
    editor->DecalSubGroups = EditorChild(decals, "SubGroups");
    editor->MetalCubeButton = ToggleChild(body, "Metal");
    editor->MattCubeButton = ToggleChild(body, "Matt");
    editor->frontWheelToggle = ToggleChild(rims, "Front");
    editor->rearWheelToggle = ToggleChild(rims, "Rear");
    editor->bothWheelsToggle = ToggleChild(rims, "Both");
    auto* list = EditorChild(decals, "List");
    list->AddComponent<engine::UITable>();
    editor->createdDecalCam = list;
    auto* templ = EditorChild(list, "DecalButton");
    // Inactive in its own right, so it stays hidden when the root is activated and serves only as
    // the pattern for list buttons.
    templ->SetActive(false);
    scene.buttonTemplate = templ->AddComponent<CreatedDecalButtonNGUI>();
    scene.buttonTemplate->background = EditorChild(templ, "Background")->AddComponent<UITextureDynamic>();
    scene.buttonTemplate->image = EditorChild(templ, "Image")->AddComponent<UITextureDynamic>();
    editor->CreatedDecalButtonTemplate = scene.buttonTemplate;
    scene.count = EditorChild(decals, "Count")->AddComponent<engine::UILabel>();
    editor->createdDecalsCountLabel = scene.count;
    editor->prepareScreenShot = EditorChild(root, "Screenshot");
    scene.customize = EditorChild(nullptr, "CustomizePanel");
    editor->CustomizePanel = scene.customize;

    auto* gizmoCamera = EditorChild(root, "GizmoCamera");
    // Far along x from the car, which ends at 1.5. The orthographic view is 2 units high, so the
    // car stays out of it.
    gizmoCamera->transform()->SetPosition(engine::Vector3(100, 0, 0));
    editor->GizmoCamera = gizmoCamera->AddComponent<engine::Camera>();
    editor->GizmoCamera->orthographic = true;
    editor->GizmoCamera->orthographicSize = 1.0f;
    editor->GizmoCamera->depth = 10;
    auto* gizmo = EditorChild(gizmoCamera, "Gizmo");
    gizmo->transform()->SetLocalPosition(engine::Vector3(0, 0, 1));
    editor->Gizmo = gizmo->transform();
    // Carries only a transform, with no collider component. Its position and scale describe a box
    // of x -1.5..1.5, y 0..2, z -1.5..1.5 around the car.
    auto* box = EditorChild(nullptr, "carCollider");
    box->transform()->SetPosition(engine::Vector3(0, 1, 0));
    box->transform()->SetLocalScale(engine::Vector3(3, 2, 3));
    editor->carCollider = box->transform();

    auto* poses = EditorChild(nullptr, "camPoses");
    // Each pose is 6 units from the point (0, 1, 0) and looks back at it; the top one is therefore
    // at height 7. The panel faces -z, so it is the "back" pose that sees its painted side.
    const struct {
        const char* name;
        engine::Vector3 position, forward;
    } kPoses[] = {{"left", {-6, 1, 0}, {1, 0, 0}},   {"front", {0, 1, 6}, {0, 0, -1}},  {"right", {6, 1, 0}, {-1, 0, 0}},
                  {"back", {0, 1, -6}, {0, 0, 1}},   {"top", {0, 7, 0}, {0, -1, 0}}};
    for (const auto& pose : kPoses) {
        auto* g = EditorChild(poses, pose.name);
        g->transform()->SetLocalPosition(pose.position);
        // Looking straight down, the usual up vector would be parallel to the view and leave the
        // roll undefined, so the top pose uses +z as up. The others have a forward y of 0 and keep
        // the world's up.
        g->transform()->SetRotation(engine::Quaternion::LookRotation(
            pose.forward, std::abs(pose.forward.y) > 0.5f ? engine::Vector3(0, 0, 1) : engine::Vector3::up()));
    }
    // Set before the root is activated, so the editor already sees it when it wakes.
    ProjectorNGUI::EnableEdit = true;
    root->SetActive(true);
    // Half a second equals the longest clip made above; the panel clips take 0.3 or 0.4. If a clip
    // in that sequence is lengthened, this wait has to grow with it.
    RunSeconds(0.5);   // the start's exit sequence ends in the garage layout
    return scene;
}

// Needs the editor scene, as the editor pointer is null before it. Frames run one at a time, so
// the test resumes on the first frame with editing on. After 120 frames it returns regardless,
// without reporting failure, so a test that depends on editing should check doEdit itself.
void PaintFixture::EnterEditor() {
    scene.editor->CustomizeClicked();
    for (int i = 0; i < 120 && !scene.editor->doEdit; ++i) RunFrames(1);
}
