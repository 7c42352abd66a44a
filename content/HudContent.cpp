#include "content/HudContent.h"
#include "content/LeaderboardContent.h"
#include "content/ReplayHistoryContent.h"

#include <string>
#include <vector>

#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIKeyNavigation.h"
#include "session/GameSession.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphProvider.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIWidget.h"
#include "menus/RadioChanger.h"
#include "race_view/hud/RankBoard.h"
#include "race_view/hud/progressBarGUI.h"
#include "replay/GameManager.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

namespace theme = content::theme;

using engine::Color;
using engine::GameObject;
using engine::Vector3;

const std::string kAtlasName = "HudAtlas";
const std::string kTheme = "theme1/HD/";
constexpr const char* kSaveGlyph = "\xef\x83\x87";   // Font Awesome's floppy disk, f0c7

// The dial's digits: the theme's Latin font, bold, one cell each, white on clear; digits as
// 3 x 5 dots when the font file is missing.
constexpr int kCellW = 20, kCellH = 32, kDigitPixels = 30;
constexpr int kAtlasW = 256, kAtlasH = 32;
constexpr const char* kDigitDots[10] = {
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};

void Fill(std::vector<Color>& pixels, int x0, int y0, int w, int h, Color c) {
    // Atlas rectangles count y from the top; the pixel rows run from the bottom.
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) pixels[static_cast<std::size_t>((kAtlasH - 1 - y) * kAtlasW + x)] = c;
}

// One digit's glyph centred in its cell; false when the font cannot draw it.
bool DrawDigit(std::vector<Color>& pixels, engine::GlyphProvider& font, int digit) {
    engine::GlyphBitmap glyph;
    if (!font.Render(static_cast<char32_t>('0' + digit), kDigitPixels, engine::FontStyle::Bold, glyph)) return false;
    if (glyph.width <= 0 || glyph.height <= 0 || glyph.width > kCellW || glyph.height > kCellH) return false;
    const int left = digit * kCellW + (kCellW - glyph.width) / 2, top = (kCellH - glyph.height) / 2;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            const float alpha = glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] / 255.0f;
            Fill(pixels, left + x, top + y, 1, 1, Color(1.0f, 1.0f, 1.0f, alpha));
        }
    return true;
}

void DrawDotDigit(std::vector<Color>& pixels, int digit) {
    constexpr int kDot = 4, kLeft = (kCellW - 3 * kDot) / 2, kTop = (kCellH - 5 * kDot) / 2;
    for (int dot = 0; dot < 15; ++dot)
        if (kDigitDots[digit][dot] == '1')
            Fill(pixels, digit * kCellW + kLeft + (dot % 3) * kDot, kTop + (dot / 3) * kDot, kDot, kDot, Color::white());
}

engine::UIAtlas::Sprite Sprite(const std::string& name, float x, float y, float w, float h) {
    engine::UIAtlas::Sprite s;
    s.name = name;
    s.outer = engine::Rect(x, y, w, h);
    s.inner = s.outer;
    return s;
}

std::shared_ptr<engine::Asset> BuildAtlas() {
    std::vector<Color> pixels(static_cast<std::size_t>(kAtlasW * kAtlasH), Color(1.0f, 1.0f, 1.0f, 0.0f));
    auto atlas = std::make_shared<engine::UIAtlas>();
    auto font = theme::FontOf(theme::LatinFontPath(), kDigitPixels);
    for (int d = 0; d < 10; ++d) {
        if (!font || !DrawDigit(pixels, font->provider(), d)) DrawDotDigit(pixels, d);
        atlas->spriteList.push_back(Sprite("digit_" + std::to_string(d), static_cast<float>(d * kCellW), 0.0f,
                                           static_cast<float>(kCellW), static_cast<float>(kCellH)));
    }
    // Solid blocks are sampled away from their edges, so filtering never reaches a neighbour.
    Fill(pixels, 208, 0, 8, 8, Color::white());
    atlas->spriteList.push_back(Sprite("white", 210.0f, 2.0f, 4.0f, 4.0f));
    Fill(pixels, 224, 0, 8, 8, Color(0.55f, 0.1f, 0.1f, 1.0f));
    atlas->spriteList.push_back(Sprite("Recordicon", 226.0f, 2.0f, 4.0f, 4.0f));
    Fill(pixels, 240, 0, 8, 8, Color(1.0f, 0.1f, 0.1f, 1.0f));
    atlas->spriteList.push_back(Sprite("Recordingicon", 242.0f, 2.0f, 4.0f, 4.0f));
    auto texture = std::make_shared<engine::Texture2D>(kAtlasW, kAtlasH);
    texture->SetPixels(pixels);
    atlas->spriteMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    atlas->spriteMaterial->SetMainTexture(texture);
    return atlas;
}

std::shared_ptr<engine::Asset> Picture(int w, int h, Color outer, Color inner) {
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<Color> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x < w / 8 || y < h / 8 || x >= w - w / 8 || y >= h - h / 8;
            pixels[static_cast<std::size_t>(y * w + x)] = edge ? outer : inner;
        }
    picture->SetPixels(pixels);
    return picture;
}

