/*
 * Builds the shop side of the garage: the column of buttons in the garage interface, and the
 * smoke, effect, free cars and photo screens. BuildShopButtons works on live garage objects and
 * also fits the camera with the photo filters, while RegisterShopScreens only hands builder
 * functions to the resources under the screens' names. Since screens are built apart from the
 * garage, their buttons look up the camera rig or the photo mode at the moment of the click.
 * Object references between parts of a screen are remapped when it is copied.
 */
#include "content/ShopScreens.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "content/FuelScreens.h"
#include "content/ShopArena.h"
#include "core/QVStandardExtUtiles.h"
#include "content/GarageInterface.h"
#include "content/HudContent.h"
#include "content/InterfaceRoot.h"
#include "content/ui/Theme.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "garage/CameraRotate.h"
#include "garage/CarButton.h"
#include "garage/DirectorGarage.h"
#include "garage/VideoCars.h"
#include "profile/BuyEffect.h"
#include "profile/BuyEffectGui.h"
#include "profile/BuyNosGUI.h"
#include "profile/BuySmoke.h"
#include "profile/PlayerFuelInfo.h"
#include "race_view/cameras/ClickedOnDirector.h"
#include "race_view/cameras/EffectsManager.h"
#include "race_view/cameras/HideGuiButton1.h"
#include "race_view/hud/progressBarGUI.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UITexture.h"
#include "ui/GuiManager.h"
#include "ui/PaggingButtonClick.h"
#include "ui/UITextureDynamic.h"
#include "ui/UIGridSelected.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;

// Font Awesome 4 glyphs of these screens.
constexpr const char* kGlyphCloud = "\xef\x83\x82";      // f0c2
// The strings are the UTF-8 bytes of the code points on the right: f0d0 splits into the bits 1111,
// 000011 and 010000, which gives ef, 83 and 90.
constexpr const char* kGlyphMagic = "\xef\x83\x90";      // f0d0
constexpr const char* kGlyphCamera = "\xef\x80\xb0";     // f030
constexpr const char* kGlyphZoomIn = "\xef\x80\x8e";     // f00e
constexpr const char* kGlyphZoomOut = "\xef\x80\x90";    // f010
constexpr const char* kGlyphCrosshairs = "\xef\x81\x9b"; // f05b
constexpr const char* kGlyphTint = "\xef\x81\x83";       // f043
constexpr const char* kGlyphEyeSlash = "\xef\x81\xb0";   // f070
constexpr const char* kGlyphStar = "\xef\x80\x85";       // f005

// Shared by the whole column. The buttons are 44 high and the shop ones sit 52 apart, at y 130, 78
// and 26, which leaves gaps of 8; the level display follows at -40 and the free cars button at
// -92.
constexpr float kColumnX = 560.0f;
constexpr Vector2 kColumnButton{110.0f, 44.0f};

// Sends its message to the garage rig of the scene when clicked (screens are templates built
// before any rig exists).
class ShopRigMessage : public engine::Behaviour {
public:
    ShopRigMessage() { RegisterMessage("OnClick", &ShopRigMessage::OnClick); }
    // A copy registers the handler for itself and takes the message along; without the message a
    // copied button would send an empty one.
    ShopRigMessage(const ShopRigMessage& other) : engine::Behaviour(other), message(other.message) {
        RegisterMessage("OnClick", &ShopRigMessage::OnClick);
    }
    std::string message;
    void OnClick() {
        // The rig is looked up on each click and not kept, so the button works with whichever rig
        // exists by then and does nothing when there is none.
        if (CameraRotate* rig = CameraRotate::instance.get()) rig->gameObject()->SendMessage(message);
    }
};

// Shows the item's frame while the carousel has it selected.
class ShopItemMark : public engine::Behaviour {
public:
    ShopItemMark() {
        RegisterMessage("OnSelectItem", &ShopItemMark::OnSelectItem);
        RegisterMessage("OnUnSelectItem", &ShopItemMark::OnUnSelectItem);
    }
    ShopItemMark(const ShopItemMark& other) : engine::Behaviour(other), frame(other.frame) {
        RegisterMessage("OnSelectItem", &ShopItemMark::OnSelectItem);
        RegisterMessage("OnUnSelectItem", &ShopItemMark::OnUnSelectItem);
    }
    engine::Ref<GameObject> frame;
    void OnSelectItem() { Mark(true); }
    void OnUnSelectItem() { Mark(false); }
    // After a copy the reference must point to the copy's own frame; left alone, selecting an item
    // in the copy would switch the frame of the template.
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(frame); }

