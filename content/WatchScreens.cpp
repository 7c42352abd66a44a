/*
 * Assembles two interface screens from widgets in code and registers each builder as a resource
 * template under a name. A builder makes a root, adds the component that runs the screen, then
 * creates the controls and stores those the component works with in its fields. Clicks travel as
 * messages by name to the object that carries the component, so the strings here have to match
 * what it handles. ScreenSwitch hands a template name to GuiManager, which is how each screen
 * leads to the other. The widgets are lifted last, when the tree is complete.
 */
#include "content/WatchScreens.h"

#include <memory>
#include <string>

#include "content/PhotoModeWidgets.h"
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
constexpr Vector2 kIcon = kPhotoIconButton;
constexpr int kGlyphSize = 24;
constexpr float kTopY = 90.0f;   // below the HUD's team boards, clock and buttons
// The room's chat sits at the left between the team boards and the middle: the screens keep
// their controls to its right on the top row and below it at the bottom.
constexpr float kChatRight = -234.0f;
constexpr float kBottomY = -180.0f;
// Both screens put their switch button here on the top row, so it stays in place when one screen
// gives way to the other.
constexpr float kSwitchX = 530.0f;

// Opens another screen in this one's place.
class ScreenSwitch : public engine::Behaviour {
public:
    // Name of a template; the values used are the two registered in RegisterWatchScreens.
    std::string screen;
    ScreenSwitch() { RegisterMessage("OnClick", &ScreenSwitch::OnClick); }
    void OnClick() { GuiManager::SetGui(screen, ""); }
};

// A held button: its press and its release go to the target as the message's argument.
class HoldRelay : public engine::Behaviour {
public:
    // Set by the builder together with functionName; while it is empty, presses are dropped.
    engine::Ref<GameObject> target;
    std::string functionName;
    HoldRelay() { RegisterMessage("OnPress", &HoldRelay::OnPress); }
    // One message serves both edges: true when the press begins, false when it ends. A target
    // without a handler for the name is tolerated.
    void OnPress(bool pressed) {
        if (target) target->SendMessage(functionName, engine::Value(pressed), engine::SendMessageOptions::DontRequireReceiver);
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(target); }

protected:
    // A button that is hidden while held sends its release here, so the target does not go on
    // moving. It is sent even if nothing was pressed, so the handler has to accept a release
    // without a press.
    void OnDeactivated() override { OnPress(false); }
};

// Sets the button's place in the keyboard order; a button without key navigation is left as it is.
void Order(GameObject* button, int order) {
    if (auto* nav = button->GetComponent<engine::UIKeyNavigation>()) nav->order = order;
}

GameObject* Switch(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos, const char* screen, int order) {
    GameObject* go = theme::Button(parent, name, key, pos, {190.0f, 48.0f}, kDepth, theme::ButtonStyle::Primary, theme::Glyphs::kVideo);
    go->AddComponent<ScreenSwitch>()->screen = screen;
    Order(go, order);
    return go;
}

// Takes two places in the keyboard order, the given one and the next, so callers leave both free.
// The target has to handle FocusClicked and BlurClicked.
void Focus(GameObject* parent, GameObject* target, std::vector<engine::Ref<GameObject>>& effects, int order) {
    // Two buttons 150 wide, centred at -80 and 80, cover -155 to 155 with a gap of 10; that fits
    // the 340 wide panel both callers lay behind them.
    const Vector2 size{150.0f, 44.0f};
    GameObject* focus = PhotoToggle(parent, "Focus Button", {-80.0f, 0.0f}, size, PhotoGlyph(0xF05B), "director_Focus", order);
    GameObject* blur = PhotoToggle(parent, "Blur Button", {80.0f, 0.0f}, size, PhotoGlyph(0xF111), "director_Blur", order + 1);
    theme::SendOnClick(focus, target, "FocusClicked");
    theme::SendOnClick(blur, target, "BlurClicked");
    // Replaces whatever the list held: focus first, blur second.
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
    // The colour to fade to is white with zero alpha, so the picture ends fully transparent.
    fade->fadeColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    return go;
}