// A HUD position in pixels from the bottom-left of the 640 x 360 layout, as units from its centre.
Vector3 FromCentre(int x, int y) {
    return Vector3(static_cast<float>(x - HudLayout::kWidth / 2), static_cast<float>(y - HudLayout::kHeight / 2), 0.0f);
}

GameObject* Find(GameObject* root, const char* path) {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

GameObject* AddChild(GameObject* parent, const char* name) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

engine::UITexture* Box(GameObject* parent, const char* name, float w, float h, Color colour, int depth) {
    GameObject* g = AddChild(parent, name);
    g->transform()->SetLocalScale(Vector3(w, h, 1.0f));
    auto* box = g->AddComponent<engine::UITexture>();
    box->SetMainTexture(engine::Texture2D::whiteTexture());
    box->SetColor(colour);
    box->SetDepth(depth);
    return box;
}

void Text(GameObject* hud, const char* path, int x, int y, int size) {
    GameObject* object = Find(hud, path);
    if (!object) return;
    object->transform()->SetLocalPosition(FromCentre(x, y));
    if (auto* label = object->GetComponentInChildren<engine::UILabel>(true)) {
        label->transform()->SetLocalScale(Vector3(static_cast<float>(size), static_cast<float>(size), 1.0f));
        label->SetTrueTypeFont(theme::FontOf(theme::LatinFontPath(), size * 2));
        label->SetColor(Color::white());
        label->SetDepth(3);
    }
}

// Places a child of `parent` by path and sizes its widget: a label gets the font of `size`,
// a picture the box (w, h).
void Place(GameObject* parent, const char* path, float x, float y, float w, float h, int depth,
           engine::UIWidget::Pivot pivot = engine::UIWidget::Pivot::Center) {
    GameObject* object = Find(parent, path);
    if (!object) return;
    object->transform()->SetLocalPosition(Vector3(x, y, 0.0f));
    object->transform()->SetLocalScale(Vector3(w, h, 1.0f));
    if (auto* label = object->GetComponent<engine::UILabel>()) {
        label->SetTrueTypeFont(engine::Font::Load(engine::Font::DefaultPath(), static_cast<int>(h)));
        label->SetColor(Color::white());
    }
    if (auto* widget = object->GetComponent<engine::UIWidget>()) {
        widget->SetDepth(depth);
        widget->SetPivot(pivot);
    }
}

// A picture without a file of its own shows the plain white one in its colour, at the given depth.
void Tint(GameObject* parent, const char* path, Color colour, int depth) {
    GameObject* object = Find(parent, path);
    auto* picture = object ? object->GetComponent<UITextureDynamic>() : nullptr;
    if (!picture) return;
    picture->defaultFile = "hud_white";
    picture->SetTextureColor(colour);
    if (auto* widget = object->GetComponent<engine::UIWidget>()) widget->SetDepth(depth);
}

// The card's boards side by side, a row every kRowPitch units below their headers; the
// statistics and buttons keep their places (they carry no looks yet).
void DressBoard(GameObject* board, float x, Color team) {
    using P = engine::UIWidget::Pivot;
    constexpr float kRowPitch = 34.0f, kTop = 120.0f, kFirstRow = 80.0f;
    const int depth = HudLayout::kCardPanelDepth;
    board->transform()->SetLocalPosition(Vector3(x, 0.0f, 0.0f));
    Place(board, "header", 0.0f, kTop, 290.0f, 30.0f, depth + 1);
    Tint(board, "header", team, depth + 1);
    Place(board, "Club_Name", -130.0f, kTop, 20.0f, 20.0f, depth + 3, P::Left);
    Place(board, "Club_Rank", 130.0f, kTop, 20.0f, 20.0f, depth + 3, P::Right);
    Place(board, "win", 0.0f, kTop + 28.0f, 24.0f, 24.0f, depth + 2);
    engine::Transform* t = board->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* row = t->GetChild(i)->gameObject();
        if (row->name().rfind("Row", 0) != 0) continue;
        const int index = std::stoi(row->name().substr(3));
        row->transform()->SetLocalPosition(Vector3(0.0f, kFirstRow - kRowPitch * static_cast<float>(index), 0.0f));
        Place(row, "bg", 0.0f, 0.0f, 290.0f, 30.0f, depth + 1);
        Place(row, "bg_me", 0.0f, 0.0f, 290.0f, 30.0f, depth + 1);
        Tint(row, "bg", HudColours::kCardRow, depth + 1);
        Tint(row, "bg_me", HudColours::kCardRowMine, depth + 1);
        Place(row, "rank", -132.0f, 0.0f, 16.0f, 16.0f, depth + 3, P::Left);
        Place(row, "avatar", -104.0f, 0.0f, 24.0f, 24.0f, depth + 2);
        Place(row, "flag", -80.0f, 0.0f, 18.0f, 12.0f, depth + 2);
        Place(row, "vip", -64.0f, 0.0f, 12.0f, 12.0f, depth + 2);
        Place(row, "name", -54.0f, 0.0f, 16.0f, 16.0f, depth + 3, P::Left);
        Place(row, "goal_icon", 40.0f, 0.0f, 12.0f, 12.0f, depth + 2);
        Place(row, "goals", 50.0f, 0.0f, 16.0f, 16.0f, depth + 3, P::Left);
        Place(row, "count", 76.0f, 0.0f, 16.0f, 16.0f, depth + 3);
        Place(row, "score", 104.0f, 0.0f, 16.0f, 16.0f, depth + 3);
        Place(row, "coins", 128.0f, 0.0f, 16.0f, 16.0f, depth + 3, P::Right);
        Place(row, "coin_icon", 138.0f, 0.0f, 12.0f, 12.0f, depth + 2);
    }
}