private:
    void Mark(bool on) {
        if (frame) frame->SetActive(on);
    }
};

GameObject* ShopButton(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, Vector2 size,
                       const std::string& glyph, int order, theme::ButtonStyle style = theme::ButtonStyle::Secondary,
                       int depth = 4) {
    auto* button = theme::Button(parent, name, key, pos, size, depth, style, glyph);
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    return button;
}

// A row of coloured segments (a progress bar at 100) showing a colour set.
progressBarGUI* Swatch(GameObject* parent, const std::vector<Color>& colours, Vector2 size, int depth) {
    // The width is shared out evenly and each segment is drawn 2 narrower to leave a gap. Five
    // colours over 88 give steps of 17.6: the first centre is at -35.2 and the segments are 15.6
    // wide. The set must not be empty, as the width is divided by its size. The row sits at the
    // parent's origin; callers move it afterwards.
    auto* bar = theme::Node(parent, "Swatch");
    auto* gui = bar->AddComponent<progressBarGUI>();
    gui->colors = colours;
    gui->smoothColoring = false;
    const float w = size.x / static_cast<float>(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const float x = -size.x * 0.5f + w * (static_cast<float>(i) + 0.5f);
        theme::Picture(bar, "Segment" + std::to_string(i), theme::Sprites::kWhite, {x, 0}, {w - 2.0f, size.y}, colours[i], depth);
    }
    gui->Redraw();
    return gui;
}

// ---- the garage side

constexpr int kShopPreviewLayer = 26;   // the smoke shop's preview tyres

// Makes a new material on each call, so changing one never recolours another.
std::shared_ptr<engine::Material> Unlit(Color c) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    material->SetColor(c);
    return material;
}

// Filters of the photo mode on the garage camera: 3 the focus band, 8 an overall blur.
void AddPhotoFilters(CameraRotate* rig) {
    // Takes the camera the rig names, or else looks for it at its usual path below the rig. With
    // no rig or no camera the garage simply goes without filters.
    GameObject* camera = rig && rig->cameraObject ? rig->cameraObject.get() : nullptr;
    if (!camera) {
        if (engine::Transform* found = rig ? rig->transform()->Find("CameraArm/MainCamera") : nullptr) camera = found->gameObject();
    }
    if (!camera) return;
    // Clears bit 26 alone, so the garage camera leaves out the preview tyres and still draws the
    // layers it drew before.
    if (auto* view = camera->GetComponent<engine::Camera>()) view->cullingMask &= ~(1 << kShopPreviewLayer);
    auto* manager = camera->AddComponent<EffectsManager>();
    // The list is indexed by filter number, so it must reach kBlur before the slots are filled.
    // With the blur at 8 it has nine entries, and those not set here stay empty.
    manager->fects.resize(EffectsManager::kBlur + 1);
    // Both filters are the same component type on one camera, so each is reached through its slot
    // in the manager and not by type. They start disabled, leaving the normal garage view sharp.
    auto* focus = camera->AddComponent<engine::DepthOfField>();
    focus->focalPoint = 0.45f;
    focus->focalSize = 0.15f;
    focus->blurSize = 3.0f;
    focus->SetEnabled(false);
    manager->fects[EffectsManager::kFocus] = focus;
    auto* blur = camera->AddComponent<engine::DepthOfField>();
    // A focus band of no width leaves nothing sharp, which turns the same effect into the overall
    // blur.
    blur->focalSize = 0.0f;
    blur->blurSize = 3.0f;
    blur->SetEnabled(false);
    manager->fects[EffectsManager::kBlur] = blur;
}

void BuildLevelDisplay(GameObject* content) {
    auto* pill = theme::Node(content, "PlayerLevel", {kColumnX, -40.0f});
    theme::Panel(pill, "Background", {}, kColumnButton, 2);
    theme::Icon(pill, "Icon", kGlyphStar, {-34.0f, 4.0f}, TextSize::kSmall, Colours::kAccent, 4);
    auto* level = theme::Literal(pill, "LevelCount", "1", {-18.0f, 4.0f}, TextSize::kBody, Colours::kText, 4,
                                 engine::UIWidget::Pivot::Left);
    auto* info = pill->AddComponent<PlayerLevelInfo>();
    info->level = level;
    // Ten segments over a width of 90 take 9 each, so one lit segment stands for a tenth of the
    // bar. The dim set has to hold as many colours as the bright one.
    std::vector<Color> fill(10, Colours::kAccent);
    auto* bar = Swatch(pill, fill, {90.0f, 5.0f}, 4);
    bar->dcolors = std::vector<Color>(10, Colours::kPanelLight);
    bar->progress = 0;
    bar->transform()->SetLocalPosition({0.0f, -15.0f, 0.0f});
    info->progress = bar;
}