// The common start of both screens. The keyboard settings apply only if the root carries a key
// screen: space presses a button, return does not, and nothing is selected on opening.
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

// The component sits on the root itself, so the buttons below send their messages to the root.
GameObject* BuildSpectatorScreen() {
    using namespace watch;
    GameObject* root = Root("SpectatorGui");
    auto* s = root->AddComponent<SpectatorGui>();
    // The interface camera is looked up in the tree the root came with, inactive objects included.
    s->cam = root->GetComponentInChildren<engine::Camera>(true);
    // Degrees per second per unit of drag: a finger's movement is small per frame (× 0.02), so
    // a drag across the picture turns the free view by a good part of a turn.
    s->rotationSpeed = 600.0f;

    // The bottom row runs left to right by hand-set centres. This button covers -610 to -430 and
    // the player button -415 to -195, a gap of 15; a wider button means moving its neighbours.
    GameObject* view = theme::Button(root, "ViewButton", "", {-520.0f, kBottomY}, {180.0f, 48.0f}, kDepth, theme::ButtonStyle::Secondary);
    PhotoCaption(view, "label", "PlayerView", {}, theme::TextSize::kBody, kDepth + 2);
    theme::SendOnClick(view, root, "ChangeCameraView");
    Order(view, 1);
    s->ChangeViewButton = view;
    GameObject* player = theme::Button(root, "PlayerButton", "", {-305.0f, kBottomY}, {220.0f, 48.0f}, kDepth,
                                       theme::ButtonStyle::Secondary, theme::Glyphs::kUser);
    // The caption starts empty and is fitted to 160, since the button is 220 wide and also carries
    // a glyph.
    theme::FitLabel(*theme::Literal(player, "label", "", {18.0f, 0.0f}, theme::TextSize::kBody, theme::Colours::kText, kDepth + 2), 160.0f);
    theme::SendOnClick(player, root, "ChangePlayer");
    Order(player, 2);
    s->ChangePlayerButton = player;

    // Pause and play stand on the same spot but send different messages, PauseClicked and
    // TogglePlayPause. Move one and the other has to follow.
    s->PauseButton = PhotoGlyphButton(root, "SpectatorPause", {-150.0f, kBottomY}, theme::Glyphs::kPause, 3);
    theme::SendOnClick(s->PauseButton.get(), root, "PauseClicked");
    GameObject* play = PhotoPlayButton(root, "SpectatorPlay", {-150.0f, kBottomY}, 4);
    theme::SendOnClick(play, root, "TogglePlayPause");
    s->PlaypauseButton = play;
    s->StepButton = PhotoGlyphButton(root, "SpectatorStep", {-80.0f, kBottomY}, PhotoGlyph(0xF051), 5);
    theme::SendOnClick(s->StepButton.get(), root, "PlayStep");
    GameObject* speed = theme::Button(root, "SpectatorSpeed", "", {10.0f, kBottomY}, {96.0f, kIcon.y}, kDepth, theme::ButtonStyle::Secondary);
    PhotoCaption(speed, "label", "1x", {}, theme::TextSize::kBody, kDepth + 2);
    theme::SendOnClick(speed, root, "ToggleTimeX");
    Order(speed, 6);
    s->TimeXGui = speed;
    // Keyboard places so far are 1 to 6 along the bottom row, then 8 here; the effect toggles
    // follow from 20.
    Switch(root, "DroneButton", "WatchDrone", {kSwitchX, kTopY}, "WatcherGui", 8);

    GameObject* effects = theme::Node(root, "EffectsPanel", {0.0f, -300.0f});
    theme::Panel(effects, "Panel", {}, {340.0f, 60.0f}, 0);
    Focus(effects, root, s->defaultEffects, 20);
    s->effectsPanel = effects;

    // The replay's position and time, shown in full replays.
    GameObject* slider = theme::Node(root, "ReplaySlider", {-40.0f, -230.0f});
    theme::Picture(slider, "Track", theme::Sprites::kBar, {}, {600.0f, 16.0f}, theme::Colours::kPanelLight, kDepth);
    GameObject* fill = theme::Picture(slider, "Fill", theme::Sprites::kBarFill, {-300.0f, 0.0f}, {600.0f, 16.0f},
                                      theme::Colours::kAccent, kDepth + 1)->gameObject();
    // The fill sits at the track's left end, x = -300 for a width of 600. With its pivot on the
    // left edge, a change of width grows it rightwards from there instead of from its middle.
    if (auto* w = fill->GetComponent<engine::UIWidget>()) w->SetPivot(engine::UIWidget::Pivot::Left);
    // The area that takes presses is 32 high, twice the drawn bar, which makes it easier to hit.
    theme::MakePressable(slider, {600.0f, 32.0f}, 22);
    auto* control = slider->AddComponent<engine::UISlider>();
    // The slider drives the fill through this transform and reports changes to the root under the
    // function name given below.
    control->foreground = fill->transform();
    control->eventReceiver = root;
    control->functionName = "OnReplaySliderChanged";
    s->timeSlider = control;
    // The slider's right end is at -40 + 300 = 260, so the time stands 70 beyond it.
    s->timeLabel = theme::Literal(root, "TimeLabel", "0:0", {330.0f, -230.0f}, theme::TextSize::kBody, theme::Colours::kText, kDepth + 2);

    GameObject* tips = theme::Node(root, "mobileTips", {480.0f, -90.0f});
    // The hints are 56 high and 70 apart, which leaves 14 between them.
    Hint(tips, "swipe", theme::Glyphs::kUsers, "SpectatorHintPan", 70.0f);
    Hint(tips, "rotate", PhotoGlyph(0xF01E), "SpectatorHintRotate", 0.0f);
    Hint(tips, "zoom", PhotoGlyph(0xF00E), "SpectatorHintPinch", -70.0f);
    // The hints are built hidden; the component gets the reference to show them.
    tips->SetActive(false);
    s->mobileTips = tips;
    // Has to follow the last widget, as the lift is applied to the tree that exists at this point.
    theme::LiftWidgets(root, kWidgetLift);
    return root;
}