// ---- the road's pieces of the HUD: intro skip, countdown, score, pause button and menu,
// the trial's end. The HUD is laid out at half the screens' scale: fonts are loaded at twice
// their size in HUD units.

// The pause menu shows when the game comes to stand paused (by the button, the back key or a
// call) and hides when it runs on; in between the in-race settings may hide it for a while.
class PauseMenuFollowsPause : public engine::Behaviour {
public:
    engine::Ref<GameObject> menu;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(menu); }

protected:
    void OnLateFrame() override {
        GameSession* session = GameSession::Instance.get();
        const bool paused = session && session->gamePaused && !session->isGameOver;
        if (paused == wasPaused_) return;
        wasPaused_ = paused;
        if (menu && menu->activeSelf() != paused) menu->SetActive(paused);
    }

private:
    bool wasPaused_ = false;
};

// The radio button's crossed note while the radio is off.
class RadioLook : public engine::Behaviour {
public:
    engine::Ref<GameObject> off;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(off); }

protected:
    void OnLateFrame() override {
        auto* radio = GetComponent<RadioChanger>();
        const bool silent = !radio || !radio->shouldRepeat;
        if (off && off->activeSelf() != silent) off->SetActive(silent);
    }
};

// The trial's end shows the score the run made.
class TrialStatistics : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> source, value;
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(source);
        map.Remap(value);
    }

protected:
    void OnLateFrame() override {
        if (!source || !value) return;
        const std::string text = source->text().empty() ? std::string("0") : source->text();
        if (value->text() != text) value->SetText(text);
    }
};

// A translated HUD text `size` units high. The text keeps its font's pixel size as its scale,
// so it is set at twice the size on a child "Text" of a half-scale holder: the glyphs come out
// at the screen's pixels. The holder, named `name`, carries the ThemeText.
ThemeText* HudText(GameObject* parent, const char* name, const char* key, float x, float y, int size, Color colour, int depth) {
    GameObject* holder = AddChild(parent, name);
    holder->transform()->SetLocalPosition(Vector3(x, y, 0.0f));
    holder->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 1.0f));
    engine::UILabel* label = theme::Literal(holder, "Text", "", {}, size * 2, colour, depth);
    auto* text = holder->AddComponent<ThemeText>();
    text->size = size * 2;
    text->label = label;
    text->SetKey(key);
    return text;
}

engine::UILabel* HudLiteral(GameObject* parent, const char* name, const std::string& text, float x, float y, int size,
                            Color colour, int depth) {
    engine::UILabel* label = theme::Literal(parent, name, text, {x, y}, size, colour, depth);
    label->SetTrueTypeFont(theme::FontOf(theme::LatinFontPath(), size * 2));
    return label;
}

// Gives a HUD object a button's picture, text, tints and a collider of its size.
void DressButton(GameObject* go, const char* key, engine::Vector2 size, int depth, bool primary, const char* glyph = nullptr) {
    if (!go) return;
    const Color normal = primary ? theme::Colours::kAccent : theme::Colours::kSecondary;
    auto* background = theme::Picture(go, "Background", theme::Sprites::kButton, {}, size, normal, depth);
    theme::MakePressable(go, size);
    auto* button = go->GetComponent<engine::UIButton>();
    if (!button) button = go->AddComponent<engine::UIButton>();
    button->tweenTarget = background->gameObject();
    button->hover = primary ? theme::Colours::kAccentHover : theme::Colours::kSecondaryHover;
    button->pressed = primary ? theme::Colours::kAccentPressed : theme::Colours::kSecondaryPressed;
    button->duration = 0.08f;
    const Color ink = primary ? theme::Colours::kTextDark : theme::Colours::kText;
    const int textSize = static_cast<int>(size.y * 0.45f);
    float textX = 0.0f;
    if (glyph) {
        const float iconX = -size.x * 0.5f + size.y * 0.5f;
        engine::UILabel* icon = theme::Icon(go, "Icon", glyph, {iconX, -2.0f}, textSize, ink, depth + 2);
        icon->SetTrueTypeFont(theme::FontOf(theme::IconFontPath(), textSize * 2));
        textX = size.y * 0.3f;
    }
    if (key) HudText(go, "Label", key, textX, 0.0f, textSize, ink, depth + 2);
}

void Place(GameObject* go, int x, int y) {
    if (go) go->transform()->SetLocalPosition(FromCentre(x, y));
}