// A tap on the pressable reaches the button on its layout root.
class ForwardClickToParent : public engine::Behaviour {
public:
    ForwardClickToParent() { RegisterMessage("OnClick", &ForwardClickToParent::OnClick); }
    ForwardClickToParent(const ForwardClickToParent& other) : engine::Behaviour(other) {
        RegisterMessage("OnClick", &ForwardClickToParent::OnClick);
    }
    void OnClick() {
        // Only the direct parent is told, so the pressable must stay an immediate child of the
        // object that carries the real button.
        if (engine::Transform* parent = transform()->parent()) parent->gameObject()->SendMessage("OnClick");
    }
};

// The video cars button sits outside the interface: it shows while the interface does.
class FollowGarageInterface : public engine::Behaviour {
public:
    engine::Ref<GameObject> shown;
    std::vector<engine::Ref<GameObject>> panels;   // drawn over the same place when open
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(shown);
        for (auto& p : panels) map.Remap(p);
    }

protected:
    void OnLateFrame() override {
        const CameraRotate* rig = CameraRotate::instance.get();
        // Shown only while a rig exists and takes input, no screen is up and the photo mode is not
        // running. The panels are tested in the hierarchy, because a panel left open under a
        // hidden interface covers nothing.
        bool on = rig && rig->inputEnabled && !GuiManager::AnyScreenShown() && !DirectorGarage::instance;
        for (const auto& p : panels) on = on && !(p && p->activeInHierarchy());
        // Switches only on a change, so the object is not set active again on every frame.
        if (shown && shown->activeSelf() != on) shown->SetActive(on);
    }
};

// The column steps aside while the paint panels, drawn over the same place, are open.
class AsideWhilePainting : public engine::Behaviour {
public:
    engine::Ref<GameObject> column;
    std::vector<engine::Ref<GameObject>> panels;
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(column);
        for (auto& p : panels) map.Remap(p);
    }
    // The panel's own flag is enough here: the column and the paint panels are both children of
    // the same content, so a hidden parent hides them together.
    static bool AnyShown(const std::vector<engine::Ref<GameObject>>& panels) {
        for (const auto& p : panels)
            if (p && p->activeSelf()) return true;
        return false;
    }

protected:
    void OnLateFrame() override {
        const bool on = !AnyShown(panels);
        if (column && column->activeSelf() != on) column->SetActive(on);
    }
};

// A car seen from the side, white (on) or grey (off), on a clear ground.
std::shared_ptr<engine::Asset> FreeCarPicture(Color ink) {
    // The picture is 48 by 24 with rows counted upwards from the wheels: wheels in rows 0 to 7,
    // body in 6 to 13, cabin in 14 to 19. Pixels outside these shapes keep the clear ground.
    constexpr int w = 48, h = 24;
    std::vector<Color> pixels(static_cast<std::size_t>(w * h), Color(0, 0, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool body = y >= 6 && y < 14 && x >= 3 && x < w - 3;
            const bool cabin = y >= 14 && y < 20 && x >= 14 && x < w - 14;
            // Distance from the nearer wheel's centre: the left half measures from x 12, the right
            // half from x 36.
            const int wx = x < w / 2 ? x - 12 : x - (w - 12);
            const bool wheel = y < 8 && wx * wx + (y - 4) * (y - 4) <= 16;
            // The wheel is tested first because it overlaps the body. Pixel (12, 6) lies in both,
            // at a squared distance of 4 from the wheel's centre, and comes out dark; its index is
            // 6 * 48 + 12 = 300.
            if (body || cabin || wheel) pixels[static_cast<std::size_t>(y * w + x)] = wheel ? Color(0.1f, 0.1f, 0.1f, 1) : ink;
        }
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    texture->SetPixels(pixels);
    return texture;
}

void BuildVideoCarsButton(int order, const std::vector<engine::Ref<GameObject>>& panels) {
    // The scene is being built: found among every object held.
    engine::Transform* found = QVStandardExt::UTILES::Find("/_Inst_GarageScene");
    GameObject* scene = found ? found->gameObject() : nullptr;
    // Without the scene object there is nothing to hang the button on, and the column is left
    // without it.
    if (!scene) return;
    auto* root = GameObject::Create("Button(videoCars)");
    root->transform()->SetParent(scene->transform(), false);
    MakeLayoutRoot(root);
    root->AddComponent<VideoCarsButton>();
    auto* pressable = ShopButton(root, "VideoCarsPress", "Free cars", {kColumnX, -92.0f}, kColumnButton, "", order);
    pressable->AddComponent<ForwardClickToParent>();
    // Moves the caption right to clear the picture, which is 30 wide around x -36 and so ends at
    // -21.
    if (engine::Transform* label = pressable->transform()->Find("Label")) label->SetLocalPosition({14.0f, 0.0f, 0.0f});
    auto* icon = theme::Node(pressable, "icon", {-36.0f, 0.0f});
    icon->transform()->SetLocalScale({30.0f, 15.0f, 1.0f});
    icon->AddComponent<engine::UITexture>()->SetDepth(6);
    // Must match the name under which RegisterShopScreens registers the drawn picture.
    icon->AddComponent<UITextureDynamic>()->file = "freecar";
    auto* follow = root->AddComponent<FollowGarageInterface>();
    // The pressable is hidden and not the root, which carries this behaviour: the root stays
    // active, so the check goes on running and can show the button again.
    follow->shown = pressable;
    follow->panels = panels;
    // Comes last so that the pressable, its label and its picture already exist and receive the
    // layer too.
    SetLayerBelow(root, kGarageGuiLayer);
}

} // namespace

