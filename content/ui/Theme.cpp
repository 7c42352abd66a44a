/*
 * Builds the theme's pictures, fonts and controls in code. RegisterTheme ties names under kFolder
 * to builder functions, and Atlas then loads the packed pictures by name, so registration comes
 * before the first Picture. Controls grow from Node: Picture and AddLabel put a widget on one, and
 * Button joins them with a collider and key navigation. Label widths are read back from what was
 * placed: FreeWidth finds the surrounding box and icons by component and object name, and FitLabel
 * applies the result, so those names are part of the contract.
 */
#include "content/ui/Theme.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "content/ui/ThemePictures.h"
#include "content/ui/ThemeText.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITrueTypeLayout.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "ui/BetterList.h"
#include "ui/UITextureDynamic.h"

namespace content::theme {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

const std::string kFolder = "theme1/HD/";
// Built from kFolder, so it has to stay below it: objects at namespace scope in one file are
// initialised in order.
const std::string kAtlasName = kFolder + "ThemeAtlas";
constexpr int kAtlasWidth = 512;
// Clear pixels between neighbours in the atlas, so that filtered sampling at a sprite's edge does
// not pick up the next picture.
constexpr int kGap = 2;

// With no candidate on disk the first one is returned all the same, so the result may name a
// missing file. The list must not be empty.
std::string FirstExisting(std::initializer_list<const char*> candidates) {
    for (const char* c : candidates)
        if (std::filesystem::exists(c)) return c;
    return *candidates.begin();
}

std::vector<Color> Paint(const PictureSpec& spec) {
    // White with zero alpha: what the painter leaves alone stays clear, and soft edges blend
    // towards white instead of black.
    std::vector<Color> pixels(static_cast<std::size_t>(spec.width * spec.height), Color(1, 1, 1, 0));
    spec.paint(pixels, spec.width, spec.height);
    return pixels;
}

// Painters fill rows from the top; textures keep them from the bottom.
std::shared_ptr<engine::Texture2D> ToTexture(const std::vector<Color>& top, int w, int h) {
    std::vector<Color> bottom(top.size());
    // Row y from the top lands in row h - 1 - y: with h = 4, row 0 goes to row 3.
    for (int y = 0; y < h; ++y)
        std::copy_n(top.begin() + static_cast<std::ptrdiff_t>(y * w), w, bottom.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w));
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    texture->SetPixels(bottom);
    return texture;
}

// Works in two passes: the first only assigns places, because the image's height is known once the
// last shelf is filled; the second paints each picture, copies it in row by row and records its
// sprite.
std::shared_ptr<engine::Asset> BuildAtlas() {
    // Shelf packing, rows from the top.
    struct Placed {
        const PictureSpec* spec;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = 0, y = 0, shelf = 0;
    for (const auto& spec : Pictures()) {
        if (!spec.inAtlas) continue;
        // A picture that ends exactly on the edge still fits: at x = 412 a width of 100 stays on
        // the shelf and 101 opens a new one. The width is not checked again on the new shelf, so
        // no picture may be wider than kAtlasWidth.
        if (x + spec.width > kAtlasWidth) {
            x = 0;
            // The shelf is as high as its tallest picture: after heights 40 and 64 the next one
            // starts 66 lower.
            y += shelf + kGap;
            shelf = 0;
        }
        placed.push_back({&spec, x, y});
        x += spec.width + kGap;
        shelf = std::max(shelf, spec.height);
    }
    // The open shelf is not counted in y yet; it needs no gap below it.
    const int height = y + shelf;
    std::vector<Color> top(static_cast<std::size_t>(kAtlasWidth * height), Color(1, 1, 1, 0));
    auto atlas = std::make_shared<engine::UIAtlas>();
    for (const auto& p : placed) {
        const auto pixels = Paint(*p.spec);
        for (int row = 0; row < p.spec->height; ++row)
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * p.spec->width), p.spec->width,
                        top.begin() + static_cast<std::ptrdiff_t>((p.y + row) * kAtlasWidth + p.x));
        engine::UIAtlas::Sprite sprite;
        sprite.name = p.spec->name;
        // Sprite rectangles keep y counted from the top, as the packing does; only the pixels are
        // turned over, in ToTexture.
        sprite.outer = engine::Rect(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.spec->width),
                                    static_cast<float>(p.spec->height));
        const float b = static_cast<float>(p.spec->border);
        // The border comes off every side: a picture 32 wide at x = 10 with a border of 8 gets an
        // inner x of 18 and an inner width of 16. Slicing stretches this inner part and leaves the
        // corners their size.
        sprite.inner = engine::Rect(sprite.outer.x + b, sprite.outer.y + b, sprite.outer.width - 2 * b, sprite.outer.height - 2 * b);
        atlas->spriteList.push_back(sprite);
    }
    atlas->spriteMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    atlas->spriteMaterial->SetMainTexture(ToTexture(top, kAtlasWidth, height));
    return atlas;
}

