/*
 * Builds the garage's paint editor out of code: the tool bar, the four tab panels, the decal
 * tools, the drag handles with their own camera, the viewing poses and the animations. The
 * builders share one ProjectorNGUI component, whose fields they fill with the objects it will
 * show, hide and animate. Most buttons hold no logic and send a named message to the object
 * carrying that component. BuildPaintEditor keeps the root inactive until those fields are set and
 * wakes it last. RegisterPaintEditorContent separately registers the wheel models, purchase
 * dialogs and message banners as templates, which are built on demand.
 */
#include "content/PaintEditorContent.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ClassicEditorContent.h"
#include "content/DecalPictures.h"
#include "content/GarageInterface.h"
#include "content/HudContent.h"
#include "content/MessageBanners.h"
#include "content/ScreenShotView.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UITexture.h"
#include "paint/CreatedDecalButtonNGUI.h"
#include "paint/DecalColorButton.h"
#include "paint/DecalGizmo.h"
#include "paint/DecalGizmoTransform.h"
#include "paint/DecalGroupButton.h"
#include "paint/DecalImageNGUI.h"
#include "paint/MoveSelectionGUI.h"
#include "paint/ProjectorNGUI.h"
#include "paint/PropsButton.h"
#include "paint/WheelButton.h"
#include "profile/InAppItem.h"
#include "ui/BackKeyTarget.h"
#include "ui/UITextureDynamic.h"
#include "ui/UIToggle.h"

namespace content {
namespace paint_editor {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;
using Pivot = engine::UIWidget::Pivot;

// Font Awesome 4 glyphs of the editor's buttons.
constexpr const char* kGlyphImage = "\xef\x80\xbe";     // f03e
constexpr const char* kGlyphTint = "\xef\x81\x83";      // f043
constexpr const char* kGlyphWheel = "\xef\x87\x8e";     // f1ce
constexpr const char* kGlyphMagic = "\xef\x83\x90";     // f0d0
constexpr const char* kGlyphBrush = "\xef\x87\xbc";     // f1fc
constexpr const char* kGlyphCamera = "\xef\x80\xb0";    // f030
constexpr const char* kGlyphTrash = "\xef\x87\xb8";     // f1f8
constexpr const char* kGlyphClone = "\xef\x83\x85";     // f0c5
constexpr const char* kGlyphFlipX = "\xef\x81\xbe";     // f07e
constexpr const char* kGlyphFlipY = "\xef\x81\xbd";     // f07d
constexpr const char* kGlyphUp = "\xef\x85\x88";        // f148
constexpr const char* kGlyphDown = "\xef\x85\x89";      // f149
constexpr const char* kGlyphEraser = "\xef\x84\xad";    // f12d
constexpr const char* kGlyphCube = "\xef\x86\xb2";      // f1b2

// Panels 400 wide centred at -420 cover x from -620 to -220. The tool bar, 240 wide at 520, covers
// 400 to 640, so the middle stays free.
constexpr float kPanelX = -420.0f;          // the tab panels sit on the left, the car stays in view
constexpr Vector2 kPanelSize{400.0f, 560.0f};
constexpr float kToolBarX = 520.0f;
// Shared by the panel slides, the garage animator's clips and the interface camera's exit, so
// these movements last equally long.
constexpr float kClipSeconds = 0.3f;
constexpr float kTile = 72.0f;

// The swatches of decals and body paint.
const Color kPalette[] = {
    {0.95f, 0.95f, 0.95f, 1}, {0.08f, 0.08f, 0.09f, 1}, {0.86f, 0.12f, 0.12f, 1}, {0.96f, 0.50f, 0.08f, 1},
    {0.98f, 0.84f, 0.10f, 1}, {0.20f, 0.72f, 0.26f, 1}, {0.10f, 0.62f, 0.72f, 1}, {0.14f, 0.30f, 0.86f, 1},
    {0.52f, 0.20f, 0.78f, 1}, {0.92f, 0.36f, 0.66f, 1}, {0.55f, 0.56f, 0.60f, 1}, {0.45f, 0.28f, 0.14f, 1},
};

// Free wheels first; the rest are store items "jqs_wheel_" + number.
struct WheelOffer {
    // Forms both the item id and the model names: 5 gives "jqs_wheel_5" in the rim panel and
    // "Alloy_5" with its variants among the templates.
    int number;
    const char* name;
    Color rim;
    // Read in two places: a free wheel's item is unlocked from the start, and no wheel template is
    // registered for it.
    bool free;
};
const WheelOffer kWheels[] = {
    {1, "Classic", {0.75f, 0.76f, 0.80f, 1}, true}, {3, "Sport", {0.20f, 0.20f, 0.22f, 1}, true},
    {5, "Gold Star", {0.90f, 0.72f, 0.20f, 1}, false}, {6, "Crimson", {0.80f, 0.10f, 0.12f, 1}, false},
    {7, "Azure", {0.15f, 0.40f, 0.90f, 1}, false},     {8, "Lime", {0.45f, 0.85f, 0.20f, 1}, false},
};

struct PropOffer {
    // An empty id stands for taking the prop off; it is still passed on to the button as it is.
    const char* id;
    const char* name;
    const char* storeId;   // empty: free
};
const PropOffer kProps[] = {{"", "No prop", ""}, {"Spoiler_1", "Spoiler", ""}};

// Each name becomes a banner template "Messages/" + name, so a banner is found only under the
// exact spelling used here.
const char* const kToasts[] = {"FlipX",       "FlipY",     "Mirror",     "PaintThrough", "CloneDecal",
                               "DeleteDecal", "Clear",     "SaveDecal",  "FrontWheel",   "RearWheel",
                               "BothWheels",  "CameraLeft", "CameraFront", "CameraRight", "CameraBack",
                               "CameraTop"};

// ---- small content components

// The handles' camera draws only while the editor edits.
class EditorOnlyCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::UICamera> events;

protected:
    // Follows doEdit every frame and counts a missing editor as not editing. It switches the two
    // components and not their object, so this behaviour stays active and can turn them on again.
    // The comparison first avoids setting a state that already holds.
    void OnLateFrame() override {
        ProjectorNGUI* editor = ProjectorNGUI::Instance.get();
        const bool on = editor && editor->doEdit;
        if (cam && cam->enabled() != on) cam->SetEnabled(on);
        if (events && events->enabled() != on) events->SetEnabled(on);
    }
    // Both references go through the map, so a further Ref member of this class needs its own line
    // here.
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(cam);
        map.Remap(events);
    }
};