// A round HUD button of one glyph, the collider of its box.
void IconButtonLook(GameObject* go, HudBox box) {
    HudButtonLook(go, {static_cast<float>(box.w), static_cast<float>(box.h)})->duration = 0.08f;
}

// The chase camera's button: a camera glyph; the name of the view it switched to types out
// to its left, past the match history's button one place left of it, and fades.
void DressCameraButton(GameObject* hud) {
    GameObject* button = Find(hud, "Camera Button");
    if (!button) return;
    const HudBox box = HudLayout::kCameraButton;
    Place(button, box.x, box.y);
    IconButtonLook(button, box);
    HudButtonGlyph(button, theme::Glyphs::kVideo);
    if (GameObject* name = Find(button, "Label")) {
        if (auto* label = name->GetComponent<engine::UILabel>()) {
            constexpr float kNextButtonPlace = 40.0f;
            name->transform()->SetLocalPosition(Vector3(-static_cast<float>(box.w) * 0.5f - 6.0f - kNextButtonPlace, 0.0f, 0.0f));
            label->transform()->SetLocalScale(Vector3(12.0f, 12.0f, 1.0f));
            label->SetTrueTypeFont(theme::FontOf(theme::LatinFontPath(), 24));
            label->SetColor(theme::Colours::kText);
            label->SetPivot(engine::UIWidget::Pivot::Right);
            label->SetDepth(4);
        }
    }
}

// A plain picture in a colour, sized and at a depth; hidden until its owner shows it.
UITextureDynamic* BoardPicture(GameObject* parent, const char* name, Vector3 at, engine::Vector2 size, Color colour, int depth) {
    GameObject* go = AddChild(parent, name);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    auto* picture = go->AddComponent<UITextureDynamic>();
    picture->defaultFile = "hud_white";
    picture->Set();
    picture->SetTextureColor(colour);
    if (auto* widget = go->GetComponent<engine::UIWidget>()) widget->SetDepth(depth);
    picture->SetEnabled(false);
    return picture;
}

// A board's text on one line; a name too long for `width` is shrunk to it.
engine::UILabel* BoardText(GameObject* parent, const char* name, float x, int size, engine::UIWidget::Pivot pivot, int depth,
                           int width = 0) {
    engine::UILabel* label = theme::Literal(parent, name, "", {x, 0.0f}, size, theme::Colours::kText, depth, pivot);
    label->SetTrueTypeFont(theme::FontOf(theme::LatinFontPath(), size * 2));
    label->SetMaxLineCount(1);
    if (width > 0) {
        label->SetLineWidth(width);
        label->SetOverflowMethod(engine::UILabel::Overflow::ShrinkContent);
    }
    return label;
}

// A team's board in the HUD's top-left corner, filled by the session's team refresh: the team's
// name and score on its colour, below them a row per player with name and goals (the player's
// own row lighter). Header and rows stay hidden until the first refresh.
void DressRankBoard(GameObject* hud, const char* path, HudBox at, Color team) {
    GameObject* anchor = Find(hud, path);
    if (!anchor || anchor->GetComponent<RankBoard>()) return;
    using P = engine::UIWidget::Pivot;
    using L = HudLayout;
    Place(anchor, at.x, at.y);
    const float w = static_cast<float>(at.w), left = -w * 0.5f + 6.0f, right = w * 0.5f - 6.0f;
    BoardPicture(anchor, "header", Vector3::zero(), {w, static_cast<float>(L::kBoardHeaderH)}, team, 1);
    const int nameWidth = at.w - 40;   // the score keeps its place at the right
    BoardText(anchor, "Club_Name", left, 11, P::Left, 3, nameWidth);
    BoardText(anchor, "Club_Rank", right, 11, P::Right, 3);
    std::vector<engine::Ref<RankItem>> rows;
    for (int i = 0; i < L::kBoardRows; ++i) {
        GameObject* row = AddChild(anchor, ("Row" + std::to_string(i)).c_str());
        const float y = -0.5f * static_cast<float>(L::kBoardHeaderH + L::kBoardRowH) - static_cast<float>(i * L::kBoardRowH);
        row->transform()->SetLocalPosition(Vector3(0.0f, y, 0.0f));
        auto* item = row->AddComponent<RankItem>();
        const engine::Vector2 size{w, static_cast<float>(L::kBoardRowH - 1)};
        item->bgTexture = BoardPicture(row, "bg", Vector3::zero(), size, theme::Colours::kPanel, 1);
        item->bgTexture_me = BoardPicture(row, "bg_me", Vector3::zero(), size, theme::Colours::kPanelLight, 1);
        item->nameLabel = BoardText(row, "name", left, 9, P::Left, 3, nameWidth);
        item->countLabel = BoardText(row, "count", right, 9, P::Right, 3);
        row->SetActive(false);
        rows.emplace_back(item);
    }
    auto* board = anchor->AddComponent<RankBoard>();
    board->rankRows = std::move(rows);
}