// Pictures in the atlas are registered singly as well, so each can also be loaded as a texture of
// its own.
void RegisterPictures() {
    engine::Resources::RegisterAsset(kAtlasName, &BuildAtlas);
    for (const auto& spec : Pictures()) {
        // The builder keeps this pointer, not a copy, so the list behind Pictures() has to stay in
        // place for as long as the registration is used.
        const PictureSpec* s = &spec;
        engine::Resources::RegisterAsset(kFolder + spec.name, [s]() -> std::shared_ptr<engine::Asset> {
            return ToTexture(Paint(*s), s->width, s->height);
        });
    }
}

// Path functions are stored instead of paths, so the search on disk happens when a font is built.
// Building goes through FontOf, so a label asking for the same path and size shares the font
// object.
void RegisterFonts() {
    // The fonts dynamic labels and label skins name, per script and size.
    const std::pair<const char*, std::pair<std::string (*)(), int>> fonts[] = {
        {"English", {&LatinFontPath, TextSize::kBody}},
        {"Arabic", {&ArabicFontPath, TextSize::kBody}},
        {"Title", {&LatinFontPath, TextSize::kTitle}},
        {"ArabicTitle", {&ArabicFontPath, TextSize::kTitle}},
        {"Icons", {&IconFontPath, TextSize::kBody}},
    };
    for (const auto& [name, font] : fonts) {
        // The lambda takes plain copies, as the table is local and gone once this function
        // returns.
        auto path = font.first;
        const int size = font.second;
        engine::Resources::RegisterAsset(kFolder + name, [path, size]() -> std::shared_ptr<engine::Asset> {
            return FontOf(path(), size);
        });
    }
}

// Expects UTF-8: the lead bytes D8 to DB begin exactly the code points U+0600 to U+06FF, and
// continuation bytes (80 to BF) cannot be mistaken for them. The loop variable is unsigned because
// a plain char may be negative from 0x80 up and would fail the comparison.
bool HasArabic(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0xD8 && c <= 0xDB) return true;
    return false;
}

// The text size goes into the local scale, which is why lengths in units of the size are
// multiplied by it elsewhere. Neither font nor text is set here; that is left to the caller.
engine::UILabel* AddLabel(GameObject* parent, const std::string& name, Vector2 pos, int size, Color colour, int depth,
                          engine::UIWidget::Pivot pivot) {
    auto* go = Node(parent, name, pos);
    go->transform()->SetLocalScale(Vector3(static_cast<float>(size), static_cast<float>(size), 1.0f));
    auto* label = go->AddComponent<engine::UILabel>();
    label->SetColor(colour);
    label->SetDepth(depth);
    label->SetPivot(pivot);
    label->SetFixArabic(true);
    return label;
}

// The lowest and highest y of the text's ink as the label layout prints it, in units of the
// size; false when nothing is printed.
bool InkSpan(engine::Font& font, const std::string& text, float& low, float& high) {
    std::vector<Vector3> verts;
    std::vector<Vector2> uvs;
    std::vector<engine::Color32> colours;
    engine::UILabel::trueTypeLayout().Print(font, text, verts, uvs, colours, false, engine::SymbolStyle::None,
                                            engine::TextAlignment::Left, Color::white(), 0, engine::FontStyle::Normal);
    if (verts.empty()) return false;
    low = high = verts.front().y;
    for (const Vector3& v : verts) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
    return true;
}

// The vertical middle of the text's ink, in units of the size.
float InkCentreY(engine::Font& font, const std::string& text) {
    float low = 0.0f, high = 0.0f;
    // With nothing printed, -0.5 is the middle of a line one unit high hanging from y = 0; for
    // such a line Icon's correction then comes to zero.
    return InkSpan(font, text, low, high) ? 0.5f * (low + high) : -0.5f;
}

// The clear border inside a button, beside its text and icons.
float Padding(Vector2 size) { return std::clamp(size.y * 0.18f, 6.0f, 12.0f); }