// The "Classic editor" button.
class OpenClassicEditorButton : public engine::Behaviour {
public:
    OpenClassicEditorButton() { RegisterMessage("OnClick", &OpenClassicEditorButton::OnClick); }
    void OnClick() { OpenClassicEditor(); }
};

// ---- builders

GameObject* Child(GameObject* parent, const std::string& name, Vector3 at = Vector3::zero()) {
    // A null parent leaves the object at the top of the scene, which the handles' camera, the
    // poses and the garage scene rely on. With a parent, the position is taken in the parent's
    // space, because it is set after the parenting.
    auto* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    return go;
}

// A themed button that sends message to the editor.
GameObject* EditorButton(GameObject* parent, GameObject* editor, const std::string& name, const std::string& key,
                         Vector2 pos, Vector2 size, const std::string& message, const std::string& glyph = "",
                         theme::ButtonStyle style = theme::ButtonStyle::Secondary, int order = 0) {
    // The message is sent by name, so the text has to match one the target handles; a misspelt
    // name still compiles. An empty message adds no sender, as for the "ClassicEditor" button,
    // whose click is handled by a component of its own.
    auto* go = theme::Button(parent, name, key, pos, size, 20, style, glyph);
    if (auto* nav = go->GetComponent<engine::UIKeyNavigation>()) nav->order = order;
    if (!message.empty()) {
        auto* send = go->AddComponent<engine::UIButtonMessage>();
        send->target = editor;
        send->functionName = message;
    }
    return go;
}

// A square icon button (tools, axles, finishes).
constexpr Vector2 kIconButton{52.0f, 52.0f};
// The glyph is not passed to EditorButton but added as a separate icon at depth 24, so it lies
// above the button's own depth of 20 and below the toggle frame at 26.
GameObject* IconButton(GameObject* parent, GameObject* editor, const std::string& name, const std::string& glyph,
                       Vector2 pos, const std::string& message, int order) {
    auto* go = EditorButton(parent, editor, name, "", pos, kIconButton, message, "", theme::ButtonStyle::Plain, order);
    theme::Icon(go, "Icon", glyph, {}, TextSize::kBody, Colours::kText, 24);
    return go;
}

// A two-state toggle on a button: a lit frame while on.
UIToggle* AddToggle(GameObject* button, Vector2 size) {
    // The frame is 8 units larger than the button, 4 on each side, so it shows around the edge: a
    // 52 by 52 button gets a 60 by 60 frame.
    auto* lit = theme::Picture(button, "On", theme::Sprites::kFrame, {}, size + Vector2(8.0f, 8.0f), Colours::kSelection, 26);
    auto* toggle = button->AddComponent<UIToggle>();
    toggle->on = lit->gameObject();
    // Comes after the assignment of on, so that the frame is already known when the toggle is put
    // into its off state.
    toggle->SetState(false);
    return toggle;
}

// A caption text with a small label under it (the tools' names).
void Caption(GameObject* button, const std::string& key, float below) {
    theme::Text(button, "Caption", key, {0.0f, -below}, 12, Colours::kTextDim, 24);
}

// The empty path addresses the object that carries the animation. Only x and y have curves, so z
// keeps its value, and ClampForever holds the end position once the 0.3 seconds have passed.
std::shared_ptr<engine::AnimationClip> Slide(const std::string& name, Vector3 from, Vector3 to) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName(name);
    clip->wrapMode = engine::WrapMode::ClampForever;
    clip->SetCurve("", "localPosition.x", engine::AnimationCurve::Linear(0.0f, from.x, kClipSeconds, to.x));
    clip->SetCurve("", "localPosition.y", engine::AnimationCurve::Linear(0.0f, from.y, kClipSeconds, to.y));
    return clip;
}

// The slide ends where the object stands at the time of the call, so place the object first and
// move it in the builder, not afterwards. A tab panel at x = -420 with a start of -920 travels 500
// units to the right. Nothing plays until the clip is started by its name.
engine::Animation* AddSlide(GameObject* go, const std::string& clip, Vector3 from) {
    auto* animation = go->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->AddClip(Slide(clip, from, go->transform()->localPosition()), clip);
    return animation;
}

// The size lies in the node's scale, so anything parented below the picture would be stretched by
// it. That is why the callers make captions, locks and frames siblings of the picture and not its
// children.
UITextureDynamic* DynamicPicture(GameObject* parent, const std::string& name, const std::string& file, Vector2 pos,
                                 Vector2 size, int depth, Color tint = Color::white()) {
    auto* go = theme::Node(parent, name, pos);
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    go->AddComponent<engine::UITexture>()->SetDepth(depth);
    auto* picture = go->AddComponent<UITextureDynamic>();
    picture->defaultFile = file;
    picture->file = file;
    picture->color = tint;
    return picture;
}

// While part is shown, the back key presses button.
void BackKey(GameObject* part, GameObject* button) { part->AddComponent<BackKeyTarget>()->target = button; }

// A panel of the left side with its title and a close button sending close to the editor.
GameObject* TabPanel(GameObject* root, GameObject* editor, const std::string& name, const std::string& title,
                     const std::string& close) {
    // The close argument is the same toggle message that the tab's button in the tool bar sends,
    // so closing takes the same path through the editor as pressing the tab again. The back key
    // does it too, by way of the close button. Order 99 puts that button behind the panel's
    // contents in the key order.
    auto* panel = theme::Node(root, name, {kPanelX, 0.0f});
    theme::Panel(panel, "Background", {}, kPanelSize, 10);
    theme::Text(panel, "Title", title, {-kPanelSize.x * 0.5f + 24.0f, kPanelSize.y * 0.5f - 34.0f}, TextSize::kBody,
                Colours::kText, 14, Pivot::Left);
    auto* back = EditorButton(panel, editor, "CloseTabButton", "", {kPanelSize.x * 0.5f - 36.0f, kPanelSize.y * 0.5f - 34.0f},
                              {52.0f, 52.0f}, close, "", theme::ButtonStyle::Plain, 99);
    theme::Icon(back, "Icon", theme::Glyphs::kTimes, {}, TextSize::kBody, Colours::kText, 24);
    BackKey(panel, back);
    return panel;
}