void DressCountdown(GameObject* hud) {
    GameObject* countdown = Find(hud, "Countdown");
    if (!countdown) return;
    Place(countdown, HudLayout::kWidth / 2, HudLayout::kHeight / 2 + 40);
    for (const char* digit : {"3", "2", "1"})
        if (GameObject* go = Find(countdown, digit)) HudLiteral(go, "Text", digit, 0.0f, 0.0f, 72, theme::Colours::kAccent, 20);
    for (const char* go : {"Go", "GoFootball"})
        if (GameObject* g = Find(countdown, go)) HudText(g, "Text", "Go!", 0.0f, 0.0f, 64, theme::Colours::kGood, 20);
}

// A hidden menu's scale-in waits at its beginning for the next opening, the menu at full
// size meanwhile (the back key shows it without the tween).
class TweenRewindsOnHide : public engine::Behaviour {
protected:
    void OnDeactivated() override {
        for (auto* tween : gameObject()->GetComponents<engine::TweenScale>()) {
            tween->SetEnabled(false);
            tween->Reset();
            tween->SetScale(tween->to);
        }
    }
};

void DressPauseChoice(GameObject* menu, int depth) {
    if (!menu) return;
    GameObject* resume = Find(menu, "Resume Button");
    GameObject* settings = Find(menu, "Settings Button");
    GameObject* exit = Find(menu, "Main Menu Button");
    theme::Panel(menu, "Panel", {0.0f, -4.0f}, {220.0f, 204.0f}, depth + 1);
    if (resume) resume->transform()->SetLocalPosition(Vector3(0.0f, 36.0f, 0.0f));
    if (settings) settings->transform()->SetLocalPosition(Vector3(0.0f, -9.0f, 0.0f));
    if (exit) exit->transform()->SetLocalPosition(Vector3(0.0f, -54.0f, 0.0f));
    DressButton(resume, "Resume", {170.0f, 34.0f}, depth + 2, true);
    DressButton(settings, "Settings", {170.0f, 34.0f}, depth + 2, false, theme::Glyphs::kCog);
    DressButton(exit, "Main Menu", {170.0f, 34.0f}, depth + 2, false);
    if (resume) resume->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    auto* scale = menu->AddComponent<engine::TweenScale>();
    scale->from = Vector3(0.6f, 0.6f, 1.0f);
    scale->to = Vector3::one();
    scale->duration = 0.15f;
    scale->method = engine::UITweener::Method::EaseOut;
    scale->SetEnabled(false);
    menu->AddComponent<TweenRewindsOnHide>();
}

void DressPauseMenu(GameObject* hud) {
    GameObject* menu = Find(hud, "Anchor - Pause Menu");
    if (!menu) return;
    constexpr int kDepth = 44;
    auto* dim = theme::Picture(menu, "Backdrop", theme::Sprites::kWhite, {}, {static_cast<float>(HudLayout::kWidth), static_cast<float>(HudLayout::kHeight)},
                               Color(0.04f, 0.05f, 0.08f, 0.72f), kDepth);
    dim->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(static_cast<float>(HudLayout::kWidth), static_cast<float>(HudLayout::kHeight), 0.0f);
    if (GameObject* title = Find(menu, "PAUSED")) HudText(title, "Title", "Paused", 0.0f, 76.0f, 20, theme::Colours::kText, kDepth + 5);
    DressPauseChoice(Find(menu, "Solo"), kDepth);
    DressPauseChoice(Find(menu, "Online"), kDepth);
    menu->AddComponent<engine::UIKeyScreen>();   // shown, it takes the keys from the driving screen
    hud->AddComponent<PauseMenuFollowsPause>()->menu = menu;
}

// The radio's button beside the pause button: the note while a station plays, crossed out
// while the radio is off.
void DressRadio(GameObject* hud) {
    GameObject* radio = Find(hud, "Radio Button");
    if (!radio) return;
    const HudBox box = HudLayout::kRadioButton;
    Place(radio, box.x, box.y);
    IconButtonLook(radio, box);
    HudButtonGlyph(radio, theme::Glyphs::kMusic);
    auto* off = AddChild(radio, "Off");
    off->transform()->SetLocalScale(Vector3(22.0f, 2.0f, 1.0f));
    off->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 45.0f));
    auto* slash = off->AddComponent<engine::UISprite>();
    slash->SetAtlas(theme::Atlas());
    slash->SetSpriteName(theme::Sprites::kWhite);
    slash->SetColor(theme::Colours::kText);
    slash->SetDepth(5);
    radio->AddComponent<RadioLook>()->off = off;
}

// The trial end's save button: the finished session goes into the first free replay slot;
// once saved the button says so and is spent (no free slot: the session shows its message).
class SaveReplayButton : public engine::Behaviour {
public:
    SaveReplayButton() { RegisterMessage("OnClick", &SaveReplayButton::OnClick); }
    void OnClick() {
        GameSession* session = GameSession::Instance.get();
        if (!session) return;
        const int slot = GameManager::GetFreeSlot();
        session->OnSaveReplay();
        if (slot < 0 || !GameManager::getReplayFiles()[static_cast<std::size_t>(slot)]) return;
        if (engine::Transform* label = transform()->Find("Label"))
            if (auto* text = label->gameObject()->GetComponent<ThemeText>()) text->SetKey("Replay saved");
        theme::SetButtonAvailable(gameObject(), false);
    }
};