void BuildShopButtons(GameObject* content, CameraRotate* rig, int order) {
    // The paint panels must already be under content when this runs; one that is missing is left
    // out, and the column will not step aside for it.
    std::vector<engine::Ref<GameObject>> paint;
    for (const char* name : {"PrimaryPaint", "SecondaryPaint"})
        if (engine::Transform* panel = content->transform()->Find(name)) paint.emplace_back(panel->gameObject());
    auto* column = theme::Node(content, "ShopColumn");
    // Sits on content and not on the column it hides, so it keeps running while the column is
    // away.
    auto* aside = content->AddComponent<AsideWhilePainting>();
    aside->column = column;
    aside->panels = paint;
    // Has to come before content is pointed at the new column, since the soccer tile is searched
    // for below the original content.
    AddSoccerArenaLock(content);
    content = column;
    auto* smoke = ShopButton(content, "SmokeShopButton", "Smoke", {kColumnX, 130.0f}, kColumnButton, kGlyphCloud, order);
    // The rig may be null; the button is then still built, with no camera object set.
    smoke->AddComponent<BuySmoke>()->cameraObj = rig ? rig->gameObject() : nullptr;
    auto* effect = ShopButton(content, "EffectShopButton", "Effects", {kColumnX, 78.0f}, kColumnButton, kGlyphMagic, order);
    effect->AddComponent<BuyEffect>()->cameraObj = rig ? rig->gameObject() : nullptr;
    auto* photo = ShopButton(content, "PhotoModeButton", "Photo", {kColumnX, 26.0f}, kColumnButton, kGlyphCamera, order);
    photo->AddComponent<ClickedOnDirector>();
    BuildLevelDisplay(content);
    BuildVideoCarsButton(order, paint);
    AddPhotoFilters(rig);
}

void AddNosPrices(GameObject* popup) {
    auto* gui = popup->AddComponent<BuyNosGUI>();
    // Paired by position with the pack names below: StarterPack fills nos25Value and MegaPack
    // fills nos500Value. Reordering one list without the other would put prices on the wrong
    // packs.
    engine::Ref<engine::UILabel>* labels[] = {&gui->nos25Value, &gui->nos75Value, &gui->nos150Value, &gui->nos500Value};
    const char* const packs[] = {"StarterPack", "ProPack", "JumboPack", "MegaPack"};
    for (int i = 0; i < 4; ++i) {
        engine::Transform* pack = nullptr;
        // Searches inactive objects too, so a pack is found even while the popup is hidden.
        for (auto* t : popup->GetComponentsInChildren<engine::Transform>(true))
            if (t->name() == packs[i]) pack = t;
        if (!pack) continue;
        // Bottle, count and price stacked inside the pack's button.
        if (engine::Transform* icon = pack->Find("Icon")) icon->SetLocalPosition({0.0f, 26.0f, 0.0f});
        // Icon, count and price stand 28 apart, at 26, -2 and -30. A pack that lacks the icon or
        // the count still gets its price.
        if (engine::Transform* amount = pack->Find("Amount")) amount->SetLocalPosition({0.0f, -2.0f, 0.0f});
        theme::Picture(pack->gameObject(), "PriceIcon", theme::Sprites::kCoin, {-26.0f, -30.0f}, {18.0f, 18.0f}, Color::white(), 106);
        *labels[i] = theme::Literal(pack->gameObject(), "Price", "Buy", {-12.0f, -30.0f}, TextSize::kSmall, Colours::kTextDark, 106,
                                    engine::UIWidget::Pivot::Left);
    }
}