struct Tints {
    Color normal, hover, pressed;
};

Tints TintsOf(ButtonStyle style) {
    switch (style) {
    case ButtonStyle::Primary: return {Colours::kAccent, Colours::kAccentHover, Colours::kAccentPressed};
    case ButtonStyle::Secondary: return {Colours::kSecondary, Colours::kSecondaryHover, Colours::kSecondaryPressed};
    // Plain leaves the switch, so the return below serves it and any value without a case.
    case ButtonStyle::Plain: break;
    }
    return {Colours::kPanelLight, Color(0.30f, 0.34f, 0.44f, 1.0f), Color(0.16f, 0.18f, 0.24f, 1.0f)};
}

} // namespace

void RegisterTheme() {
    RegisterPictures();
    RegisterFonts();
}

std::shared_ptr<engine::UIAtlas> Atlas() { return engine::Resources::Load<engine::UIAtlas>(kAtlasName); }

std::string LatinFontPath() {
    return FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"});
}

std::string ArabicFontPath() { return engine::Font::DefaultPath(); }

std::string IconFontPath() {
    return FirstExisting({"/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
                          "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf"});
}

// Adding 0.5 before the cut rounds to the nearest whole size: a scaled 20.6 becomes 21.1 and then
// 21.
int ScriptSize(int size, bool arabic) {
    return arabic ? static_cast<int>(static_cast<float>(size) * kArabicScale + 0.5f) : size;
}

// Fonts are kept until the program ends, one per path and size. A load that gives null leaves an
// empty entry, so the next call tries again.
std::shared_ptr<engine::Font> FontOf(const std::string& path, int size) {
    static std::map<std::pair<std::string, int>, std::shared_ptr<engine::Font>> fonts;
    auto& font = fonts[{path, size}];
    if (!font) font = engine::Font::Load(path, size);
    return font;
}

GameObject* UiRoot(const std::string& name, float cameraDepth, bool clearScreen) {
    auto* root = GameObject::Create(name);
    root->SetLayer(kUiLayer);
    auto* uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    uiRoot->manualHeight = kLayoutHeight;
    root->AddComponent<engine::UIPanel>();
    root->AddComponent<engine::UIKeyScreen>();
    InterfaceCamera(root, "Camera", kUiLayer, cameraDepth, clearScreen);
    return root;
}

// The camera's own object stays on kUiLayer, which Node gives it, whatever layer it draws.
engine::Camera* InterfaceCamera(GameObject* root, const std::string& name, int layer, float depth, bool clearScreen) {
    auto* camGo = Node(root, name);
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.0f;
    cam->nearClipPlane = -10.0f;
    cam->farClipPlane = 10.0f;
    // The layer is an index, not a mask: 5 gives bit value 32. Drawing and events use the same
    // single bit, so this camera handles clicks just for the layer it shows.
    cam->cullingMask = 1 << layer;
    cam->depth = depth;
    // Clearing depth alone keeps what cameras of lower depth have drawn, so the interface lies
    // over it.
    cam->clearFlags = clearScreen ? engine::CameraClearFlags::SolidColor : engine::CameraClearFlags::Depth;
    cam->backgroundColor = Colours::kBackground;
    camGo->AddComponent<engine::UICamera>()->eventReceiverMask = 1 << layer;
    return cam;
}

GameObject* Node(GameObject* parent, const std::string& name, Vector2 pos) {
    auto* go = GameObject::Create(name);
    go->SetLayer(kUiLayer);
    // Parenting comes before the position, so pos counts in the parent's units. A null parent
    // leaves the object at the top level.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(Vector3(pos.x, pos.y, 0.0f));
    return go;
}

// The size is stored as the node's local scale, and BoxOf reads it back from there. Anything hung
// under a picture would be stretched with it, so icons and labels belong beside it, under the same
// unscaled parent.
engine::UISprite* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
                          Vector2 size, Color tint, int depth) {
    auto* go = Node(parent, name, pos);
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    auto* picture = go->AddComponent<engine::UISlicedSprite>();
    picture->SetAtlas(Atlas());
    picture->SetSpriteName(sprite);
    picture->SetColor(tint);
    picture->SetDepth(depth);
    return picture;
}

engine::UISprite* Panel(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, int depth, Color tint) {
    return Picture(parent, name, Sprites::kPanel, pos, size, tint, depth);
}