// The choice's click: a short falling tone.
std::shared_ptr<engine::AudioClip> SwatchClick() {
    // Made on the first call and kept for the whole run, so the selectors of swatches, wheels and
    // props share one clip.
    static std::shared_ptr<engine::AudioClip> clip;
    if (clip) return clip;
    // 22050 / 25 gives 882 samples, a click of 0.04 seconds.
    constexpr int kRate = 22050, kSamples = kRate / 25;
    clip = engine::AudioClip::Create("EditorClick", kSamples, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(kSamples));
    for (int i = 0; i < kSamples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(kSamples);
        // The phase is 2400t - 12000t² cycles, so the pitch is its slope, 2400 - 24000t: it falls
        // from 2400 Hz to about 1440 Hz at 0.04 seconds, not to the 1920 the bracket alone
        // suggests. The fade runs from 1 towards 0, so the tone ends without a crack, and 0.2
        // keeps it quiet.
        data[static_cast<std::size_t>(i)] = 0.2f * fade * std::sin(6.2831853f * (2400.0f - 12000.0f * t) * t);
    }
    clip->SetData(data, 0);
    return clip;
}

// One selector serves a whole group: each button of the group gets the same pointer, so a single
// frame marks the current choice. Callers pass a size a little above their buttons', such as 58
// for swatches of 52 or 308 by 64 for props of 300 by 56, to leave a rim visible.
MoveSelectionGUI* Selector(GameObject* holder, GameObject* sound_parent, Vector2 size) {
    auto* frame = theme::Picture(holder, "SelectionFrame", theme::Sprites::kFrame, {}, size, Colours::kSelection, 28);
    auto* selector = sound_parent->AddComponent<MoveSelectionGUI>();
    selector->selectionUI = frame->gameObject();
    selector->selectionSound = SwatchClick();
    return selector;
}

// Lays the palette out row by row with a step of 64. With first at (-120, 190) and 4 columns,
// colour 5 falls in column 1 of row 1, at (-56, 126). Columns must not be zero, as it divides the
// index. The key orders run from order to order + 11, so leave twelve numbers free after the one
// passed in.
void Swatches(GameObject* parent, Vector2 first, int columns, const std::string& stem, int order) {
    auto* holder = theme::Node(parent, stem + "Swatches");
    MoveSelectionGUI* selector = Selector(holder, holder, {58.0f, 58.0f});
    int i = 0;
    for (const Color& c : kPalette) {
        const Vector2 at(first.x + static_cast<float>(i % columns) * 64.0f, first.y - static_cast<float>(i / columns) * 64.0f);
        auto* go = theme::Node(holder, stem + std::to_string(i), at);
        theme::Picture(go, "Back", theme::Sprites::kButton, {}, {52.0f, 52.0f}, Colours::kPanelLight, 20);
        theme::MakePressable(go, {52.0f, 52.0f}, order + i);
        auto* swatch = go->AddComponent<DecalColorButton>();
        // The picture file is plain "White" for each swatch; the palette colour is applied as its
        // tint.
        swatch->icon = DynamicPicture(go, "Colour", "White", {}, {40.0f, 40.0f}, 22, c);
        swatch->Selector = selector;
        ++i;
    }
}

// ---- the decal tab

void DecalTiles(GameObject* group, const DecalCategory& category) {
    int i = 0;
    for (const std::string& file : category.files) {
        // Four tiles to a row, 88 apart across and 84 down. Tile 5 is the second of the second
        // row: x = -132 + 88 = -44 and y = 110 - 84 = 26.
        const Vector2 at(-132.0f + static_cast<float>(i % 4) * (kTile + 16.0f), 110.0f - static_cast<float>(i / 4) * (kTile + 12.0f));
        auto* tile = theme::Node(group, "Tile" + std::to_string(i), at);
        theme::Picture(tile, "Back", theme::Sprites::kButton, {}, {kTile, kTile}, Colours::kPanelLight, 20);
        theme::MakePressable(tile, {kTile, kTile}, 10 + i);
        // Coloured decals are shown with a white tint, which leaves their own colours alone; the
        // others take the text colour so that they stand out on the tile.
        DynamicPicture(tile, "Picture", file, {}, {kTile - 14.0f, kTile - 14.0f}, 22,
                       category.colored ? Color::white() : Colours::kText);
        auto* add = tile->AddComponent<DecalImageNGUI>();
        add->isText = category.isText;
        add->colored = category.colored;
        // The group number is the category's position in the list, found by pointer distance. The
        // parameter must therefore refer to an element of DecalCategories() itself; with a copy
        // the subtraction would have no meaning. Reordering the categories changes these numbers.
        add->groupId = static_cast<std::int32_t>(&category - DecalCategories().data());
        ++i;
    }
}