// Here the component sits on a child of the root, so messages go to that child and not to the root
// as on the spectator screen.
GameObject* BuildWatcherScreen() {
    using namespace watch;
    GameObject* root = Root("WatcherGui");
    GameObject* drone = theme::Node(root, "Watcher");
    // The view, first among the watcher's children: posed from the camera body each frame.
    auto* viewCam = theme::Node(drone, "ViewCamera")->AddComponent<engine::Camera>();
    // A perspective camera whose depth of 1 is below the interface camera's 20, so the interface
    // is drawn over the view.
    viewCam->orthographic = false;
    viewCam->depth = 1.0f;
    auto* w = drone->AddComponent<WatcherGui>();
    w->mater = std::make_shared<engine::PhysicMaterial>("WatcherCamera", 0.0f, 0.0f);
    w->useKeyboard = true;

    GameObject* target = theme::Button(drone, "TargetButton", "WatchNextTarget", {kChatRight + 110.0f, kTopY}, {200.0f, 48.0f}, kDepth,
                                       theme::ButtonStyle::Secondary, PhotoGlyph(0xF05B));
    // Despite its name, this message is what the button captioned WatchNextTarget sends.
    theme::SendOnClick(target, drone, "TogglePlayPause");
    Order(target, 1);
    w->TargetLabel = theme::Literal(drone, "TargetLabel", "", {kChatRight + 220.0f, kTopY}, theme::TextSize::kBody, theme::Colours::kText,
                                    kDepth + 2, engine::UIWidget::Pivot::Left);
    // The top row is tight: the target button ends at -24, the label starts at -14 and, held to
    // 150, ends at 136, and the like button begins at 145. A longer label would run under it.
    theme::FitLabel(*w->TargetLabel, 150.0f);
    GameObject* like = theme::Button(drone, "LikeButton", "WatchLike", {215.0f, kTopY}, {140.0f, 48.0f}, kDepth,
                                     theme::ButtonStyle::Primary, PhotoGlyph(0xF164));
    theme::SendOnClick(like, drone, "LikeClicked");
    Order(like, 2);
    w->LikeButton = like;
    GameObject* link = PhotoToggle(drone, "Link Button", {322.0f, kTopY}, kIcon, PhotoGlyph(0xF0C1), "", 3);
    theme::SendOnClick(link, drone, "ToggleLink");
    w->linkButton = link;

    // The move pad below the chat at the left, the rotate pad and zoom at the right.
    const float y = -230.0f, ry = -60.0f, step = 62.0f;
    // One row per held button. The slot is a pointer to a member, which lets a single loop fill a
    // different field of WatcherGui for each row.
    struct Pad {
        const char* name;
        Vector2 at;
        char32_t glyph;
        const char* message;
        engine::Ref<GameObject> WatcherGui::*slot;
    };
    // Positions come from the centres above: moveUp is at -230 + 62 = -168 and moveDown at -292,
    // while rotateUp is at 2 and rotateDown at -122.
    const Pad pads[] = {
        {"MoveUp Button", {-520.0f, y + step}, 0xF062, "moveUp", &WatcherGui::moveUpButton},
        {"MoveLeft Button", {-590.0f, y}, 0xF060, "moveLeft", &WatcherGui::moveLeftButton},
        {"MoveRight Button", {-450.0f, y}, 0xF061, "moveRight", &WatcherGui::moveRightButton},
        {"MoveDown Button", {-520.0f, y - step}, 0xF063, "moveDown", &WatcherGui::moveDownButton},
        {"RotateUp Button", {505.0f, ry + step}, 0xF077, "rotateUp", &WatcherGui::rotateUpButton},
        {"RotateLeft Button", {435.0f, ry}, 0xF0E2, "rotateLeft", &WatcherGui::rotateLeftButton},
        {"RotateRight Button", {575.0f, ry}, 0xF01E, "rotateRight", &WatcherGui::rotateRightButton},
        {"RotateDown Button", {505.0f, ry - step}, 0xF078, "rotateDown", &WatcherGui::rotateDownButton},
        {"ZoomIn Button", {340.0f, ry + 40.0f}, 0xF00E, "zoomIn", &WatcherGui::zoomInButton},
        {"ZoomOut Button", {340.0f, ry - 40.0f}, 0xF010, "zoomOut", &WatcherGui::zoomOutButton},
    };
    // The ten rows take keyboard places 10 to 19. The effect toggles start at 30, so there is room
    // for ten more rows.
    int order = 10;
    for (const Pad& p : pads) {
        GameObject* b = PhotoGlyphButton(drone, p.name, p.at, PhotoGlyph(p.glyph), order++);
        // These buttons act for as long as they are held, so they use the relay and its bool
        // argument instead of a click message.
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
    GameObject* hide = PhotoGlyphButton(drone, "Hide Button", {392.0f, kTopY}, PhotoGlyph(0xF070), 4);
    auto* hider = hide->AddComponent<HideGuiButtonWatcher>();
    hider->directorObject = drone;
    // A child of the root, beside the watcher object and not inside it, so its active state does
    // not depend on the watcher's.
    GameObject* tap = theme::Node(root, "Show Interface");
    auto* box = tap->AddComponent<engine::UIBoxCollider>();
    // Twice the layout's size, centred: it reaches a whole layout width to either side, which also
    // covers windows of a wider or taller shape than the layout.
    box->size = Vector3(static_cast<float>(theme::kLayoutWidth) * 2.0f, static_cast<float>(theme::kLayoutHeight) * 2.0f, 0.0f);
    theme::SendOnClick(tap, hide, "OnColliderClicked");
    hider->collider = tap;
    // Starts inactive, as an active collider of this size would compete with the buttons for
    // clicks.
    tap->SetActive(false);

    Switch(drone, "SpectatorButton", "WatchSpectator", {kSwitchX, kTopY}, "SpectatorGui", 8);
    theme::LiftWidgets(root, kWidgetLift);
    return root;
}

// Only the builders are stored here; a screen is built when its template is asked for. The names
// are the ones the switch buttons pass on, so change them together.
void RegisterWatchScreens() {
    engine::Resources::RegisterTemplate("SpectatorGui", [] { return BuildSpectatorScreen(); });
    engine::Resources::RegisterTemplate("WatcherGui", [] { return BuildWatcherScreen(); });
}

} // namespace content