// The key is not examined here, so the label starts at the plain size, without ScriptSize.
// ThemeText has its size and label before the key is set.
ThemeText* Text(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, int size,
                Color colour, int depth, engine::UIWidget::Pivot pivot) {
    auto* label = AddLabel(parent, name, pos, size, colour, depth, pivot);
    auto* text = label->gameObject()->AddComponent<ThemeText>();
    text->size = size;
    text->label = label;
    text->SetKey(key);
    return text;
}

// One shift for the whole tree, inactive objects included, keeps the widgets' order among
// themselves. The shift adds to the present depth, so a second call lifts them again.
void LiftWidgets(GameObject* root, int by) {
    for (auto* widget : root->GetComponentsInChildren<engine::UIWidget>(true)) widget->SetDepth(widget->depth() + by);
}

engine::UILabel* Literal(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos, int size,
                         Color colour, int depth, engine::UIWidget::Pivot pivot) {
    const bool arabic = HasArabic(text);
    // The label's scale and the font both take this size, so they agree for either script.
    const int px = ScriptSize(size, arabic);
    auto* label = AddLabel(parent, name, pos, px, colour, depth, pivot);
    label->SetTrueTypeFont(FontOf(arabic ? ArabicFontPath() : LatinFontPath(), px));
    // The width depends on the label's position, pivot and neighbours, not on its text, so it can
    // be fixed before the text is set. An icon to the left must already be there to be counted.
    FitLabel(*label, FreeWidth(*label));
    label->SetText(text);
    return label;
}

engine::UILabel* Icon(GameObject* parent, const std::string& name, const std::string& glyph, Vector2 pos, int size,
                      Color colour, int depth) {
    auto* label = AddLabel(parent, name, pos, size, colour, depth, engine::UIWidget::Pivot::Center);
    // Undoes AddLabel's setting, so the glyph goes to the layout as it is.
    label->SetFixArabic(false);
    auto font = FontOf(IconFontPath(), size);
    label->SetTrueTypeFont(font);
    label->SetText(glyph);
    // A line's baseline comes from glyphs the icon font does not have, so its line box says
    // little about where the glyph's ink lies: centre the ink itself on pos.
    if (font) {
        const float inkCentre = InkCentreY(*font, glyph) + 0.5f * label->relativeSize().y;
        label->transform()->SetLocalPosition(Vector3(pos.x, pos.y - inkCentre * static_cast<float>(size), 0.0f));
    }
    return label;
}

// The node stays unscaled and carries the collider and behaviours; the background at depth and the
// icon and label at depth + 2 are its children. An empty key or glyph leaves that part out.
GameObject* Button(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, Vector2 size,
                   int depth, ButtonStyle style, const std::string& glyph) {
    auto* go = Node(parent, name, pos);
    const Tints tints = TintsOf(style);
    auto* background = Picture(go, "Background", Sprites::kButton, {}, size, tints.normal, depth);
    // BoxOf knows a button by the collider and key navigation added here, so they are in place
    // before the label is created.
    MakePressable(go, size);
    auto* button = go->AddComponent<engine::UIButton>();
    // The state colours go to the background picture alone; icon and label keep their own.
    button->tweenTarget = background->gameObject();
    button->hover = tints.hover;
    button->pressed = tints.pressed;
    button->disabledColor = Colours::kDisabled;
    button->duration = 0.08f;
    const int textSize = std::clamp(static_cast<int>(size.y * 0.42f), TextSize::kSmall, TextSize::kTitle);
    const Color textColour = style == ButtonStyle::Primary ? Colours::kTextDark : Colours::kText;
    float textX = 0.0f;
    if (!glyph.empty()) {
        // The icon stands at the left; the label takes the middle of the width right of it.
        const float iconX = -size.x * 0.5f + size.y * 0.5f;
        auto* icon = Icon(go, "Icon", glyph, {iconX, 0.0f}, textSize, textColour, depth + 2);
        // For a 200 by 50 button and a glyph 20 wide, iconX is -75 and the padding 9, so iconRight
        // is -56 and textX is 0.5 * (-56 + 100 - 9) = 17.5.
        const float iconRight = iconX + icon->printedSize().x * 0.5f + Padding(size);
        textX = 0.5f * (iconRight + size.x * 0.5f - Padding(size));
    }
    if (!key.empty()) Text(go, "Label", key, {textX, 0.0f}, textSize, textColour, depth + 2);
    return go;
}