void DecalGroupsList(GameObject* panel, GameObject* editor, ProjectorNGUI* ngui) {
    // The category buttons and the tile pages are siblings at the same spot, so the editor can
    // swap one node for the other. The "SubBack" button sits on the pages' node and is seen only
    // with them.
    auto* groups = theme::Node(panel, "DecalGroups", {0.0f, -10.0f});
    auto* sub = theme::Node(panel, "DecalSubGroups", {0.0f, -10.0f});
    BackKey(sub, EditorButton(sub, editor, "SubBack", "Categories", {-100.0f, 190.0f}, {170.0f, 44.0f}, "subBack",
                              theme::Glyphs::kChevronLeft, theme::ButtonStyle::Secondary, 1));
    int i = 0;
    for (const DecalCategory& category : DecalCategories()) {
        auto* button = theme::Button(groups, "Group_" + category.name, "Decal " + category.name,
                                     {0.0f, 180.0f - static_cast<float>(i) * 66.0f}, {300.0f, 56.0f}, 20,
                                     theme::ButtonStyle::Secondary, kGlyphImage);
        button->GetComponent<engine::UIKeyNavigation>()->order = 10 + i;
        auto* container = theme::Node(sub, category.name);
        DecalTiles(container, category);
        // The page is filled first and then hidden, and its button keeps the reference to it. The
        // pages overlap, so only the one being looked at should be active.
        container->SetActive(false);
        button->AddComponent<DecalGroupButton>()->group = container;
        // A category without a store id is free: it gets neither a lock icon nor an item
        // component.
        if (!category.storeId.empty()) {
            auto* lock = theme::Icon(button, "Lock", theme::Glyphs::kLock, {126.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 26);
            auto* item = button->AddComponent<InAppItem>();
            item->id = category.storeId;
            item->lockGUI = lock->gameObject();
        }
        ++i;
    }
    ngui->DecalGroups = groups;
    ngui->DecalSubGroups = sub;
}

// The list of placed decals on the right, with its count and the clear button.
void PlacedDecalList(GameObject* root, GameObject* editor, ProjectorNGUI* ngui, GameObject* decalPanel) {
    // The list hangs below the decal panel, so it slides and hides with that tab. Its offset
    // undoes the panel's own: 420 + 490 = 910 inside the panel is x = 490 on the screen.
    auto* list = theme::Node(decalPanel, "CreatedDecals", {-kPanelX + 490.0f, 0.0f});
    theme::Panel(list, "Background", {}, {300.0f, kPanelSize.y}, 10);
    theme::Text(list, "Title", "Your decals", {-126.0f, 246.0f}, TextSize::kSmall, Colours::kText, 14, Pivot::Left);
    ngui->createdDecalsCountLabel = theme::Literal(list, "Count", "0/50", {126.0f, 246.0f}, TextSize::kSmall,
                                                   Colours::kTextDim, 14, Pivot::Right);
    // An empty node at the table's starting point. The editor gets its transform beside the
    // table's node, so the starting place stays known if the table is moved.
    auto* home = theme::Node(list, "ListHome", {-110.0f, 200.0f});
    auto* cam = theme::Node(list, "CreatedDecalCam", {-110.0f, 200.0f});
    auto* table = cam->AddComponent<engine::UITable>();
    table->columns = 5;
    table->padding = {3.0f, 3.0f};
    ngui->createdDecalCam = cam;
    ngui->orginalCreatedDecalsCamPos = home->transform();
    // The template of one placed-decal button, kept hidden; the editor copies it into the list.
    auto* item = theme::Node(cam, "CreatedDecalButton");
    theme::MakePressable(item, {48.0f, 48.0f}, 30);
    auto* button = item->AddComponent<CreatedDecalButtonNGUI>();
    button->background = DynamicPicture(item, "Background", "Button", {}, {48.0f, 48.0f}, 20);
    button->image = DynamicPicture(item, "Image", "White", {}, {38.0f, 38.0f}, 22);
    item->SetActive(false);
    ngui->CreatedDecalButtonTemplate = button;
    EditorButton(list, editor, "ClearButton", "Clear all", {0.0f, -244.0f}, {200.0f, 44.0f}, "Clear", kGlyphEraser,
                 theme::ButtonStyle::Secondary, 60);
    (void)root;
}

// The tools of the selected decal: a row across the top and the swatches along the bottom.
void DecalTools(GameObject* root, GameObject* editor, ProjectorNGUI* ngui) {
    // The nine tools are centred on this node: from x = -240 in steps of 60, the five of the table
    // take -240 to 0 and the four single ones 60 to 240.
    auto* tools = theme::Node(root, "DecalTools", {60.0f, 306.0f});
    struct Tool {
        const char* name;
        const char* glyph;
        const char* message;
        const char* caption;
    };
    const Tool toggles[] = {{"Mirror", kGlyphFlipX, "Mirror", "Mirror"},
                            {"FlipX", kGlyphFlipX, "FlipX", "Flip X"},
                            {"FlipY", kGlyphFlipY, "FlipY", "Flip Y"},
                            {"PaintThrough", kGlyphTint, "PaintThrough", "Paint through"},
                            {"Clone", kGlyphClone, "CloneDecal", "Clone"}};
    constexpr float kStep = 60.0f;
    float x = -240.0f;
    int order = 40;
    // Filled in the order of the table above and read back by index below. Moving a table row
    // without its assignment would light the wrong tool's frame.
    std::vector<UIToggle*> made;
    for (const Tool& t : toggles) {
        auto* b = IconButton(tools, editor, t.name, t.glyph, {x, 0.0f}, t.message, order++);
        Caption(b, t.caption, 36.0f);
        made.push_back(AddToggle(b, kIconButton));
        x += kStep;
    }
    ngui->MirrorUI = made[0];
    ngui->FlipXUI = made[1];
    ngui->FlipYUI = made[2];
    ngui->PaintThroughUI = made[3];
    ngui->CloneUI = made[4];
    // x and order simply run on from the loop, so a tool added to the table pushes these four
    // along and shifts their key order too.
    auto* front = IconButton(tools, editor, "BringFront", kGlyphUp, {x, 0.0f}, "BringDecalFront", order++);
    Caption(front, "To front", 36.0f);
    x += kStep;
    auto* back = IconButton(tools, editor, "SendBack", kGlyphDown, {x, 0.0f}, "SendDecalBack", order++);
    Caption(back, "To back", 36.0f);
    x += kStep;
    auto* del = IconButton(tools, editor, "Delete", kGlyphTrash, {x, 0.0f}, "DeleteDecal", order++);
    Caption(del, "Delete", 36.0f);
    x += kStep;
    auto* done = IconButton(tools, editor, "Done", theme::Glyphs::kCheck, {x, 0.0f}, "SaveDecal", order++);
    Caption(done, "Done", 36.0f);
    ngui->BringDecalFrontButton = front;
    ngui->SendDecalBackButton = back;
    ngui->DeleteDecalUI = del;
    ngui->SaveDecalUI = done;
    auto* paint = theme::Node(root, "DecalPaintPanel", {0.0f, -318.0f});
    theme::Panel(paint, "Background", {}, {790.0f, 76.0f}, 10);
    // All twelve colours in one row: from -352 in steps of 64 the last one stands at +352, so the
    // row is centred in the 790 wide panel. The key orders 70 to 81 follow those of the tools, 40
    // to 48.
    Swatches(paint, {-352.0f, 0.0f}, 12, "DecalColor", 70);
    ngui->DecalPaintPanel = paint;
    BackKey(paint, done);   // a selected decal: back is done with it
    // Shown by the editor while a decal is selected.
    paint->SetActive(false);
    // Hides each button and leaves the row's node active, so the editor can show a tool through
    // its own reference. It has to follow the last tool, or that one would start visible.
    for (engine::Transform* tool : tools->transform()->children()) tool->gameObject()->SetActive(false);
}

// Returns the panel for the caller to store, while the parts inside it are stored in the editor
// here. The slide is added last, when the panel already stands at its resting place.
GameObject* DecalPanel(GameObject* root, GameObject* editor, ProjectorNGUI* ngui) {
    auto* panel = TabPanel(root, editor, "DecalsPanel", "Decals", "ToggleDecalPaint");
    DecalGroupsList(panel, editor, ngui);
    PlacedDecalList(root, editor, ngui, panel);
    ngui->decalAnim = AddSlide(panel, "ProjectorDecal", {kPanelX - 500.0f, 0.0f, 0.0f});
    return panel;
}

// ---- body paint, rims, props

GameObject* BodyPaintPanel(GameObject* root, GameObject* editor, ProjectorNGUI* ngui) {
    auto* panel = TabPanel(root, editor, "BodyPaintPanel", "Body paint", "ToggleBodyPaint");
    // Four columns make three rows of the twelve colours, at y = 190, 126 and 62, well above the
    // finish buttons at -200. Their key orders 10 to 21 also stay below the finishes' 40 and 41.
    Swatches(panel, {-120.0f, 190.0f}, 4, "BodyColor", 10);
    auto* metal = EditorButton(panel, editor, "Metal", "Metallic", {-90.0f, -200.0f}, {160.0f, 52.0f}, "SwitchToMetalCube",
                               kGlyphCube, theme::ButtonStyle::Secondary, 40);
    auto* matt = EditorButton(panel, editor, "Matt", "Matt", {90.0f, -200.0f}, {160.0f, 52.0f}, "SwitchToMattCube",
                              kGlyphCube, theme::ButtonStyle::Secondary, 41);
    // The toggles only light the frames. Pressing a finish sends its message to the editor, which
    // holds both toggles and so can keep them in step with the car.
    ngui->MetalCubeButton = AddToggle(metal, {160.0f, 52.0f});
    ngui->MattCubeButton = AddToggle(matt, {160.0f, 52.0f});
    ngui->bodyPaintAnim = AddSlide(panel, "ProjectorBodyPaint", {kPanelX - 500.0f, 0.0f, 0.0f});
    return panel;
}

GameObject* RimPanel(GameObject* root, GameObject* editor, ProjectorNGUI* ngui) {
    auto* panel = TabPanel(root, editor, "RimPanel", "Rims", "ToggleRimPaint");
    auto* axles = theme::Node(panel, "Axles", {0.0f, 210.0f});
    // Each pair gives the short name and the message. The name is used twice, as "FrontWheels" for
    // the object and "Wheels_Front" for the text key.
    const std::pair<const char*, const char*> axleButtons[] = {
        {"Front", "setWheelTypeToFront"}, {"Rear", "setWheelTypeToRear"}, {"Both", "setWheelTypeToBoth"}};
    std::vector<UIToggle*> toggles;
    float x = -120.0f;
    int order = 10;
    for (auto [name, message] : axleButtons) {
        auto* b = EditorButton(axles, editor, std::string(name) + "Wheels", std::string("Wheels_") + name, {x, 0.0f},
                               {110.0f, 46.0f}, message, "", theme::ButtonStyle::Secondary, order++);
        toggles.push_back(AddToggle(b, {110.0f, 46.0f}));
        x += 120.0f;
    }
    // The indices follow axleButtons: front, rear, both. Change the two together.
    ngui->frontWheelToggle = toggles[0];
    ngui->rearWheelToggle = toggles[1];
    ngui->bothWheelsToggle = toggles[2];
    auto* wheels = theme::Node(panel, "Wheels", {0.0f, 0.0f});
    MoveSelectionGUI* selector = Selector(wheels, wheels, {164.0f, 104.0f});
    int i = 0;
    for (const WheelOffer& w : kWheels) {
        // Two columns, 180 apart, and rows 116 apart. Wheel index 3 gets x = -90 + 180 = 90 and y
        // = 110 - 116 = -6; the six wheels fill three rows, down to y = -122.
        const Vector2 at(-90.0f + static_cast<float>(i % 2) * 180.0f, 110.0f - static_cast<float>(i / 2) * 116.0f);
        auto* go = theme::Node(wheels, "Wheel_" + std::to_string(w.number), at);
        theme::Picture(go, "Back", theme::Sprites::kButton, {}, {156.0f, 96.0f}, Colours::kPanelLight, 20);
        theme::MakePressable(go, {156.0f, 96.0f}, 20 + i);
        // The offers share one rim picture and differ by its tint, so a new wheel needs a colour
        // in the table but no picture of its own.
        DynamicPicture(go, "Rim", "decals/shapes_2", {0.0f, 10.0f}, {52.0f, 52.0f}, 22, w.rim);
        theme::Literal(go, "Name", w.name, {0.0f, -32.0f}, 14, Colours::kText, 22);
        auto* lock = theme::Icon(go, "Lock", theme::Glyphs::kLock, {60.0f, 30.0f}, TextSize::kSmall, Colours::kTextDim, 26);
        auto* item = go->AddComponent<InAppItem>();
        item->id = "jqs_wheel_" + std::to_string(w.number);
        // Free wheels carry an item and a lock as well, only unlocked from the start. This differs
        // from free props and decal categories, which get no item component.
        item->unlock = w.free;
        item->lockGUI = lock->gameObject();
        auto* button = go->AddComponent<WheelButton>();
        button->WheelType = w.number;
        button->WheelName = w.name;
        button->Selector = selector;
        ++i;
    }
    ngui->rimAnim = AddSlide(panel, "ProjectorRim", {kPanelX - 500.0f, 0.0f, 0.0f});
    return panel;
}

GameObject* PropsPanel(GameObject* root, GameObject* editor, ProjectorNGUI* ngui) {
    auto* panel = TabPanel(root, editor, "PropsPanel", "Props", "ToggleProps");
    auto* props = theme::Node(panel, "Props");
    MoveSelectionGUI* selector = Selector(props, props, {308.0f, 64.0f});
    int i = 0;
    for (const PropOffer& p : kProps) {
        // The test of the first character catches the empty id, so the node is called "Prop_None"
        // and not "Prop_" with nothing after it.
        auto* go = theme::Node(props, std::string("Prop_") + (p.id[0] ? p.id : "None"), {0.0f, 180.0f - static_cast<float>(i) * 76.0f});
        theme::Picture(go, "Back", theme::Sprites::kButton, {}, {300.0f, 56.0f}, Colours::kPanelLight, 20);
        theme::MakePressable(go, {300.0f, 56.0f}, 10 + i);
        theme::Text(go, "Label", p.name, {}, TextSize::kSmall, Colours::kText, 22);
        // Both entries of kProps have an empty store id, so no lock is built for them; an entry
        // with an id gets its lock here without further changes.
        if (p.storeId[0]) {
            auto* item = go->AddComponent<InAppItem>();
            item->id = p.storeId;
            item->lockGUI = theme::Icon(go, "Lock", theme::Glyphs::kLock, {130.0f, 0.0f}, TextSize::kSmall, Colours::kTextDim, 26)->gameObject();
        }
        auto* button = go->AddComponent<PropsButton>();
        button->propId = p.id;
        button->propName = p.name;
        button->Selector = selector;
        ++i;
    }
    ngui->propsAnim = AddSlide(panel, "ProjectorProps", {kPanelX - 500.0f, 0.0f, 0.0f});
    return panel;
}

// ---- tool bar

void ToolBar(GameObject* root, GameObject* editor, ProjectorNGUI* ngui) {
    auto* bar = theme::Node(root, "Pane(Buttons)", {kToolBarX, 0.0f});
    theme::Panel(bar, "Background", {}, {240.0f, 600.0f}, 10);
    struct Tab {
        const char* name;
        const char* key;
        const char* glyph;
        const char* message;
    };
    const Tab tabs[] = {{"EditDecalButton", "Decals", kGlyphImage, "ToggleDecalPaint"},
                        {"EditBodyColorButton", "Body paint", kGlyphTint, "ToggleBodyPaint"},
                        {"EditRimButton", "Rims", kGlyphWheel, "ToggleRimPaint"},
                        {"EditPropsButton", "Props", kGlyphMagic, "ToggleProps"}};
    std::vector<UIToggle*> toggles;
    // The column steps down by 68: the four tabs at 250, 182, 114 and 46, the camera button at -22
    // and the classic editor at -90. "EditorBackButton" has a fixed place at -250, which leaves
    // room for one more entry before the column runs into it.
    float y = 250.0f;
    int order = 0;
    for (const Tab& t : tabs) {
        auto* b = EditorButton(bar, editor, t.name, t.key, {0.0f, y}, {210.0f, 56.0f}, t.message, t.glyph,
                               theme::ButtonStyle::Secondary, order++);
        toggles.push_back(AddToggle(b, {210.0f, 56.0f}));
        y -= 68.0f;
    }
    // Taken by index in the order of tabs, so a new tab belongs at the end of that table or these
    // lines must move with it.
    ngui->EditDecalButton = toggles[0];
    ngui->EditBodyColorButton = toggles[1];
    ngui->EditRimButton = toggles[2];
    ngui->EditPropsButton = toggles[3];
    EditorButton(bar, editor, "SwitchCamera", "Views", {0.0f, y}, {210.0f, 56.0f}, "SwitchCamera", kGlyphCamera,
                 theme::ButtonStyle::Secondary, order++);
    y -= 68.0f;
    auto* classic = EditorButton(bar, editor, "ClassicEditor", "Classic editor", {0.0f, y}, {210.0f, 56.0f}, "", kGlyphBrush,
                                 theme::ButtonStyle::Secondary, order++);
    // Handles the click in place of a message to the editor, for which the button was given an
    // empty message.
    classic->AddComponent<OpenClassicEditorButton>();
    BackKey(bar, EditorButton(bar, editor, "EditorBackButton", "Back", {0.0f, -250.0f}, {210.0f, 56.0f}, "StopEdit",
                              theme::Glyphs::kChevronLeft, theme::ButtonStyle::Primary, 20));
    ngui->ButtonsPanel = bar;
    // Comes in from the right, from x = 920 to 520, opposite to the tab panels.
    ngui->toolsAnim = AddSlide(bar, "ProjectorButtons", {kToolBarX + 400.0f, 0.0f, 0.0f});
}

void ScreenshotButton(GameObject* root, ProjectorNGUI* ngui) {
    auto* shot = theme::Button(root, "prepareScreenShot", "", {604.0f, 318.0f}, {56.0f, 56.0f}, 20, theme::ButtonStyle::Plain);
    shot->GetComponent<engine::UIKeyNavigation>()->order = 98;
    theme::Icon(shot, "Icon", kGlyphCamera, {}, TextSize::kBody, Colours::kText, 24);
    // The view receives the button while it is still active; the button is hidden afterwards and
    // reached again through the editor's reference.
    BuildScreenShotView(root, shot);
    shot->SetActive(false);
    ngui->prepareScreenShot = shot;
}

// ---- the handles

void Handles(ProjectorNGUI* ngui) {
    // The handles' space: an orthographic camera in which one unit is 2000 screen pixels of the
    // 720-high layout, so a handle follows the pointer as the editor moves it.
    constexpr float kUnitsPerPixel = 0.0005f;
    // The camera has no parent, so the editor root's layout and layer do not reach it. It stands
    // far below the garage and sees only the layer of the handles.
    auto* camGo = Child(nullptr, "GizmoCamera", {0.0f, -100.0f, 0.0f});
    camGo->SetLayer(kGizmoLayer);
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // This is half the height of the view: 360 * 0.0005 = 0.18, so 0.36 units cover the 720 pixels
    // of the layout. It must change together with the scale of the gizmo below.
    cam->orthographicSize = 360.0f * kUnitsPerPixel;
    cam->nearClipPlane = -10.0f;
    cam->farClipPlane = 10.0f;
    cam->cullingMask = 1 << kGizmoLayer;
    // Lower than the 10.5 passed for the editor's interface camera, so the panels are drawn over
    // the handles.
    cam->depth = 10.2f;
    // Clears depth alone, which keeps the picture of the car already drawn behind the handles.
    cam->clearFlags = engine::CameraClearFlags::Depth;
    auto* events = camGo->AddComponent<engine::UICamera>();
    events->eventReceiverMask = 1 << kGizmoLayer;
    auto* only = camGo->AddComponent<EditorOnlyCamera>();
    only->cam = cam;
    only->events = events;
    auto* gizmo = Child(camGo, "Gizmo");
    // Lets the parts below be sized in layout pixels: the ring of 96 becomes 96 * 0.0005 = 0.048
    // units. The z scale stays 1.
    gizmo->transform()->SetLocalScale(Vector3(kUnitsPerPixel, kUnitsPerPixel, 1.0f));
    gizmo->AddComponent<engine::UIPanel>();
    theme::Picture(gizmo, "Ring", "SelectionFrame", {}, {96.0f, 96.0f}, Colours::kAccent, 40);
    theme::Icon(gizmo, "Arrows", "\xef\x81\x87", {}, TextSize::kTitle, Colours::kAccent, 42);   // f047 arrows
    theme::MakePressable(gizmo, {96.0f, 96.0f});
    // The handles are for dragging, so they drop the key navigation that comes with being
    // pressable. Removing it at once means it is gone before a frame can offer a handle to the
    // keys.
    engine::DestroyImmediate(gizmo->GetComponent<engine::UIKeyNavigation>());
    gizmo->AddComponent<DecalGizmo>();
    // Being a child of the gizmo, the knob moves with it and keeps its place at the upper right.
    auto* turn = theme::Node(gizmo, "RotateScale", {70.0f, 70.0f});
    theme::Picture(turn, "Knob", theme::Sprites::kButton, {}, {44.0f, 44.0f}, Colours::kSecondary, 40);
    theme::Icon(turn, "Icon", "\xef\x80\xa1", {}, TextSize::kSmall, Colours::kText, 42);   // f021 refresh
    theme::MakePressable(turn, {44.0f, 44.0f});
    engine::DestroyImmediate(turn->GetComponent<engine::UIKeyNavigation>());
    turn->AddComponent<DecalGizmoTransform>();
    // Runs after the last part is made. A part left on another layer would be neither drawn nor
    // pressed, as both masks accept this layer alone.
    SetLayerBelow(camGo, kGizmoLayer);
    ngui->Gizmo = gizmo->transform();
    ngui->GizmoCamera = cam;
}

// ---- viewing poses, car box, garage animator, GUI camera clip

void CameraPoses() {
    auto* poses = Child(nullptr, "camPoses", {0.0f, 0.3f, 0.0f});
    struct Pose {
        const char* name;
        Vector3 at;
    };
    // Offsets from the point the poses look at, 0.3 above the ground. The top pose is moved back
    // by 0.5 so that its view is not exactly vertical, where the direction of up would be
    // undefined for LookAt.
    const Pose list[] = {{"left", {-6.0f, 1.0f, 0.0f}}, {"front", {0.0f, 1.0f, 7.0f}}, {"right", {6.0f, 1.0f, 0.0f}},
                         {"back", {0.0f, 1.0f, -7.0f}}, {"top", {0.0f, 7.0f, -0.5f}}};
    for (const Pose& p : list) {
        auto* go = Child(poses, p.name, p.at);
        go->transform()->LookAt(poses->transform()->position());
    }
}

void GarageAnimator() {
    auto* scene = Child(nullptr, "Garage_Scene");
    auto controller = std::make_shared<engine::RuntimeAnimatorController>();
    // Makes a clip whose curve has the same value at both ends. Both states use 0, so they give
    // the animator something to play without moving the scene.
    auto still = [](const char* name, float y) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->SetName(name);
        clip->wrapMode = engine::WrapMode::ClampForever;
        clip->SetCurve("", "localPosition.y", engine::AnimationCurve::Linear(0.0f, y, kClipSeconds, y));
        return clip;
    };
    controller->states = {{"Idle", still("Idle", 0.0f), 1.0f, false}, {"Editing", still("Editing", 0.0f), 1.0f, false}};
    controller->parameters = {{"Play", engine::AnimatorControllerParameterType::Trigger, 0.0f},
                              {"Rewind", engine::AnimatorControllerParameterType::Trigger, 0.0f}};
    // The triggers lead back and forth: "Play" from Idle to Editing, "Rewind" back again. Trigger
    // and state names are matched as text.
    controller->transitions = {{"Idle", "Editing", {{engine::AnimatorConditionMode::If, "Play", 0.0f}}, false, 1.0f, 0.0f},
                               {"Editing", "Idle", {{engine::AnimatorConditionMode::If, "Rewind", 0.0f}}, false, 1.0f, 0.0f}};
    controller->defaultState = "Idle";
    scene->AddComponent<engine::Animator>()->runtimeAnimatorController = controller;
}

