#include "content/WatchScreens.h"

#include <memory>
#include <string>

#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "race_view/cameras/HideGuiButtonWatcher.h"
#include "race_view/cameras/SpectatorGui.h"
#include "race_view/cameras/WatcherGui.h"
#include "ui/FadeOutTexture.h"
#include "ui/GuiManager.h"
#include "ui/LanguageCode.h"
#include "ui/UILabelDynamic.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace theme = content::theme;

namespace content {
namespace {
namespace watch {

constexpr float kScreenDepth = 20.0f;    // the interface camera, over the HUD's
constexpr int kWidgetLift = 100;         // widgets above the HUD's on the shared layer
constexpr int kDepth = 2;
constexpr Vector2 kIcon{60.0f, 52.0f};
constexpr int kGlyphSize = 24;
constexpr float kTopY = 90.0f;   // below the HUD's team boards, clock and buttons

std::string GlyphOf(char32_t cp) {
    std::string s;
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

// Opens another screen in this one's place.
class ScreenSwitch : public engine::Behaviour {
public:
    std::string screen;
    ScreenSwitch() { RegisterMessage("OnClick", &ScreenSwitch::OnClick); }
    void OnClick() { GuiManager::SetGui(screen, ""); }
};

// A held button: its press and its release go to the target as the message's argument.
class HoldRelay : public engine::Behaviour {
public:
    engine::Ref<GameObject> target;
    std::string functionName;
    HoldRelay() { RegisterMessage("OnPress", &HoldRelay::OnPress); }
    void OnPress(bool pressed) {
        if (target) target->SendMessage(functionName, engine::Value(pressed), engine::SendMessageOptions::DontRequireReceiver);
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(target); }

protected:
    void OnDeactivated() override { OnPress(false); }
};

void SendsOnClick(GameObject* button, GameObject* target, const char* message) {
    auto* relay = button->AddComponent<engine::UIButtonMessage>();
    relay->target = target;
    relay->functionName = message;
}

void Order(GameObject* button, int order) {
    if (auto* nav = button->GetComponent<engine::UIKeyNavigation>()) nav->order = order;
}

GameObject* GlyphButton(GameObject* parent, const std::string& name, Vector2 pos, const std::string& glyph, int order) {
    GameObject* go = theme::Button(parent, name, "", pos, kIcon, kDepth, theme::ButtonStyle::Secondary);
    theme::Icon(go, "Glyph", glyph, {}, kGlyphSize, theme::Colours::kText, kDepth + 2);
    Order(go, order);
    return go;
}

// A toggle: "icon" its off look, "icon_d" its on look.
GameObject* Toggle(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& glyph,
                   const std::string& key, int order) {
    GameObject* go = theme::Button(parent, name, key, pos, size, kDepth, theme::ButtonStyle::Secondary);
    const Vector2 at = key.empty() ? Vector2{} : Vector2{-size.x * 0.5f + 20.0f, 0.0f};
    if (engine::Transform* text = go->transform()->Find("Label")) text->SetLocalPosition(text->localPosition() + Vector3(14.0f, 0.0f, 0.0f));
    theme::Icon(go, "icon", glyph, at, kGlyphSize, theme::Colours::kTextDim, kDepth + 2);
    theme::Icon(go, "icon_d", glyph, at, kGlyphSize, theme::Colours::kAccent, kDepth + 2)->gameObject()->SetActive(false);
    Order(go, order);
    return go;
}

// A text that follows its translation key when the screen changes it ("label").
UILabelDynamic* KeyCaption(GameObject* parent, const std::string& key, int depth) {
    GameObject* go = theme::Node(parent, "label");
    auto* label = go->AddComponent<engine::UILabel>();
    label->SetDepth(depth);
    label->SetColor(theme::Colours::kText);
    auto* text = go->AddComponent<UILabelDynamic>();
    text->type = UILabelDynamic::Type::Localization;
    text->fonts = {{LanguageCode::EN, "English"}, {LanguageCode::AR, "Arabic"}};
    text->SetColor(theme::Colours::kText);
    text->SetTextKey(key);
    go->transform()->SetLocalScale(Vector3(static_cast<float>(theme::TextSize::kBody), static_cast<float>(theme::TextSize::kBody), 1.0f));
    return text;
}

GameObject* Switch(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, const char* screen, int order) {
    GameObject* go = theme::Button(parent, name, key, pos, {190.0f, 48.0f}, kDepth, theme::ButtonStyle::Primary, theme::Glyphs::kVideo);
    go->AddComponent<ScreenSwitch>()->screen = screen;
    Order(go, order);
    return go;
}

void Focus(GameObject* parent, GameObject* target, std::vector<engine::Ref<GameObject>>& effects, int order) {
    const Vector2 size{150.0f, 44.0f};
    GameObject* focus = Toggle(parent, "Focus Button", {-80.0f, 0.0f}, size, GlyphOf(0xF05B), "director_Focus", order);
    GameObject* blur = Toggle(parent, "Blur Button", {80.0f, 0.0f}, size, GlyphOf(0xF111), "director_Blur", order + 1);
    SendsOnClick(focus, target, "FocusClicked");
    SendsOnClick(blur, target, "BlurClicked");
    effects = {focus, blur};
}

// One gesture hint: a picture with its glyph and caption; the picture fades out once retired,
// then the hint hides.
GameObject* Hint(GameObject* parent, const char* name, const std::string& glyph, const char* key, float y) {
    GameObject* go = theme::Node(parent, name, {0.0f, y});
    auto* picture = theme::Picture(go, "Background", theme::Sprites::kPanel, {}, {250.0f, 56.0f}, theme::Colours::kPanel, kDepth);
    theme::Icon(go, "Glyph", glyph, {-100.0f, 0.0f}, kGlyphSize, theme::Colours::kAccent, kDepth + 2);
    auto* text = theme::Text(go, "Caption", key, {18.0f, 0.0f}, theme::TextSize::kSmall, theme::Colours::kText, kDepth + 2);
    theme::FitLabel(*text->label, 180.0f);
    auto* fade = go->AddComponent<FadeOutTexture>();
    fade->target = picture->gameObject();
    fade->fadeColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    return go;
}

GameObject* Root(const char* name) {
    GameObject* root = theme::UiRoot(name, kScreenDepth);
    if (auto* keys = root->GetComponent<engine::UIKeyScreen>()) {
        keys->returnPresses = false;
        keys->spacePresses = true;
        keys->arrowsMove = false;   // the arrows fly the camera
        keys->selectsOnOpen = false;
    }
    return root;
}

} // namespace watch
} // namespace

GameObject* BuildSpectatorScreen() {
    using namespace watch;
    GameObject* root = Root("SpectatorGui");
    auto* s = root->AddComponent<SpectatorGui>();
    s->cam = root->GetComponentInChildren<engine::Camera>(true);

    GameObject* view = theme::Button(root, "ViewButton", "", {-500.0f, kTopY}, {180.0f, 48.0f}, kDepth, theme::ButtonStyle::Secondary);
    KeyCaption(view, "PlayerView", kDepth + 2);
    SendsOnClick(view, root, "ChangeCameraView");
    Order(view, 1);
    s->ChangeViewButton = view;
    GameObject* player = theme::Button(root, "PlayerButton", "", {-290.0f, kTopY}, {220.0f, 48.0f}, kDepth,
                                       theme::ButtonStyle::Secondary, theme::Glyphs::kUser);
    theme::FitLabel(*theme::Literal(player, "label", "", {18.0f, 0.0f}, theme::TextSize::kBody, theme::Colours::kText, kDepth + 2), 160.0f);
    SendsOnClick(player, root, "ChangePlayer");
    Order(player, 2);
    s->ChangePlayerButton = player;

    s->PauseButton = GlyphButton(root, "SpectatorPause", {-120.0f, kTopY}, theme::Glyphs::kPause, 3);
    SendsOnClick(s->PauseButton.get(), root, "PauseClicked");
    GameObject* play = GlyphButton(root, "SpectatorPlay", {-120.0f, kTopY}, "", 4);
    auto* sprite = theme::Node(play, "icon")->AddComponent<engine::UISprite>();
    sprite->SetAtlas(engine::Resources::Load<engine::UIAtlas>("DirectorIcons"));
    sprite->SetSpriteName("play_icon");
    sprite->transform()->SetLocalScale(Vector3(26.0f, 26.0f, 1.0f));
    sprite->SetDepth(kDepth + 2);
    SendsOnClick(play, root, "TogglePlayPause");
    s->PlaypauseButton = play;
    s->StepButton = GlyphButton(root, "SpectatorStep", {-50.0f, kTopY}, GlyphOf(0xF051), 5);
    SendsOnClick(s->StepButton.get(), root, "PlayStep");
    GameObject* speed = theme::Button(root, "SpectatorSpeed", "", {40.0f, kTopY}, {96.0f, kIcon.y}, kDepth, theme::ButtonStyle::Secondary);
    KeyCaption(speed, "1x", kDepth + 2);
    SendsOnClick(speed, root, "ToggleTimeX");
    Order(speed, 6);
    s->TimeXGui = speed;
    Switch(root, "DroneButton", "WatchDrone", {510.0f, kTopY}, "WatcherGui", 8);

    GameObject* effects = theme::Node(root, "EffectsPanel", {0.0f, -300.0f});
    theme::Panel(effects, "Panel", {}, {340.0f, 60.0f}, 0);
    Focus(effects, root, s->defaultEffects, 20);
    s->effectsPanel = effects;

    // The replay's position and time, shown in full replays.
    GameObject* slider = theme::Node(root, "ReplaySlider", {-40.0f, -230.0f});
    theme::Picture(slider, "Track", theme::Sprites::kBar, {}, {600.0f, 16.0f}, theme::Colours::kPanelLight, kDepth);
    GameObject* fill = theme::Picture(slider, "Fill", theme::Sprites::kBarFill, {-300.0f, 0.0f}, {600.0f, 16.0f},
                                      theme::Colours::kAccent, kDepth + 1)->gameObject();
    if (auto* w = fill->GetComponent<engine::UIWidget>()) w->SetPivot(engine::UIWidget::Pivot::Left);
    theme::MakePressable(slider, {600.0f, 32.0f}, 22);
    auto* control = slider->AddComponent<engine::UISlider>();
    control->foreground = fill->transform();
    control->eventReceiver = root;
    control->functionName = "OnReplaySliderChanged";
    s->timeSlider = control;
    s->timeLabel = theme::Literal(root, "TimeLabel", "0:0", {330.0f, -230.0f}, theme::TextSize::kBody, theme::Colours::kText, kDepth + 2);

    GameObject* tips = theme::Node(root, "mobileTips", {480.0f, -90.0f});
    Hint(tips, "swipe", theme::Glyphs::kUsers, "SpectatorHintPan", 70.0f);
    Hint(tips, "rotate", GlyphOf(0xF01E), "SpectatorHintRotate", 0.0f);
    Hint(tips, "zoom", GlyphOf(0xF00E), "SpectatorHintPinch", -70.0f);
    tips->SetActive(false);
    s->mobileTips = tips;
    theme::LiftWidgets(root, kWidgetLift);
    return root;
}

GameObject* BuildWatcherScreen() {
    using namespace watch;
    GameObject* root = Root("WatcherGui");
    GameObject* drone = theme::Node(root, "Watcher");
    // The view, first among the watcher's children: posed from the camera body each frame.
    auto* viewCam = theme::Node(drone, "ViewCamera")->AddComponent<engine::Camera>();
    viewCam->orthographic = false;
    viewCam->depth = 1.0f;
    auto* w = drone->AddComponent<WatcherGui>();
    w->mater = std::make_shared<engine::PhysicMaterial>("WatcherCamera", 0.0f, 0.0f);
    w->useKeyboard = true;

    GameObject* target = theme::Button(drone, "TargetButton", "WatchNextTarget", {-470.0f, kTopY}, {230.0f, 48.0f}, kDepth,
                                       theme::ButtonStyle::Secondary, GlyphOf(0xF05B));
    SendsOnClick(target, drone, "TogglePlayPause");
    Order(target, 1);
    w->TargetLabel = theme::Literal(drone, "TargetLabel", "", {-330.0f, kTopY}, theme::TextSize::kBody, theme::Colours::kText,
                                    kDepth + 2, engine::UIWidget::Pivot::Left);
    theme::FitLabel(*w->TargetLabel, 220.0f);
    GameObject* like = theme::Button(drone, "LikeButton", "WatchLike", {0.0f, kTopY}, {150.0f, 48.0f}, kDepth,
                                     theme::ButtonStyle::Primary, GlyphOf(0xF164));
    SendsOnClick(like, drone, "LikeClicked");
    Order(like, 2);
    w->LikeButton = like;
    GameObject* link = Toggle(drone, "Link Button", {140.0f, kTopY}, kIcon, GlyphOf(0xF0C1), "", 3);
    SendsOnClick(link, drone, "ToggleLink");
    w->linkButton = link;

    const float y = -60.0f, step = 62.0f;
    struct Pad {
        const char* name;
        Vector2 at;
        char32_t glyph;
        const char* message;
        engine::Ref<GameObject> WatcherGui::*slot;
    };
    const Pad pads[] = {
        {"MoveUp Button", {-520.0f, y + step}, 0xF062, "moveUp", &WatcherGui::moveUpButton},
        {"MoveLeft Button", {-590.0f, y}, 0xF060, "moveLeft", &WatcherGui::moveLeftButton},
        {"MoveRight Button", {-450.0f, y}, 0xF061, "moveRight", &WatcherGui::moveRightButton},
        {"MoveDown Button", {-520.0f, y - step}, 0xF063, "moveDown", &WatcherGui::moveDownButton},
        {"RotateUp Button", {505.0f, y + step}, 0xF077, "rotateUp", &WatcherGui::rotateUpButton},
        {"RotateLeft Button", {435.0f, y}, 0xF0E2, "rotateLeft", &WatcherGui::rotateLeftButton},
        {"RotateRight Button", {575.0f, y}, 0xF01E, "rotateRight", &WatcherGui::rotateRightButton},
        {"RotateDown Button", {505.0f, y - step}, 0xF078, "rotateDown", &WatcherGui::rotateDownButton},
        {"ZoomIn Button", {340.0f, y + 40.0f}, 0xF00E, "zoomIn", &WatcherGui::zoomInButton},
        {"ZoomOut Button", {340.0f, y - 40.0f}, 0xF010, "zoomOut", &WatcherGui::zoomOutButton},
    };
    int order = 10;
    for (const Pad& p : pads) {
        GameObject* b = GlyphButton(drone, p.name, p.at, GlyphOf(p.glyph), order++);
        auto* hold = b->AddComponent<HoldRelay>();
        hold->target = drone;
        hold->functionName = p.message;
        (w->*p.slot) = b;
    }

    GameObject* effects = theme::Node(drone, "EffectsPanel", {0.0f, -300.0f});
    theme::Panel(effects, "Panel", {}, {340.0f, 60.0f}, 0);
    Focus(effects, drone, w->defaultEffects, 30);
    w->effectsPanel = effects;

    // The hide button and the full-screen tap that brings the interface back.
    GameObject* hide = GlyphButton(drone, "Hide Button", {220.0f, kTopY}, GlyphOf(0xF070), 4);
    auto* hider = hide->AddComponent<HideGuiButtonWatcher>();
    hider->directorObject = drone;
    GameObject* tap = theme::Node(root, "Show Interface");
    auto* box = tap->AddComponent<engine::UIBoxCollider>();
    box->size = Vector3(static_cast<float>(theme::kLayoutWidth) * 2.0f, static_cast<float>(theme::kLayoutHeight) * 2.0f, 0.0f);
    SendsOnClick(tap, hide, "OnColliderClicked");
    hider->collider = tap;
    tap->SetActive(false);

    Switch(drone, "SpectatorButton", "WatchSpectator", {510.0f, kTopY}, "SpectatorGui", 8);
    theme::LiftWidgets(root, kWidgetLift);
    return root;
}

void RegisterWatchScreens() {
    engine::Resources::RegisterTemplate("SpectatorGui", [] { return BuildSpectatorScreen(); });
    engine::Resources::RegisterTemplate("WatcherGui", [] { return BuildWatcherScreen(); });
}

} // namespace content