namespace {

// ---- shop screens

GameObject* ShopPanel(GameObject* root, const std::string& title, Vector2 size) {
    // The title goes 30 below the upper edge and Close 34 above the lower one: a height of 400
    // gives y 170 and -166. Close has keyboard order 20, after the items, which start at 10.
    auto* panel = theme::Node(root, "Panel");
    theme::Panel(panel, "Background", {}, size, 100);
    theme::Text(panel, "Title", title, {0, size.y * 0.5f - 30}, TextSize::kTitle, Colours::kText, 102);
    auto* close = ShopButton(panel, "CloseButton", "Close", {0, -size.y * 0.5f + 34}, {160, 44}, "", 20,
                             theme::ButtonStyle::Secondary, 104);
    // Close does not touch the screen itself; it sends this message to the rig, which must have a
    // handler of that name.
    close->AddComponent<ShopRigMessage>()->message = "EnableGUI";
    return panel;
}

void Balance(GameObject* panel, const std::string& label, const std::string& glyph, Vector2 at) {
    // The position given is the left edge of the number, so it can grow to the right without
    // running into the icon 24 before it. Using the title's height, 170 on the smoke panel and 130
    // on the effects panel, puts both on one line.
    theme::Icon(panel, label + "Icon", glyph, {at.x - 24.0f, at.y}, TextSize::kBody, Colours::kAccent, 102);
    theme::Literal(panel, label, "0", at, TextSize::kBody, Colours::kText, 102, engine::UIWidget::Pivot::Left);
}

// A disc seen face on: the rubber ring (material 0) around three coloured rings (1 to 3).
std::shared_ptr<engine::Mesh> TyreMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    constexpr int kSides = 32;
    const float radii[] = {1.0f, 0.72f, 0.5f, 0.28f, 0.0f};
    // One sub-mesh per ring, set before any triangles are stored, so that each ring can take its
    // own material.
    mesh->SetSubMeshCount(4);
    for (int ring = 0; ring < 4; ++ring) {
        const int base = static_cast<int>(mesh->vertices.size());
        // Runs one step past the last side: the seam's pair of vertices is stored twice, and the
        // last side can use the next pair without wrapping round. That makes 66 vertices a ring,
        // so the third ring starts at index 132.
        for (int i = 0; i <= kSides; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSides;
            const float c = std::cos(a), s = std::sin(a);
            mesh->vertices.push_back({c * radii[ring], s * radii[ring], 0.0f});
            mesh->vertices.push_back({c * radii[ring + 1], s * radii[ring + 1], 0.0f});
        }
        std::vector<int> triangles;
        for (int i = 0; i < kSides; ++i) {
            // Vertices alternate outer and inner: o and oi belong to this side, n and ni to the
            // next. Each side gives two triangles in both windings, 12 indices. In the innermost
            // ring the inner points all lie at the centre, so half of its triangles have no area.
            const int o = base + i * 2, n = o + 2, oi = o + 1, ni = o + 3;
            // Both windings: the disc shows from either side.
            for (int t : {o, n, oi, oi, n, ni, o, oi, n, oi, ni, n}) triangles.push_back(t);
        }
        mesh->SetTriangles(std::move(triangles), ring);
    }
    mesh->normals.assign(mesh->vertices.size(), Vector3(0.0f, 0.0f, -1.0f));
    // The plain colour materials use no texture, so the coordinates can all be zero; they only
    // have to match the vertices in number.
    mesh->uv.assign(mesh->vertices.size(), Vector2(0.0f, 0.0f));
    mesh->RecalculateBounds();
    return mesh;
}

// Meshes draw before the widgets of their camera: the preview tyres have a camera of their own,
// drawn after the screens'.
constexpr float kPreviewCameraDepth = 12.0f;