// "MainMenuExit" on the garage's interface camera: the interface slides up off the screen.
void GuiCameraClip() {
    GameObject* gui = GameObject::Find("GuiCamera");
    // Without a "GuiCamera" in the scene the exit clip is left out and the editor is still built.
    // The camera has to exist before this call for the clip to be added.
    if (!gui) return;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName("MainMenuExit");
    clip->wrapMode = engine::WrapMode::ClampForever;
    // The camera itself goes down by 2 units, which makes what it shows move up.
    clip->SetCurve("", "localPosition.y", engine::AnimationCurve::Linear(0.0f, 0.0f, kClipSeconds, -2.0f));
    auto* animation = gui->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->AddClip(clip, "MainMenuExit");
}

// ---- templates

std::shared_ptr<engine::Material> Tinted(Color c) {
    // A new material for each call, so tinting one part does not recolour another.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    material->SetColor(c);
    return material;
}

GameObject* WheelModel(const std::string& name, Color rim) {
    auto* g = GameObject::Create(name);
    g->transform()->SetLocalScale(Vector3(0.3f, 0.7f, 0.7f));
    auto* tyre = Child(g, "Tyre");
    // Tyre and rim share this one cube mesh and differ only in scale and material.
    auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    mesh->SetName("alloy");
    tyre->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    tyre->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Tinted({0.05f, 0.05f, 0.05f, 1}));
    auto* hub = Child(g, "Rim", {0.0f, 0.0f, 0.0f});
    // Slightly wider than the tyre, 0.3 * 1.08 = 0.324 against 0.3, so the rim stands out on both
    // sides and its faces do not flicker against the tyre's.
    hub->transform()->SetLocalScale(Vector3(1.08f, 0.6f, 0.6f));
    hub->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    hub->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Tinted(rim));
    return g;
}