// A width of 0 is FreeWidth's answer for a label without a box and leaves the label as it was. A
// boxed label gets at least 1, which the cut to int cannot turn into 0.
void FitLabel(engine::UILabel& label, float width) {
    if (width <= 0.0f) return;
    label.SetOverflowMethod(engine::UILabel::Overflow::Fit);
    label.SetMinShrink(kFitFloor);
    label.SetLineWidth(static_cast<int>(width));
}

namespace {

// The pressable the label sits on, else its parent's "Background" (or "Panel") picture, in
// the parent's units; whether there is one.
bool BoxOf(const engine::UILabel& label, Vector2& centre, Vector2& size, bool& pressable) {
    const engine::Transform* parent = label.transform() ? label.transform()->parent() : nullptr;
    if (!parent) return false;
    const auto* box = parent->gameObject()->GetComponent<engine::UIBoxCollider>();
    // A collider alone is not enough: Backdrop has one too, but without key navigation it is no
    // pressable.
    pressable = box && parent->gameObject()->GetComponent<engine::UIKeyNavigation>();
    if (pressable) {
        centre = Vector2(box->center.x, box->center.y);
        size = Vector2(box->size.x, box->size.y);
        return true;
    }
    const engine::Transform* background = nullptr;
    for (const engine::Transform* child : parent->children()) {
        const std::string& name = child->gameObject()->name();
        // The search runs on after a match, so the last fitting child counts.
        if ((name == "Background" || name == "Panel") && child->gameObject()->GetComponent<engine::UISprite>()) background = child;
    }
    if (!background) return false;
    centre = Vector2(background->localPosition().x, background->localPosition().y);
    // Picture keeps its size in the local scale.
    size = Vector2(background->localScale().x, background->localScale().y);
    return true;
}

} // namespace

// Gives 0 unless the label sits on a pressable; a mere background picture sets no height.
float FreeHeight(const engine::UILabel& label) {
    Vector2 centre, size;
    bool pressable = false;
    if (!BoxOf(label, centre, size, pressable) || !pressable) return 0.0f;
    const float x = label.transform()->localPosition().x;
    if (x < centre.x - size.x * 0.5f) return 0.0f;   // a caption beside its control
    // Leaves 2 units clear above and below: a button 46 high gives 42.
    return size.y - 4.0f;
}

// The result is in units of the text size, so it has to be multiplied by that size to compare with
// FreeHeight.
float InkHeight(engine::Font& font, const std::string& text) {
    float low = 0.0f, high = 0.0f;
    return InkSpan(font, text, low, high) ? high - low : 0.0f;
}

// Takes the box less its padding, moves the left bound past icons standing before the label, then
// measures from the label's position in the directions its pivot lets the text grow. Position,
// pivot and icons must therefore be set first.
float FreeWidth(const engine::UILabel& label) {
    Vector2 centre, size;
    bool pressable = false;
    if (!BoxOf(label, centre, size, pressable)) return 0.0f;
    // A 200 by 50 box centred on 0 has a padding of 9, which puts the bounds at -91 and 91.
    float left = centre.x - size.x * 0.5f + Padding(size);
    float right = centre.x + size.x * 0.5f - Padding(size);
    const float x = label.transform()->localPosition().x;
    // A caption before its control (a slider's name) keeps clear of it.
    if (x < left - Padding(size)) {
        // Taking the padding off twice lands one padding outside the box: -91 - 18 = -109, which
        // is 9 clear of the edge at -100.
        right = left - 2.0f * Padding(size);
        // Nothing is known to bound a caption on its far side, so the left is as good as open.
        left = -1e6f;
    }
    for (const engine::Transform* child : label.transform()->parent()->children()) {
        if (child == label.transform() || child->gameObject()->name() != "Icon") continue;
        const float iconX = child->localPosition().x;
        // An icon level with the label's x or right of it does not narrow the room.
        if (iconX >= x) continue;
        float half = 0.5f * child->localScale().x;
        // A glyph label's scale is its text size, not its width, so the printed width is taken; a
        // picture's scale is its width.
        if (const auto* glyph = child->gameObject()->GetComponent<engine::UILabel>()) half = 0.5f * glyph->printedSize().x;
        left = std::max(left, iconX + half + Padding(size));
    }
    float width = 0.0f;
    switch (label.pivot()) {
    case engine::UIWidget::Pivot::TopLeft: case engine::UIWidget::Pivot::Left: case engine::UIWidget::Pivot::BottomLeft:
        width = right - x;
        break;
    case engine::UIWidget::Pivot::TopRight: case engine::UIWidget::Pivot::Right: case engine::UIWidget::Pivot::BottomRight:
        width = x - left;
        break;
    // Centred text grows both ways, so the nearer bound decides. In the 200 by 50 button with a 20
    // wide glyph the bounds are -56 and 91, and the label at 17.5 has 73.5 on either side, 147 in
    // all.
    default: width = 2.0f * std::min(x - left, right - x); break;
    }
    // Crowded labels still get 1, as 0 is kept for having no box.
    return std::max(width, 1.0f);
}

