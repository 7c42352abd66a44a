/*
 * Builds small interface controls from theme buttons, icons and labels, so that screens sharing
 * them look and navigate alike. PhotoGlyphButton is the base that PhotoPlayButton extends with an
 * atlas picture, while PhotoToggle builds its own button with two stacked icons. The functions
 * create and return objects; click handling and state changes are left to the caller.
 */
#include "content/PhotoModeWidgets.h"

#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "ui/LanguageCode.h"
#include "ui/UILabelDynamic.h"

namespace content {

using namespace theme::names;

namespace {

// Button depth; icons go two above it so that they draw over the button.
constexpr int kPhotoDepth = 2;
constexpr int kPhotoGlyphSize = 24;

// A button without a navigation component is left out of the key order without complaint.
void KeyOrder(GameObject* button, int order) {
    if (auto* nav = button->GetComponent<engine::UIKeyNavigation>()) nav->order = order;
}

} // namespace

// Packs the code point into three UTF-8 bytes, which is right for U+0800 to U+FFFF. For example
// 0xF04B becomes EF 81 8B.
std::string PhotoGlyph(char32_t cp) {
    std::string s;
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

GameObject* PhotoGlyphButton(GameObject* parent, const std::string& name, Vector2 pos, const std::string& glyph, int order,
                             Vector2 size) {
    GameObject* go = theme::Button(parent, name, "", pos, size, kPhotoDepth, theme::ButtonStyle::Secondary);
    if (!glyph.empty()) theme::Icon(go, "Glyph", glyph, {}, kPhotoGlyphSize, Colours::kText, kPhotoDepth + 2);
    KeyOrder(go, order);
    return go;
}

GameObject* PhotoPlayButton(GameObject* parent, const std::string& name, Vector2 pos, int order) {
    // The empty glyph leaves the button's middle free for the sprite added below.
    GameObject* play = PhotoGlyphButton(parent, name, pos, "", order);
    auto* sprite = theme::Node(play, "icon")->AddComponent<engine::UISprite>();
    sprite->SetAtlas(engine::Resources::Load<engine::UIAtlas>("DirectorIcons"));
    sprite->SetSpriteName("play_icon");
    sprite->transform()->SetLocalScale(Vector3(26.0f, 26.0f, 1.0f));
    sprite->SetDepth(kPhotoDepth + 2);
    return play;
}

GameObject* PhotoToggle(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& glyph,
                        const std::string& key, int order) {
    GameObject* go = theme::Button(parent, name, key, pos, size, kPhotoDepth, theme::ButtonStyle::Secondary);
    // With a caption the glyph moves 20 in from the left edge: a width of 160 puts it at -60.
    // Without one it stays centred.
    const Vector2 at = key.empty() ? Vector2{} : Vector2{-size.x * 0.5f + 20.0f, 0.0f};
    if (engine::Transform* text = go->transform()->Find("Label"))   // the caption clear of the glyph
        text->SetLocalPosition(text->localPosition() + Vector3(14.0f, 0.0f, 0.0f));
    theme::Icon(go, "icon", glyph, at, kPhotoGlyphSize, Colours::kTextDim, kPhotoDepth + 2);
    // Starts hidden, so a new toggle looks off; turning it on means swapping which icon is active.
    theme::Icon(go, "icon_d", glyph, at, kPhotoGlyphSize, Colours::kAccent, kPhotoDepth + 2)->gameObject()->SetActive(false);
    KeyOrder(go, order);
    return go;
}

UILabelDynamic* PhotoCaption(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, int size,
                             int depth) {
    GameObject* go = theme::Node(parent, name, pos);
    auto* label = go->AddComponent<engine::UILabel>();
    label->SetDepth(depth);
    label->SetColor(Colours::kText);
    auto* text = go->AddComponent<UILabelDynamic>();
    text->type = UILabelDynamic::Type::Localization;
    text->fonts = {{LanguageCode::EN, "English"}, {LanguageCode::AR, "Arabic"}};
    text->SetColor(Colours::kText);
    text->SetTextKey(key);
    // The text size is applied through the object's scale.
    go->transform()->SetLocalScale(Vector3(static_cast<float>(size), static_cast<float>(size), 1.0f));
    return text;
}

} // namespace content
