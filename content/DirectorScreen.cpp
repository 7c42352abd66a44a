/*
 * Builds the photo-mode screen in code and wires it to the Director component that runs it.
 * BuildDirectorScreen makes the root, adds the Director and passes both to the row, pad, panel and
 * effect builders, which hang widgets under the root and store them in the Director's fields. What
 * a press means travels in a DirectorButton action on the widget, so the builders hold no
 * behaviour of their own. The filter icons and the play and pause sprites are computed pixel by
 * pixel. RegisterDirectorScreen makes the screen and the icon atlas available by name.
 */
#include "content/DirectorScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/HudContent.h"
#include "content/HudLayout.h"
#include "content/PhotoModeWidgets.h"
#include "content/ui/Theme.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "race_view/cameras/Director.h"
#include "race_view/cameras/DirectorButton.h"
#include "race_view/cameras/EffectsItem.h"
#include "race_view/cameras/HideGuiButton.h"
#include "ui/LanguageCode.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace theme = content::theme;
using Action = DirectorButton::Action;

namespace content {
namespace {

constexpr float kScreenDepth = 20.0f;   // over the HUD's camera
// Base widget depth of the controls. The builders stack upwards from it: +1 for icons and the
// slider fill, +2 for captions and glyphs, +3 for the selection frame.
constexpr int kDepth = 2;
constexpr Vector2 kIconButton = kPhotoIconButton;
constexpr int kGlyphSize = 24;
const char* const kDirectorIconAtlas = "DirectorIcons";

// ---- generated pictures

Color Lerp(Color a, Color b, float t) {
    // There is no clamp, so t outside 0 to 1 would run past the end colours; Landscape keeps t
    // within that range.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A small landscape (sky, sun, hills, road) seen through the filter of the cell.
Color Landscape(float u, float v) {
    // The hill line swings between 0.30 and 0.46 of the cell's height, so neither hill nor 1 -
    // hill, both divisors below, comes near zero.
    const float hill = 0.38f + 0.08f * std::sin(u * 9.0f);
    // Sky fades from warm at the hill line to blue at the top; ground goes from dark at the bottom
    // edge to lighter at the hill line.
    Color c = v > hill ? Lerp(Color(0.95f, 0.72f, 0.45f, 1.0f), Color(0.30f, 0.55f, 0.92f, 1.0f), (v - hill) / (1.0f - hill))
                       : Lerp(Color(0.18f, 0.42f, 0.20f, 1.0f), Color(0.30f, 0.62f, 0.28f, 1.0f), v / hill);
    // The road narrows with height for perspective: its half width is 0.14 at the bottom edge and
    // 0.02 where it meets the hill line.
    if (v < hill && std::abs(u - 0.5f) < 0.12f * (1.0f - v / hill) + 0.02f) c = Color(0.35f, 0.35f, 0.38f, 1.0f);
    // Sun disc around (0.72, 0.72) with a radius of about 0.11. It is painted last, and its lower
    // edge at about 0.61 clears the highest hill.
    const float du = u - 0.72f, dv = v - 0.72f;
    if (du * du + dv * dv < 0.012f) c = Color(1.0f, 0.93f, 0.55f, 1.0f);
    return c;
}

// Here cell is a position in the atlas, not a filter id. The cases must follow the order of
// kFilters in BuildEffectsPanel, and the two cells without a filter come out fully clear.
Color ThroughFilter(int cell, Color c, float u, float v) {
    // The weights add up to 1, so grey stays within 0 to 1 whenever the colour does.
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    switch (cell) {
    // No clamp is needed: the brightest colour of the landscape, the sun, has a grey of about
    // 0.91, which 1.08 raises to 0.98.
    case 0: return {grey * 1.08f, grey * 0.86f, grey * 0.58f, 1.0f};
    case 1: return {grey, grey, grey, 1.0f};
    // Pushes each channel 1.8 times as far from grey. For the sun (grey 0.91), red 1.0 becomes
    // 1.07 and is cut to 1, while blue falls from 0.55 to about 0.26.
    case 2: return {std::clamp(grey + (c.r - grey) * 1.8f, 0.0f, 1.0f), std::clamp(grey + (c.g - grey) * 1.8f, 0.0f, 1.0f),
                    std::clamp(grey + (c.b - grey) * 1.8f, 0.0f, 1.0f), 1.0f};
    case 3: {
        // The halo is centred on Landscape's sun, so the two positions must move together. It is 1
        // at the centre and reaches 0 a third of a cell away.
        const float du = u - 0.72f, dv = v - 0.72f, halo = std::max(0.0f, 1.0f - std::sqrt(du * du + dv * dv) * 3.0f);
        return {std::min(1.0f, c.r + halo * 0.6f), std::min(1.0f, c.g + halo * 0.5f), std::min(1.0f, c.b + halo * 0.3f), 1.0f};
    }
    case 4: {
        // Only pixels with a grey above 0.5 are lifted; a grey of 0.7, for example, adds 0.18 to
        // every channel.
        const float lift = grey > 0.5f ? (grey - 0.5f) * 0.9f : 0.0f;
        return {std::min(1.0f, c.r + lift), std::min(1.0f, c.g + lift), std::min(1.0f, c.b + lift), 1.0f};
    }
    case 5: return {c.r * 0.75f, c.g * 0.92f, std::min(1.0f, c.b * 1.25f), 1.0f};
    default: return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

// The filter icon atlas: 2 cells wide, 4 high, 64 pixels a cell, cell 0 at the top left.
std::shared_ptr<engine::Texture2D> FilterIcons() {
    static std::shared_ptr<engine::Texture2D> atlas;
    // The texture is built on the first call and then shared by all six menu icons and by any
    // later build of the screen.
    if (atlas) return atlas;
    constexpr int kCell = 64;
    atlas = std::make_shared<engine::Texture2D>(2 * kCell, 4 * kCell);
    std::vector<Color> pixels(static_cast<std::size_t>(8 * kCell * kCell));
    for (int y = 0; y < 4 * kCell; ++y) {
        for (int x = 0; x < 2 * kCell; ++x) {
            // For example, x 70 and y 200 lie in the top row (200 / 64 is 3), second column, which
            // gives cell 1. The bottom row gives cells 6 and 7, which stay clear.
            const int cell = (3 - y / kCell) * 2 + x / kCell;   // rows of the picture run from the bottom
            // Both coordinates start again at 0 in each cell, so every cell shows the whole
            // landscape.
            const float u = static_cast<float>(x % kCell) / kCell, v = static_cast<float>(y % kCell) / kCell;
            pixels[static_cast<std::size_t>(y * 2 * kCell + x)] = ThroughFilter(cell, Landscape(u, v), u, v);
        }
    }
    atlas->SetPixels(pixels);
    atlas->Apply();
    return atlas;
}

// "play_icon" and "pause_icon", white on clear, 32 pixels each.
std::shared_ptr<engine::Asset> BuildIconAtlas() {
    constexpr int kSize = 32;
    auto texture = std::make_shared<engine::Texture2D>(2 * kSize, kSize);
    // The clear pixels are white with zero alpha, not black, so filtering along a glyph's edge
    // does not blend in a dark fringe.
    std::vector<Color> pixels(static_cast<std::size_t>(2 * kSize * kSize), Color(1.0f, 1.0f, 1.0f, 0.0f));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Shapes are tested at pixel centres, which keeps them symmetric about the middle at
            // 16.
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // A triangle with its tip at x 26. At its left edge, x 8, the half height is 18 * 0.55
            // = 9.9, so it is nearly as tall as the pause bars.
            const bool play = fx > 8.0f && fx < 26.0f && std::abs(fy - 16.0f) < (26.0f - fx) * 0.55f;
            const bool pause = fy > 6.0f && fy < 26.0f && ((fx > 8.0f && fx < 14.0f) || (fx > 18.0f && fx < 24.0f));
            if (play) pixels[static_cast<std::size_t>(y * 2 * kSize + x)] = Color::white();
            // The extra kSize moves the pause bars into the right half of the texture, where the
            // second sprite's rectangle lies.
            if (pause) pixels[static_cast<std::size_t>(y * 2 * kSize + kSize + x)] = Color::white();
        }
    }
    texture->SetPixels(pixels);
    texture->Apply();
    auto atlas = std::make_shared<engine::UIAtlas>();
    for (int i = 0; i < 2; ++i) {
        engine::UIAtlas::Sprite sprite;
        sprite.name = i == 0 ? "play_icon" : "pause_icon";
        sprite.outer = engine::Rect(static_cast<float>(i * kSize), 0.0f, kSize, kSize);
        sprite.inner = sprite.outer;
        atlas->spriteList.push_back(sprite);
    }
    atlas->spriteMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    atlas->spriteMaterial->SetMainTexture(texture);
    return atlas;
}

// ---- builders

GameObject* IconButton(GameObject* parent, const std::string& name, Vector2 pos, const std::string& glyph, Action action,
                       int order, Vector2 size = kIconButton) {
    GameObject* go = PhotoGlyphButton(parent, name, pos, glyph, order, size);
    go->AddComponent<DirectorButton>()->action = action;
    return go;
}

// The mode row keeps the default size and key; BuildDefaultEffects passes a wider size and a
// caption key for each toggle.
GameObject* ToggleButton(GameObject* parent, const std::string& name, Vector2 pos, const std::string& glyph, Action action,
                         int order, Vector2 size = kIconButton, const std::string& key = "") {
    GameObject* go = PhotoToggle(parent, name, pos, size, glyph, key, order);
    go->AddComponent<DirectorButton>()->action = action;
    return go;
}

// Navigation orders run from 1 to 7 from left to right, and BuildHideButton continues the row with
// 8, so a button added here means renumbering both.
void BuildModeRow(GameObject* root, Director* d) {
    const float y = 236.0f;
    d->lookatButton = ToggleButton(root, "LookAt Button", {-440.0f, y}, PhotoGlyph(0xF06E), Action::ToggleLookAt, 1);
    d->followButton = ToggleButton(root, "Follow Button", {-370.0f, y}, PhotoGlyph(0xF05B), Action::ToggleFollow, 2);
    d->linkButton = ToggleButton(root, "Link Button", {-300.0f, y}, PhotoGlyph(0xF0C1), Action::ToggleLink, 3);
    d->pauseButton = IconButton(root, "Director Pause", {-150.0f, y}, theme::Glyphs::kPause, Action::PauseClicked, 4);
    // PhotoPlayButton builds a different widget from IconButton, so its action is attached here by
    // hand.
    GameObject* play = PhotoPlayButton(root, "Director Play", {-80.0f, y}, 5);
    play->AddComponent<DirectorButton>()->action = Action::TogglePlayPause;
    d->playpauseButton = play;
    d->stepButton = IconButton(root, "Step Button", {-10.0f, y}, PhotoGlyph(0xF051), Action::PlayStep, 6);
    GameObject* speed = theme::Button(root, "TimeX Button", "", {80.0f, y}, {96.0f, kIconButton.y}, kDepth,
                                      theme::ButtonStyle::Secondary);
    speed->AddComponent<DirectorButton>()->action = Action::ToggleTimeX;
    if (auto* nav = speed->GetComponent<engine::UIKeyNavigation>()) nav->order = 7;
    PhotoCaption(speed, "label", "1x", {}, theme::TextSize::kBody, kDepth + 2);
    // The Director receives the whole button; the "1x" caption is its child named "label".
    d->timeXGui = speed;
}

// Both pads are crosses with arms 62 units long vertically and 70 horizontally (step plus 8). The
// turning pad around x 505 therefore has its side buttons at 435 and 575, clear of the zoom pair
// at 340. Orders start at 20 and 30, leaving gaps after the mode row.
void BuildPads(GameObject* root, Director* d) {
    const float y = -60.0f, step = 62.0f;
    const Vector2 move{-520.0f, y};
    d->moveUpButton = IconButton(root, "MoveUp Button", {move.x, move.y + step}, PhotoGlyph(0xF062), Action::MoveUp, 20);
    d->moveLeftButton = IconButton(root, "MoveLeft Button", {move.x - step - 8.0f, move.y}, PhotoGlyph(0xF060), Action::MoveLeft, 21);
    d->moveRightButton = IconButton(root, "MoveRight Button", {move.x + step + 8.0f, move.y}, PhotoGlyph(0xF061), Action::MoveRight, 22);
    d->moveDownButton = IconButton(root, "MoveDown Button", {move.x, move.y - step}, PhotoGlyph(0xF063), Action::MoveDown, 23);
    const Vector2 turn{505.0f, y};
    d->rotateUpButton = IconButton(root, "RotateUp Button", {turn.x, turn.y + step}, PhotoGlyph(0xF077), Action::RotateUp, 30);
    d->rotateLeftButton = IconButton(root, "RotateLeft Button", {turn.x - step - 8.0f, turn.y}, PhotoGlyph(0xF0E2), Action::RotateLeft, 31);
    d->rotateRightButton = IconButton(root, "RotateRight Button", {turn.x + step + 8.0f, turn.y}, PhotoGlyph(0xF01E), Action::RotateRight, 32);
    d->rotateDownButton = IconButton(root, "RotateDown Button", {turn.x, turn.y - step}, PhotoGlyph(0xF078), Action::RotateDown, 33);
    d->zoomInButton = IconButton(root, "ZoomIn Button", {340.0f, y + 40.0f}, PhotoGlyph(0xF00E), Action::ZoomIn, 34);
    d->zoomOutButton = IconButton(root, "ZoomOut Button", {340.0f, y - 40.0f}, PhotoGlyph(0xF010), Action::ZoomOut, 35);
}

// The id is separate from the place in the list because ids skip numbers. The title serves as the
// caption key and is also handed to the EffectsItem.
struct MenuFilter {
    int id;
    const char* name;
    const char* title;
};

void BuildEffectsPanel(GameObject* root, Director* d) {
    // The order of this table decides which atlas cell a filter shows: Glow has id 5 but is fourth
    // in the list, so it takes cell 3. Inserting or moving a row means changing the cases of
    // ThroughFilter as well.
    constexpr MenuFilter kFilters[] = {{0, "Sepia", "filter_Sepia"}, {1, "BlackWhite", "filter_BlackWhite"},
                                       {2, "Vivid", "filter_Vivid"},  {5, "Glow", "filter_Glow"},
                                       {6, "Bloom", "filter_Bloom"},  {7, "Cold", "filter_Cold"}};
    GameObject* panel = theme::Node(root, "EffectsPanel", {0.0f, -292.0f});
    theme::Panel(panel, "Panel", {}, {640.0f, 112.0f}, 0);
    const Vector2 size{96.0f, 96.0f};
    int atlasId = 0;
    for (std::size_t i = 0; i < std::size(kFilters); ++i) {
        const MenuFilter& f = kFilters[i];
        // The six items run from x -265 to 265, centred on the panel. Each is 96 wide on a pitch
        // of 106, so the outer edges at 313 stay inside the panel's half width of 320.
        const Vector2 at{-265.0f + 106.0f * static_cast<float>(i), 0.0f};
        GameObject* item = theme::Button(panel, f.name, "", at, size, kDepth, theme::ButtonStyle::Plain);
        if (auto* nav = item->GetComponent<engine::UIKeyNavigation>()) nav->order = 40 + static_cast<int>(i);
        auto* fx = item->AddComponent<EffectsItem>();
        fx->id = f.id;
        fx->atlasId = atlasId++;
        fx->title = f.title;
        GameObject* icon = theme::Node(item, "icon", {0.0f, 12.0f});
        // The picture's size is given by the local scale, 68 by 56. It sits 12 above the middle to
        // leave room for the caption at -30.
        icon->transform()->SetLocalScale(Vector3(68.0f, 56.0f, 1.0f));
        icon->AddComponent<engine::UITexture>()->SetDepth(kDepth + 1);
        fx->icon = icon->AddComponent<UITextureDynamic>();
        fx->icon->SetTexture(FilterIcons());
        // The selection frame covers the whole item above icon and caption. It is built hidden, so
        // no filter starts out marked.
        GameObject* selected = theme::Picture(item, "icon_d", theme::Sprites::kFrame, {0.0f, 0.0f}, size,
                                              theme::Colours::kSelection, kDepth + 3)->gameObject();
        selected->SetActive(false);
        fx->label = PhotoCaption(item, "label", f.title, {0.0f, -30.0f}, 16, kDepth + 2);
        // Captions are fitted to 88 units, 4 less than the item on either side, because their
        // length depends on the text shown.
        theme::FitLabel(*fx->label->Label(), size.x - 8.0f);
    }
    d->effectsPanel = panel;
}

void BuildDefaultEffects(GameObject* root, Director* d) {
    const float y = -180.0f;
    const Vector2 size{124.0f, 44.0f};
    // The list holds the toggles in the order Focus, Blur, DOF. At 124 wide and 132 apart they
    // leave gaps of 8.
    d->defaultEffects = {
        ToggleButton(root, "Focus Button", {-262.0f, y}, PhotoGlyph(0xF05B), Action::FocusClicked, 50, size, "director_Focus"),
        ToggleButton(root, "Blur Button", {-130.0f, y}, PhotoGlyph(0xF111), Action::BlurClicked, 51, size, "director_Blur"),
        ToggleButton(root, "DOF Button", {2.0f, y}, PhotoGlyph(0xF030), Action::DOFClicked, 52, size, "director_Depth"),
    };
    GameObject* slider = theme::Node(root, "DOF Slider", {150.0f, y});
    theme::Picture(slider, "Track", theme::Sprites::kBar, {}, {150.0f, 16.0f}, theme::Colours::kPanelLight, kDepth);
    GameObject* fill = theme::Picture(slider, "Fill", theme::Sprites::kBarFill, {-75.0f, 0.0f}, {150.0f, 16.0f},
                                      theme::Colours::kAccent, kDepth + 1)->gameObject();
    // The fill is placed at the track's left end, x -75, and pivots there, so a change of its
    // width moves only the right end. With a central pivot it would stick out to the left of the
    // track.
    if (auto* w = fill->GetComponent<engine::UIWidget>()) w->SetPivot(engine::UIWidget::Pivot::Left);
    // The pressable area is 28 high against a track of 16, which makes the thin bar easier to hit.
    theme::MakePressable(slider, {150.0f, 28.0f}, 53);
    auto* control = slider->AddComponent<engine::UISlider>();
    control->foreground = fill->transform();
    // Slider changes go as a "DOFChange" message to the root, because that is the object carrying
    // the Director.
    control->eventReceiver = root;
    control->functionName = "DOFChange";
    // A third of the way along matches the "10" written into the value label below, on a scale
    // where the full bar is 30. Change the two together.
    control->SetSliderValue(10.0f / 30.0f);
    slider->AddComponent<DirectorButton>()->action = Action::DOFSlider;
    d->dofValueLabel = theme::Literal(slider, "Value", "10", {100.0f, 0.0f}, theme::TextSize::kBody, theme::Colours::kText,
                                      kDepth + 2);
    d->DOFslider = control;
    d->DOFsliderObject = slider;
    // The slider starts hidden; the Director holds both the control and its object, so it can show
    // it later.
    slider->SetActive(false);
}

// The hide button, and the full-screen tap that brings the interface back.
void BuildHideButton(GameObject* root) {
    GameObject* hide = theme::Button(root, "Hide Button", "", {200.0f, 236.0f}, kIconButton, kDepth, theme::ButtonStyle::Secondary);
    theme::Icon(hide, "Glyph", PhotoGlyph(0xF070), {}, kGlyphSize, theme::Colours::kText, kDepth + 2);
    if (auto* nav = hide->GetComponent<engine::UIKeyNavigation>()) nav->order = 8;
    auto* button = hide->AddComponent<HideGuiButton>();
    GameObject* tap = theme::Node(root, "Show Interface");
    auto* box = tap->AddComponent<engine::UIBoxCollider>();
    // Twice the layout's size in both directions, so the tap area still reaches the edges when the
    // window is wider or taller than the layout.
    box->size = Vector3(static_cast<float>(theme::kLayoutWidth) * 2.0f, static_cast<float>(theme::kLayoutHeight) * 2.0f, 0.0f);
    // The click is passed to the hide button's object, where HideGuiButton sits, although the tap
    // area is a sibling of that button.
    theme::SendOnClick(tap, hide, "OnColliderClicked");
    button->collider = tap;
    // It must start inactive, since while active it lies across the whole screen and would take
    // clicks meant for the controls.
    tap->SetActive(false);
}

} // namespace

GameObject* BuildDirectorScreen() {
    GameObject* root = theme::UiRoot("Director", kScreenDepth);
    if (auto* keys = root->GetComponent<engine::UIKeyScreen>()) {
        keys->returnPresses = false;   // Return holds the selected camera button
        keys->spacePresses = true;
        keys->arrowsMove = false;
        keys->selectsOnOpen = false;
    }
    // The Director has to exist before the builders run, because they write their widgets straight
    // into its fields.
    auto* d = root->AddComponent<Director>();
    d->mater = std::make_shared<engine::PhysicMaterial>("DirectorCamera", 0.0f, 0.0f);
    BuildModeRow(root, d);
    BuildPads(root, d);
    BuildEffectsPanel(root, d);
    BuildDefaultEffects(root, d);
    BuildHideButton(root);
    return root;
}

void DressDirectorButton(GameObject* button) {
    if (!button) return;
    using L = DirectorLayout;
    // Converts from HUD pixels counted from the bottom left to positions around the centre: on a
    // 640 x 360 layout, 532 becomes 212 and 300 becomes 120.
    button->transform()->SetLocalPosition(
        Vector3(static_cast<float>(L::kButtonX - HudLayout::kWidth / 2), static_cast<float>(L::kButtonY - HudLayout::kHeight / 2), 0.0f));
    HudButtonLook(button, {static_cast<float>(L::kButtonW), static_cast<float>(L::kButtonH)})->duration = 0.08f;
    HudButtonGlyph(button, PhotoGlyph(0xF030), {0.0f, 0.0f});
    button->AddComponent<DirectorButton>()->action = Action::ToggleMode;
}

void RegisterDirectorScreen() {
    // Both registrations hand over a function and not a finished object, so the pictures and
    // widgets are made by whoever calls it.
    engine::Resources::RegisterAsset(kDirectorIconAtlas, &BuildIconAtlas);
    engine::Resources::RegisterTemplate("Director", [] { return BuildDirectorScreen(); });
}

} // namespace content