void DressTrialEnd(GameObject* hud) {
    constexpr int kDepth = 30;
    if (GameObject* over = Find(hud, "GameOver")) {
        Place(over, HudLayout::kWidth / 2, HudLayout::kHeight / 2 + 30);
        theme::Panel(over, "Panel", {0.0f, 0.0f}, {260.0f, 130.0f}, kDepth);
        if (auto* label = over->GetComponent<engine::UILabel>()) label->SetEnabled(false);
        HudText(over, "Title", "Time is up", 0.0f, 38.0f, 22, theme::Colours::kAccent, kDepth + 2);
        HudText(over, "ScoreCaption", "Score", 0.0f, 6.0f, 14, theme::Colours::kTextDim, kDepth + 2);
        auto* stats = over->AddComponent<TrialStatistics>();
        stats->value = HudLiteral(over, "ScoreValue", "0", 0.0f, -28.0f, 30, theme::Colours::kText, kDepth + 2);
        if (GameObject* score = Find(hud, "TeamScore/TrialScore")) stats->source = score->GetComponent<engine::UILabel>();
    }
    if (GameObject* again = Find(hud, "Continue")) {
        Place(again, HudLayout::kWidth / 2, HudLayout::kHeight / 2 - 70);
        DressButton(again, "Drive again", {190.0f, 34.0f}, kDepth + 2, true, theme::Glyphs::kRepeat);
        if (auto* nav = again->GetComponent<engine::UIKeyNavigation>()) nav->startsSelected = true;
        again->AddComponent<engine::UIKeyScreen>();
        // Below it, shown with it: saving the finished trial as a replay.
        GameObject* save = AddChild(again, "SaveReplay");
        save->transform()->SetLocalPosition(Vector3(0.0f, -44.0f, 0.0f));
        DressButton(save, "Save replay", {190.0f, 34.0f}, kDepth + 2, false, kSaveGlyph);
        if (auto* button = save->GetComponent<engine::UIButton>()) button->disabledColor = theme::Colours::kDisabled;
        if (auto* nav = save->GetComponent<engine::UIKeyNavigation>()) nav->order = 1;
        save->AddComponent<SaveReplayButton>();
    }
}

void DressRoadHud(GameObject* hud) {
    // While driving the keys are the car's: Tab picks a button, Return presses it.
    auto* keys = hud->GetComponent<engine::UIKeyScreen>();
    if (!keys) keys = hud->AddComponent<engine::UIKeyScreen>();
    keys->arrowsMove = false;
    keys->spacePresses = false;
    keys->selectsOnOpen = false;
    if (GameObject* skip = Find(hud, "SkipIntro")) {
        Place(skip, HudLayout::kSkipIntro.x, HudLayout::kSkipIntro.y);
        DressButton(skip, "Skip intro", {static_cast<float>(HudLayout::kSkipIntro.w), static_cast<float>(HudLayout::kSkipIntro.h)},
                    12, false, nullptr);
    }
    DressCountdown(hud);
    for (const char* path : {"TeamScore/TrialScore", "TeamScore/FreeScore"}) {
        GameObject* score = Find(hud, path);
        auto* label = score ? score->GetComponent<engine::UILabel>() : nullptr;
        if (!label) continue;
        Place(score, HudLayout::kWidth / 2, HudLayout::kClockY - 34);
        score->transform()->SetLocalScale(Vector3(18.0f, 18.0f, 1.0f));
        label->SetTrueTypeFont(theme::FontOf(theme::LatinFontPath(), 36));
        label->SetColor(theme::Colours::kCoin);
        label->SetDepth(3);
    }
    if (GameObject* pause = Find(hud, "Pause Button")) {
        const HudBox box = HudLayout::kPauseButton;
        Place(pause, box.x, box.y);
        IconButtonLook(pause, box);
        HudButtonGlyph(pause, theme::Glyphs::kPause);
        auto* send = pause->GetComponent<engine::UIButtonMessage>();
        if (!send) send = pause->AddComponent<engine::UIButtonMessage>();
        send->target = hud;
        send->functionName = "Resume";   // the HUD's pause toggle
    }
    DressPauseMenu(hud);
    DressRadio(hud);
    DressHudLeaderboardButton(hud);
    DressTrialEnd(hud);
}

// ---- the ball match: the team scores at the clock and the game-over card's buttons.

engine::UILabel* TeamScore(GameObject* panel, const char* name, int x, Color team) {
    GameObject* box = AddChild(panel, (std::string(name) + "Box").c_str());
    box->transform()->SetLocalPosition(FromCentre(x, HudLayout::kClockY));
    Box(box, "Backdrop", 44.0f, 30.0f, team, 1);
    engine::UILabel* label = HudLiteral(box, name, "0", 0.0f, -1.0f, 22, theme::Colours::kText, 3);
    return label;
}