// Four paid wheels in three qualities and two places make 24 names, for example
// "Alloy_5_MED_Garage". The variants of a wheel all build the same model.
void RegisterWheelTemplates() {
    for (const WheelOffer& w : kWheels) {
        if (w.free) continue;   // the paintable body's own wheels
        for (const char* quality : {"", "_MED", "_LOW"})
            for (const char* place : {"", "_Garage"}) {
                const std::string name = "Alloy_" + std::to_string(w.number) + quality + place;
                // A template already registered under the name is kept, so this can run again or
                // after other registrations without replacing their models.
                if (engine::Resources::HasTemplate(name)) continue;
                const Color rim = w.rim;
                // Name and colour are captured by value, because the function is called long after
                // the loop's variables are gone.
                engine::Resources::RegisterTemplate(name, [name, rim] { return WheelModel(name, rim); });
            }
    }
}

} // namespace paint_editor

using namespace paint_editor;

GameObject* BuildCustomizeEntry(GameObject* garageGui) {
    GameObject* content = garageGui;
    // Falls back to the garage interface's own object if it has no "Content" child. The object
    // passed in must not be null; BuildPaintEditor checks this before the call.
    if (engine::Transform* t = garageGui->transform()->Find("Content")) content = t->gameObject();
    auto* entry = theme::Button(content, "CustomizePanel", "Customise", {470.0f, -180.0f}, {230.0f, 60.0f}, 4,
                                theme::ButtonStyle::Primary, kGlyphBrush);
    entry->GetComponent<engine::UIKeyNavigation>()->order = 5;
    entry->SetActive(false);   // the editor shows it for an unlocked car on its basic livery
    return entry;
}