// Components already present are reused, so a further call just replaces the size and order.
void MakePressable(GameObject* go, Vector2 size, int order) {
    auto* box = go->GetComponent<engine::UIBoxCollider>();
    if (!box) box = go->AddComponent<engine::UIBoxCollider>();
    box->size = Vector3(size.x, size.y, 0.0f);
    auto* nav = go->GetComponent<engine::UIKeyNavigation>();
    if (!nav) nav = go->AddComponent<engine::UIKeyNavigation>();
    nav->order = order;
}

// The collider is switched directly only where no UIButton takes the state. Key navigation is
// switched in both cases, so that the keys follow what the pointer can do.
void SetButtonAvailable(GameObject* button, bool available) {
    if (auto* b = button->GetComponent<engine::UIButton>()) b->SetIsEnabled(available);
    else if (auto* box = button->GetComponent<engine::UIBoxCollider>()) box->SetEnabled(available);
    if (auto* nav = button->GetComponent<engine::UIKeyNavigation>()) nav->SetEnabled(available);
}

UITextureDynamic* DynamicPicture(GameObject* parent, const std::string& name, const std::string& file, Vector2 pos,
                                 Vector2 size, int depth, Color tint) {
    GameObject* go = Node(parent, name, pos);
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    go->AddComponent<engine::UITexture>()->SetDepth(depth);
    auto* picture = go->AddComponent<UITextureDynamic>();
    // The tint is given to the dynamic picture, not to the UITexture, and is set before the file
    // is named.
    picture->color = tint;
    picture->SetFile(file);
    return picture;
}

// Each call adds another sender, so a button can notify several targets. The button is returned so
// that calls can be nested.
GameObject* SendOnClick(GameObject* button, GameObject* target, const std::string& message) {
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    send->functionName = message;
    return button;
}

BetterList* ClippedList(GameObject* parent, const std::string& name, Vector2 at, Vector2 cell, int rows, GameObject* owner) {
    auto* viewport = Node(parent, name + "View", at);
    auto* clip = viewport->AddComponent<engine::UIPanel>();
    clip->clipping = engine::UIPanel::Clipping::HardClip;
    // The window is 8 units wider than a cell and exactly the given rows high: cells of 300 by 40
    // in 5 rows make it 308 by 200.
    clip->clipRange = engine::Vector4(0.0f, 0.0f, cell.x + 8.0f, cell.y * static_cast<float>(rows));
    auto* list = Node(viewport, name)->AddComponent<BetterList>();
    list->rowsCount = rows;
    list->cellSize = cell;
    list->UpdateItemsTarget = owner;
    return list;
}

// The object's name differs from the "Background" that BoxOf looks for, so labels placed straight
// on the root are not fitted to the whole screen.
GameObject* Backdrop(GameObject* root, Color tint, int depth) {
    const Vector2 size(static_cast<float>(kLayoutWidth), static_cast<float>(kLayoutHeight));
    auto* backdrop = Picture(root, "Backdrop", Sprites::kWhite, {}, size, tint, depth);
    backdrop->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(size.x, size.y, 0.0f);
    return backdrop->gameObject();
}

// The bar lies at depth + 1, the button's background at depth + 2 and its texts at depth + 4. The
// button's left edge is at -555 - 70 = -625, 5 units inside the bar's at -630.
GameObject* TopBar(GameObject* root, int depth) {
    Panel(root, "TopBar", {0.0f, kTopBarY}, {1260.0f, 62.0f}, depth + 1, Colours::kPanel);
    GameObject* back = Button(root, "BackButton", "Back", {-555.0f, kTopBarY}, {140.0f, 46.0f}, depth + 2,
                              ButtonStyle::Secondary, Glyphs::kChevronLeft);
    // Button has already added the navigation through MakePressable, so it is there to be changed;
    // this replaces the order given then.
    back->GetComponent<engine::UIKeyNavigation>()->order = 100;
    return back;
}

} // namespace content::theme