void DressScoreCardEnd(GameObject* hud) {
    GameObject* panel = Find(hud, "ScoreCard/Panel");
    if (!panel) return;
    const int depth = HudLayout::kCardPanelDepth;
    HudText(panel, "Title", "Full time", 0.0f, 150.0f, 20, theme::Colours::kAccent, depth + 3);
    GameObject* exit = Find(panel, "ExitButton");
    GameObject* save = Find(panel, "SaveReplay");
    GameObject* again = Find(panel, "Restart");
    if (exit) exit->transform()->SetLocalPosition(Vector3(-205.0f, -130.0f, 0.0f));
    if (save) save->transform()->SetLocalPosition(Vector3(0.0f, -130.0f, 0.0f));
    if (again) again->transform()->SetLocalPosition(Vector3(205.0f, -130.0f, 0.0f));
    DressButton(exit, "Garage", {190.0f, 30.0f}, depth + 2, false, theme::Glyphs::kHome);
    DressButton(again, "Play again", {190.0f, 30.0f}, depth + 2, true, theme::Glyphs::kRepeat);
    if (save) {
        // The match saved as the trial's end saves it: once, then the button says so.
        DressButton(save, "Save replay", {190.0f, 30.0f}, depth + 2, false, kSaveGlyph);
        if (auto* message = save->GetComponent<engine::UIButtonMessage>()) engine::DestroyImmediate(message);
        if (auto* button = save->GetComponent<engine::UIButton>()) button->disabledColor = theme::Colours::kDisabled;
        save->AddComponent<SaveReplayButton>();
    }
    if (auto* nav = exit ? exit->GetComponent<engine::UIKeyNavigation>() : nullptr) {
        nav->order = 1;
        nav->startsSelected = true;
    }
    if (auto* nav = save ? save->GetComponent<engine::UIKeyNavigation>() : nullptr) nav->order = 2;
    if (auto* nav = again ? again->GetComponent<engine::UIKeyNavigation>() : nullptr) nav->order = 3;
    panel->AddComponent<engine::UIKeyScreen>();   // shown, the card takes the keys from the driving screen
}

} // namespace

engine::UIButton* HudButtonLook(GameObject* button, engine::Vector2 size) {
    auto* background = theme::Picture(button, "Background", theme::Sprites::kButton, {}, size, theme::Colours::kSecondary, 3);
    theme::MakePressable(button, size);
    auto* tint = button->GetComponent<engine::UIButton>();
    if (!tint) tint = button->AddComponent<engine::UIButton>();
    tint->tweenTarget = background->gameObject();
    tint->hover = theme::Colours::kSecondaryHover;
    tint->pressed = theme::Colours::kSecondaryPressed;
    return tint;
}

engine::UILabel* HudButtonGlyph(GameObject* button, const std::string& glyph, engine::Vector2 at) {
    engine::UILabel* icon = theme::Icon(button, "Icon", glyph, at, 14, theme::Colours::kText, 4);
    icon->SetTrueTypeFont(theme::FontOf(theme::IconFontPath(), 28));
    return icon;
}

void DressSoccerHud(GameObject* main) {
    auto* session = main ? main->GetComponent<GameSession>() : nullptr;
    GameObject* panels = session ? session->teamScoreObject.get() : nullptr;
    engine::Transform* hudTransform = panels ? panels->transform()->parent() : nullptr;
    if (!hudTransform) return;
    GameObject* hud = hudTransform->gameObject();
    GameObject* multi = Find(panels, "Panel-multi");
    if (!multi) return;
    constexpr int kGap = 62;
    session->ScoreLabels = {TeamScore(multi, "RedScore", HudLayout::kClockX - kGap, HudColours::kRedTeam),
                            TeamScore(multi, "BlueScore", HudLayout::kClockX + kGap, HudColours::kBlueTeam)};
    session->scoreCard = multi;
    // The corner's team boards, filled by the session's team refresh.
    session->rankObject = Find(hud, "Anchor - Ranklabel");
    session->rankObject2 = Find(hud, "Anchor - Ranklabel2");
    GameObject* clockBox = AddChild(multi, "ClockBox");
    clockBox->transform()->SetLocalPosition(FromCentre(HudLayout::kClockX, HudLayout::kClockY));
    Box(clockBox, "Backdrop", 72.0f, 30.0f, HudColours::kCardPanel, 1);
    DressScoreCardEnd(hud);
    SetLayerBelow(hud, kLayerHud);
}

void SetLayerBelow(GameObject* root, int layer) {
    if (!root) return;
    root->SetLayer(layer);
    engine::Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) SetLayerBelow(t->GetChild(i)->gameObject(), layer);
}

void RegisterHudContent() {
    engine::LayerMask::SetLayerName(kLayerDial, "Speedo");
    engine::LayerMask::SetLayerName(kLayerHud, "HUD");
    engine::Resources::RegisterAsset(kAtlasName, &BuildAtlas);
    engine::Resources::RegisterAsset(kTheme + "profile", [] {
        return Picture(64, 64, Color(0.25f, 0.3f, 0.4f, 1.0f), Color(0.6f, 0.65f, 0.75f, 1.0f));
    });
    engine::Resources::RegisterAsset(kTheme + "ai", [] {
        return Picture(64, 64, Color(0.3f, 0.3f, 0.3f, 1.0f), Color(0.85f, 0.55f, 0.15f, 1.0f));
    });
    engine::Resources::RegisterAsset(kTheme + "hud_white", [] { return Picture(4, 4, Color::white(), Color::white()); });
    engine::Resources::RegisterAsset(kTheme + "eye_icon", [] {
        return Picture(16, 16, Color(0.1f, 0.1f, 0.1f, 1.0f), Color(0.95f, 0.95f, 0.95f, 1.0f));
    });
}