void PreviewCamera(GameObject* root) {
    auto* go = theme::Node(root, "PreviewCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.0f;
    // An orthographic camera may have its near plane behind it, which keeps the tyres in view
    // although they lie at about the camera's own depth.
    cam->nearClipPlane = -10.0f;
    cam->farClipPlane = 10.0f;
    cam->cullingMask = 1 << kShopPreviewLayer;
    cam->depth = kPreviewCameraDepth;
    // Clears depth but not colour: the tyres are drawn over the screen already on display instead
    // of wiping it.
    cam->clearFlags = engine::CameraClearFlags::Depth;
}

void PreviewTyre(GameObject* panel, const std::string& name, Vector2 at, float radius) {
    auto* tyre = theme::Node(panel, name, at);
    // This layer is the only one the preview camera draws, and AddPhotoFilters takes it away from
    // the garage camera.
    tyre->SetLayer(kShopPreviewLayer);
    // The mesh has radius 1, so the scale is the radius on screen: at 62, tyres placed at -90 and
    // 90 leave 56 between them.
    tyre->transform()->SetLocalScale({radius, radius, radius});
    tyre->AddComponent<engine::MeshFilter>()->sharedMesh = TyreMesh();
    auto* renderer = tyre->AddComponent<engine::MeshRenderer>();
    // The rubber and a shared light grey the choice replaces on copies.
    static const auto rubber = Unlit({0.08f, 0.08f, 0.09f, 1.0f});
    static const auto unset = Unlit({0.8f, 0.8f, 0.82f, 1.0f});
    // Follows the order of the sub-meshes, rubber first and then the three rings. These materials
    // are shared by both tyres and by later screens, so colouring one directly would change them
    // all.
    renderer->sharedMaterials = {rubber, unset, unset, unset};
}

struct SmokeSet {
    const char* name;
    std::vector<Color> colours;
};

const std::vector<SmokeSet>& SmokeSets() {
    const Color red{0.9f, 0.1f, 0.1f, 1}, white{1, 1, 1, 1}, green{0.1f, 0.75f, 0.2f, 1}, blue{0.15f, 0.3f, 0.95f, 1};
    const Color orange{1.0f, 0.55f, 0.05f, 1}, yellow{1.0f, 0.9f, 0.1f, 1}, purple{0.6f, 0.2f, 0.85f, 1};
    const Color pink{1.0f, 0.45f, 0.7f, 1}, cyan{0.1f, 0.85f, 0.9f, 1}, grey{0.75f, 0.75f, 0.78f, 1};
    // Built on the first call and kept for the whole run, so callers may hold the reference. The
    // order of the sets is the order of the items on the smoke screen, and each name also becomes
    // part of its item's node name.
    static const std::vector<SmokeSet> sets = {
        {"Classic", {white, grey, white, grey, white}},
        {"Tricolour", {red, white, green, white, blue}},
        {"Fire", {red, orange, orange, yellow, yellow}},
        {"Ocean", {blue, cyan, cyan, white, green}},
        {"Candy", {pink, purple, purple, white, cyan}},
    };
    return sets;
}

constexpr float kItemStep = 124.0f;
constexpr Vector2 kItemSize{112.0f, 56.0f};

// A carousel item: frame, selection frame, click to select.
GameObject* CarouselItem(GameObject* row, UIGridSelected* grid, const std::string& name, int index, int order) {
    // Items stand 124 apart and are 112 wide, which leaves 12; the selection frame, 4 larger on
    // each side, fits into that gap.
    auto* item = theme::Node(row, name, {kItemStep * static_cast<float>(index), 0});
    theme::Picture(item, "Frame", theme::Sprites::kPanel, {}, kItemSize, Colours::kPanelLight, 104);
    auto* mark = theme::Picture(item, "Selected", theme::Sprites::kFrame, {}, {kItemSize.x + 8, kItemSize.y + 8}, Colours::kAccent, 107);
    mark->gameObject()->SetActive(false);
    // The mark sits on the item and switches the frame below it, so it is still there to receive
    // the next selection while the frame is inactive.
    item->AddComponent<ShopItemMark>()->frame = mark->gameObject();
    theme::MakePressable(item, kItemSize, order);
    auto* click = item->AddComponent<PaggingButtonClick>();
    // The item names itself as the target, so a click selects it in the given grid.
    click->targetObject = item;
    click->grid = grid;
    return item;
}

UIGridSelected* CarouselRow(GameObject* panel, const std::string& name, float y, int count, const std::string& prefs) {
    // Starts the row half its length to the left, so that items laid out to the right end up
    // centred: five begin at -248 and end at 248, two stand at -62 and 62. The count must match
    // the items added later.
    auto* row = theme::Node(panel, name, {-kItemStep * 0.5f * static_cast<float>(count - 1), y});
    auto* grid = row->AddComponent<UIGridSelected>();
    grid->sortType = UIGridSelected::SortType::x;
    grid->name = prefs;
    // The name set above goes with this: the two carousels use different ones, "smokeShop" and
    // "effectShop", to keep their choices apart.
    grid->saveSelected = true;
    return grid;
}

GameObject* BuildBuySmoke() {
    auto* root = ScreenRoot("BuySmoke");
    auto* panel = ShopPanel(root, "Tyre smoke", {760, 400});
    root->AddComponent<BuySmoke>();
    PreviewCamera(root);
    Balance(panel, "SmokeCount", kGlyphCloud, {300, 170});
    PreviewTyre(panel, "smoke_tyre1", {-90, 70}, 62.0f);
    PreviewTyre(panel, "smoke_tyre2", {90, 70}, 62.0f);
    const auto& sets = SmokeSets();
    auto* grid = CarouselRow(panel, "colors", -64, static_cast<int>(sets.size()), "smokeShop");
    for (std::size_t i = 0; i < sets.size(); ++i) {
        auto* item = CarouselItem(grid->gameObject(), grid, std::string("Smoke") + sets[i].name, static_cast<int>(i), 10 + static_cast<int>(i));
        auto* swatch = Swatch(item, sets[i].colours, {88, 22}, 106);
        // Raises the colours to make room for the set's name below them.
        swatch->transform()->SetLocalPosition({0, 8, 0});
        theme::Literal(item, "Name", sets[i].name, {0, -16}, TextSize::kSmall - 4, Colours::kTextDim, 106);
        auto* choice = item->AddComponent<ColorButton>();
        // Gives the choice access to the swatch and so to its colour set; the item holds no second
        // copy.
        choice->ppg = swatch;
    }
    return root;
}

GameObject* BuildBuyEffect() {
    auto* root = ScreenRoot("BuyEffect");
    auto* panel = ShopPanel(root, "Effects", {640, 320});
    root->AddComponent<BuyEffect>();
    Balance(panel, "EffectCount", kGlyphMagic, {240, 130});
    theme::Text(panel, "Hint", "Breaks when you hit it", {0, 70}, TextSize::kSmall, Colours::kTextDim, 102);
    const char* const effects[] = {"TNT", "Glass"};
    auto* grid = CarouselRow(panel, "effects", -10, 2, "effectShop");
    std::vector<EffectButton*> items;
    for (int i = 0; i < 2; ++i) {
        auto* item = CarouselItem(grid->gameObject(), grid, std::string(effects[i]) + "Effect", i, 10 + i);
        theme::Literal(item, "Name", effects[i], {}, TextSize::kBody, Colours::kText, 106);
        auto* choice = item->AddComponent<EffectButton>();
        choice->effect = effects[i];
        items.push_back(choice);
    }
    // Links the two as neighbours; the outer sides stay unset, so the pair has two ends and does
    // not wrap round. The index order here matches their places from left to right.
    items[0]->Right = items[1];
    items[1]->Left = items[0];
    root->AddComponent<BuyEffectGui>()->grid = grid;
    return root;
}

// ---- the photo mode

// The photo screen's way back: the screen goes at the end of the frame, which ends the mode.
class PhotoModeBack : public engine::Behaviour {
public:
    PhotoModeBack() { RegisterMessage("OnClick", &PhotoModeBack::OnClick); }
    PhotoModeBack(const PhotoModeBack& other) : engine::Behaviour(other) { RegisterMessage("OnClick", &PhotoModeBack::OnClick); }
    void OnClick() {
        // Looked up at the click, so a second click after the mode has gone finds nothing and does
        // no harm.
        if (DirectorGarage* photo = DirectorGarage::instance.get()) engine::Destroy(photo->gameObject());
    }
};

GameObject* FilterButton(GameObject* bar, DirectorGarage* photo, const std::string& name, const std::string& glyph, float x,
                         const std::string& message, int order) {
    auto* button = ShopButton(bar, name, "", {x, 0}, {64, 56}, "", order, theme::ButtonStyle::Secondary, 104);
    theme::Icon(button, "icon", glyph, {}, TextSize::kBody, Colours::kText, 106);
    // The accent twin has the same glyph in the same place. Here the whole object is inactive, not
    // just its widget.
    theme::Icon(button, "icon_d", glyph, {}, TextSize::kBody, Colours::kAccent, 106)->gameObject()->SetActive(false);
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    // Sends to the object of the photo mode, so the function name must be a message that
    // DirectorGarage handles.
    send->target = photo->gameObject();
    send->functionName = message;
    return button;
}

GameObject* BuildDirectorGarage() {
    auto* root = ScreenRoot("DirectorGarage");
    auto* photo = root->AddComponent<DirectorGarage>();
    // The two limits lie 8 units apart, so eight equal steps come to 1 unit each; changing a limit
    // changes the step as well.
    photo->maxZoomIn = -3.5f;
    photo->maxZoomOut = -11.5f;
    photo->steps = 8;
    auto* bar = theme::Node(root, "Controls", {0, -300});
    theme::Panel(bar, "Background", {}, {560, 76}, 100);
    // The same bar holds the zoom, filter, hide and back buttons, so whatever is done to the
    // effects panel reaches them all.
    photo->effectsPanel = bar;
    auto zoom = [&](const std::string& name, const std::string& glyph, float x, const std::string& message, int order) {
        auto* button = ShopButton(bar, name, "", {x, 0}, {64, 56}, glyph, order, theme::ButtonStyle::Secondary, 104);
        auto* send = button->AddComponent<engine::UIButtonMessage>();
        send->target = root;
        send->functionName = message;
    };
    // Buttons 64 wide stand 74 apart from -230 to 66; the wider Back covers 116 to 276 and ends
    // just inside the bar's edge at 280.
    zoom("ZoomInButton", kGlyphZoomIn, -230, "ZoomIn", 1);
    zoom("ZoomOutButton", kGlyphZoomOut, -156, "ZoomOut", 2);
    // Focus is added before blur, and their places in this list follow that order.
    photo->defaultEffects.emplace_back(FilterButton(bar, photo, "FocusButton", kGlyphCrosshairs, -82, "FocusClicked", 3));
    photo->defaultEffects.emplace_back(FilterButton(bar, photo, "BlurButton", kGlyphTint, -8, "BlurClicked", 4));
    auto* hide = ShopButton(bar, "HideButton", "", {66, 0}, {64, 56}, kGlyphEyeSlash, 5, theme::ButtonStyle::Secondary, 104);
    hide->AddComponent<HideGuiButton1>();
    auto* back = ShopButton(bar, "PhotoModeBack", "Back", {196, 0}, {160, 56}, kGlyphCamera, 6, theme::ButtonStyle::Primary, 104);
    back->AddComponent<PhotoModeBack>();
    return root;
}

GameObject* BuildVideoCarsScreen() {
    auto* root = ScreenRoot("VideoCars");
    auto* panel = ShopPanel(root, "Free cars", {760, 360});
    theme::Text(panel, "Hint", "Watch videos to unlock these cars", {0, 110}, TextSize::kSmall, Colours::kTextDim, 102);
    auto* view = theme::Node(panel, "CarsView", {-264, 20});
    auto* table = view->AddComponent<engine::UITable>();
    table->columns = 4;
    table->padding = {8, 8};
    for (int i = 0; i < 4; ++i) {
        auto* cell = theme::Node(view, "VideoCar" + std::to_string(i));
        theme::Picture(cell, "Frame", theme::Sprites::kPanel, {}, {160, 80}, Colours::kPanelLight, 103);
        auto* pictureNode = theme::Node(cell, "Picture");
        // The scale is the picture's size, so it has a node of its own; on the cell it would
        // stretch the frame and the press area too.
        pictureNode->transform()->SetLocalScale({128, 64, 1});
        pictureNode->AddComponent<engine::UITexture>()->SetDepth(104);
        auto* picture = pictureNode->AddComponent<UITextureDynamic>();
        picture->file = "CarIcons";
        auto* button = cell->AddComponent<CarButton>();
        // The button is given the picture's component so that it can reach its own cell's icon;
        // the four cells are built alike and differ only in name and keyboard order.
        button->icon = picture;
        theme::MakePressable(cell, {160, 80}, 10 + i);
    }
    root->AddComponent<VideoCars>()->CarsView = view;
    return root;
}

} // namespace

void RegisterShopScreens() {
    // Only the function is stored and nothing is built here, which is why the builders cannot
    // count on a garage being there. The name is the one the screen is asked for by.
    engine::Resources::RegisterTemplate("VideoCars", &BuildVideoCarsScreen);
    // The arena's page in full, over the dialogs' bare title page of that name.
    engine::Resources::RegisterTemplate("SoccerArenaInfoPage", &BuildSoccerArenaInfoPage);
    // The path is made by the same helper the picture component offers, so both sides agree on it.
    // The white and the grey car are one drawing in two inks, the grey under the "_d" name.
    engine::Resources::RegisterAsset(UITextureDynamic::PicturePath("freecar", false), [] { return FreeCarPicture(Color::white()); });
    engine::Resources::RegisterAsset(UITextureDynamic::PicturePath("freecar_d", false),
                                     [] { return FreeCarPicture({0.45f, 0.45f, 0.5f, 1.0f}); });
    RegisterFuelPictures();
    engine::Resources::RegisterTemplate("BuySmoke", &BuildBuySmoke);
    engine::Resources::RegisterTemplate("BuyEffect", &BuildBuyEffect);
    engine::Resources::RegisterTemplate("DirectorGarage", &BuildDirectorGarage);
}

} // namespace content