void BuildPaintEditor(GameObject* garageGui) {
    auto* root = GameObject::Create("ProjectorNGUI");
    root->SetActive(false);   // the editor and its buttons wake once every part is in place
    MakeLayoutRoot(root);
    root->AddComponent<engine::UIKeyScreen>();
    theme::InterfaceCamera(root, "EditorCamera", kEditorLayer, 10.5f, false);
    // Added while the root is inactive and before the builders, which write their objects into its
    // fields.
    auto* ngui = root->AddComponent<ProjectorNGUI>();
    ToolBar(root, root, ngui);
    ngui->DecalPanel = DecalPanel(root, root, ngui);
    ngui->BodyPaintPanel = BodyPaintPanel(root, root, ngui);
    ngui->RimPanel = RimPanel(root, root, ngui);
    ngui->PropsPanel = PropsPanel(root, root, ngui);
    DecalTools(root, root, ngui);
    ScreenshotButton(root, ngui);
    // The panels are hidden only after all of them and the decal tools are built, and they
    // reappear through the references just stored.
    for (GameObject* panel : {ngui->DecalPanel.get(), ngui->BodyPaintPanel.get(), ngui->RimPanel.get(), ngui->PropsPanel.get()})
        panel->SetActive(false);
    // Covers everything built under the root so far. The handles come afterwards and under their
    // own camera, so they keep their separate layer.
    SetLayerBelow(root, kEditorLayer);
    Handles(ngui);
    CameraPoses();
    GarageAnimator();
    GuiCameraClip();
    if (garageGui) ngui->CustomizePanel = BuildCustomizeEntry(garageGui);
    // The entry button lives in the garage's interface, outside this root, so its message is wired
    // here where the target is known. Without a garage interface there may be no entry, and the
    // rest is still built.
    if (auto* entry = ngui->CustomizePanel.get()) {
        auto* send = entry->AddComponent<engine::UIButtonMessage>();
        send->target = root;
        send->functionName = "CustomizeClicked";
    }
    GameObject* box = GameObject::Find("carCollider");
    // An existing box is reused at its own position, and only a new one is placed, at 0.7, half
    // the height of 1.4. The scale is set in both cases.
    if (!box) box = Child(nullptr, "carCollider", {0.0f, 0.7f, 0.0f});
    box->transform()->SetLocalScale(Vector3(2.2f, 1.4f, 4.6f));
    ngui->carCollider = box->transform();
    // The last step on purpose: the components wake here and find their references filled.
    root->SetActive(true);
}