std::shared_ptr<engine::UIAtlas> HudAtlas() {
    if (auto atlas = engine::Resources::Load<engine::UIAtlas>(kAtlasName)) return atlas;
    RegisterHudContent();
    return engine::Resources::Load<engine::UIAtlas>(kAtlasName);
}

void DressRaceHud(GameObject* hud) {
    auto* root = hud->AddComponent<engine::UIRoot>();
    root->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    root->manualHeight = HudLayout::kHeight;
    if (GameObject* cameraObject = Find(hud, "HUD Camera")) {
        if (auto* camera = cameraObject->GetComponent<engine::Camera>()) {
            camera->orthographicSize = 1.0f;
            camera->nearClipPlane = -10.0f;
            camera->farClipPlane = 10.0f;
            camera->cullingMask = 1 << kLayerHud;
        }
    }
    // The card's back camera neither clears nor draws anything over the HUD: the card's own
    // panel covers the screen.
    if (GameObject* back = Find(hud, "ScoreCard/BackCamera")) {
        if (auto* camera = back->GetComponent<engine::Camera>()) {
            camera->cullingMask = 0;
            camera->clearFlags = engine::CameraClearFlags::Depth;
        }
    }

    if (GameObject* cameraObject = Find(hud, "HUD Camera"); cameraObject && !cameraObject->GetComponent<engine::UICamera>()) {
        auto* events = cameraObject->AddComponent<engine::UICamera>();
        events->eventReceiverMask = 1 << kLayerHud;
        // The driving controls follow the finger from its first pixels.
        events->touchDragThreshold = events->mouseDragThreshold;
    }
    DressRoadHud(hud);
    DressRankBoard(hud, "Anchor - Ranklabel2", HudLayout::kRedBoard, HudColours::kRedTeam);
    DressRankBoard(hud, "Anchor - Ranklabel", HudLayout::kBlueBoard, HudColours::kBlueTeam);
    DressCameraButton(hud);
    DressMatchHistoryButton(hud);
    // The pause anchor holds nothing of its own: the pause button carries its looks.
    Place(Find(hud, "Anchor - Pause/pause"), HudLayout::kPauseButton.x, HudLayout::kPauseButton.y);
    Text(hud, "Clock", HudLayout::kClockX, HudLayout::kClockY, HudLayout::kClockFontSize);
    Text(hud, "TrialClock", HudLayout::kClockX, HudLayout::kClockY, HudLayout::kClockFontSize);
    if (GameObject* panel = Find(hud, "ScoreCard/Panel")) {
        Box(panel, "Backdrop", static_cast<float>(HudLayout::kWidth), static_cast<float>(HudLayout::kHeight),
            HudColours::kCardPanel, HudLayout::kCardPanelDepth);
        if (GameObject* red = Find(panel, "RedBoard")) DressBoard(red, -155.0f, HudColours::kRedTeam);
        if (GameObject* blue = Find(panel, "BlueBoard")) DressBoard(blue, 155.0f, HudColours::kBlueTeam);
    }
    if (GameObject* record = Find(hud, "EveryPlay Button/Icon")) {
        if (auto* icon = record->GetComponent<engine::UISprite>()) icon->SetAtlas(HudAtlas());
        record->transform()->SetLocalScale(Vector3(16.0f, 16.0f, 1.0f));
    }
    SetLayerBelow(hud, kLayerHud);
}

void DressControlSet(GameObject* controls) {
    if (GameObject* bar = Find(controls, "AnchorRight/NosBar")) {
        // The bar's anchor sits at the screen's centre.
        bar->transform()->SetLocalPosition(FromCentre(HudLayout::kNosBarX, HudLayout::kNosBarY));
        for (int i = 0; i < HudLayout::kNosSegments; ++i) {
            GameObject* segment = AddChild(bar, ("seg" + std::to_string(i)).c_str());
            segment->transform()->SetLocalPosition(Vector3(static_cast<float>(i * HudLayout::kNosSegmentPitch), 0.0f, 0.0f));
            segment->transform()->SetLocalScale(Vector3(HudLayout::kNosSegmentW, HudLayout::kNosSegmentH, 1.0f));
            auto* sprite = segment->AddComponent<engine::UISprite>();
            sprite->SetAtlas(HudAtlas());
            sprite->SetSpriteName("white");
            sprite->SetDepth(4);
        }
        if (auto* gui = bar->GetComponent<progressBarGUI>()) {
            gui->colors = {Color(0.1f, 0.5f, 1.0f, 1.0f), Color(0.3f, 0.9f, 1.0f, 1.0f)};
            gui->dcolors = {Color(0.25f, 0.25f, 0.3f, 1.0f)};
        }
    }
    SetLayerBelow(controls, kLayerHud);
}

} // namespace content