// The purchase dialog of a paid decal category: the wheels' purchase dialog with the
// category's name as its title.
GameObject* BuyCategoryDialog(const DecalCategory& category) {
    GameObject* wheels = engine::Resources::LoadTemplate("Messages/Buy_wheels");
    if (!wheels) return nullptr;
    // Works on a copy, so the wheels' own dialog keeps its title. If that template is missing the
    // function returns null, which callers have to expect.
    GameObject* dialog = engine::Instantiate(wheels);
    Vector3 at(0.0f, 120.0f, 0.0f);
    if (engine::Transform* title = dialog->transform()->Find("title")) {
        at = title->localPosition();
        // Its position is read first, as the title is gone after this line. Removing it at once
        // leaves a single "title" below the dialog when the new one is added; without an old title
        // the new one goes to (0, 120).
        engine::DestroyImmediate(title->gameObject());
    }
    auto* text = theme::Text(dialog, "title", "Decal " + category.name, {at.x, at.y}, TextSize::kTitle - 8, Colours::kAccent,
                             theme::kDialogDepth + 3);
    // The new text has to be on the dialog's layer, or the camera that draws the dialog would pass
    // it over.
    text->gameObject()->SetLayer(dialog->layer());
    return dialog;
}

void RegisterPaintEditorContent() {
    RegisterWheelTemplates();
    for (const DecalCategory& category : DecalCategories()) {
        if (category.storeId.empty()) continue;
        // The reference is captured, not a copy, so the list behind DecalCategories() must stay in
        // place as long as the template can be built. The wheels' dialog is looked up when the
        // template is built, so it may be registered after this.
        engine::Resources::RegisterTemplate("Messages/Buy_" + category.storeId, [&category] { return BuyCategoryDialog(category); });
    }
    for (const char* key : kToasts) {
        const std::string name = key;
        engine::Resources::RegisterTemplate("Messages/" + name, [name] { return BuildMessageBanner(name, 2.0f); });
    }
}

} // namespace content
