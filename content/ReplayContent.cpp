/*
 * Builds in code the objects that replays need: the goal replay's session and shutter, the
 * full-replay player, and the replay camera with the two corners of its box. The session and the
 * shutter are registered as makers under a template name, while the player, the camera and the box
 * are built by direct calls. Buttons reach their receivers through message names, so each string
 * has to match a handler on the target object. The three interface roots are kept inactive while
 * their components are added and wired, and activated at the end, so that the components wake with
 * their fields filled.
 */
#include "content/ReplayContent.h"
#include "content/ContentObjects.h"
#include "content/GoalReplayLooks.h"
#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "core/Debug.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISprite.h"
#include "session/arena/GoToFirstScene.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "race_view/cameras/ReplayCamera.h"
#include "race_view/cameras/ReplayShutterAnimationEvent.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "replay/FullReplayGUI.h"
#include "replay/ReplayGUI.h"
#include "ui/UITextureDynamic.h"
#include "session/GameSession.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

GameObject* MakeReplaySession() {
    GameObject* root = GameObject::Create("ReplaySession");
    // Components added to an active object would wake at once, before the fields below are set.
    root->SetActive(false);
    // Set while the root is still inactive, so the session already knows it is a replay when it
    // wakes.
    root->AddComponent<GameSession>()->IsReplay = true;
    auto* panel = root->AddComponent<ReplayGUI>();
    GameObject* skip = Child(root, "SkipButton", false);
    auto* send = skip->AddComponent<engine::UIButtonMessage>();
    // The panel component sits on the root, so the click is sent there.
    send->target = root;
    send->functionName = "onSkipReplayClicked";
    panel->skipButton = skip;
    panel->timerLable = Child(root, "Timer")->AddComponent<engine::UILabel>();
    panel->playerLable = Child(root, "Player")->AddComponent<engine::UILabel>();
    panel->playerImage = Child(root, "PlayerImage")->AddComponent<UITextureDynamic>();
    // Needs the skip button and the labels to exist, and runs before the root wakes.
    DressGoalReplayPanel(root, skip);
    root->SetActive(true);
    return root;
}

GameObject* MakeShutter() {
    GameObject* root = GameObject::Create("UI Root (2D) (Shutter_Replay)");
    root->SetActive(false);
    // Clip events are delivered to the object that plays the animation, so this component must
    // share the root with the Animation added below.
    auto* shutter = root->AddComponent<ReplayShutterAnimationEvent>();
    shutter->sad = Child(root, "sad", false);
    shutter->happy = Child(root, "happy", false);
    shutter->redHappy = Child(root, "redHappy", false);
    shutter->redSad = Child(root, "redSad", false);
    shutter->blueHappy = Child(root, "blueHappy", false);
    shutter->blueSad = Child(root, "blueSad", false);
    auto clip = std::make_shared<engine::AnimationClip>();
    // The order matters: the main camera goes off at 0.3 s, the replay camera comes on at 0.5 s
    // and the shutter reports its end at 1.1 s.
    clip->AddEvent({kShutterCloseAt, "disableMainCamera", {}});
    clip->AddEvent({kShutterReplayAt, "enableReplayCamera", {}});
    clip->AddEvent({kShutterEndAt, "OnShutterAnimationEvent", {}});
    // The dressing receives the clip as well as the root, and runs before the Animation is given
    // the clip.
    DressReplayShutter(root, *clip);
    auto* animation = root->AddComponent<engine::Animation>();
    animation->clip = clip;
    animation->AddClip(clip, "Shutter_Replay");
    // Together with the activation below, this starts the clip as soon as the shutter is made, so
    // the event times count from that moment.
    animation->playAutomatically = true;
    root->SetActive(true);
    return root;
}

namespace theme = content::theme;
using theme::Colours;
using theme::TextSize;

// The player's controls along the bottom of the screen; its widgets sit above the HUD's.
constexpr float kPlayerCameraDepth = 8.0f;
constexpr int kPlayerWidgets = 60;
constexpr float kBarY = -282.0f, kSliderY = -226.0f, kButtonY = -300.0f;
// The bar runs from -500 to 500, centred on the screen; changing the width alone would push it off
// centre.
constexpr float kSliderX = -500.0f, kSliderW = 1000.0f, kSliderH = 14.0f;
constexpr engine::Vector2 kSpeedSize{76.0f, 50.0f};
constexpr const char* kBackwardGlyph = "\xef\x81\x8a";   // f04a
constexpr const char* kForwardGlyph = "\xef\x81\x8e";    // f04e
constexpr const char* kThumbsUpGlyph = "\xef\x85\xa4";   // f164

// One look of a player button: its picture, a glyph and an optional caption beside it.
GameObject* Look(GameObject* button, const char* name, engine::Vector2 size, engine::Color fill, engine::Color ink,
                 const char* glyph, const std::string& caption, bool active) {
    GameObject* look = theme::Node(button, name);
    theme::Picture(look, "Background", theme::Sprites::kButton, {}, size, fill, 4);
    // Without a caption the glyph is centred. On a 76-wide button with one, the glyph moves to
    // about -16.7 and the caption is placed at about 13.7.
    const float glyphX = caption.empty() ? 0.0f : -size.x * 0.22f;
    theme::Icon(look, "Glyph", glyph, {glyphX, 0.0f}, TextSize::kSmall, ink, 6);
    if (!caption.empty()) theme::Literal(look, "Caption", caption, {size.x * 0.18f, 0.0f}, TextSize::kSmall - 2, ink, 6);
    look->SetActive(active);
    return look;
}

// A button of the player: "icon" is its normal look, "highlight" its chosen look; a click
// sends `message` to the player.
GameObject* SpeedButton(GameObject* parent, const char* name, const char* message, GameObject* target, float x,
                        const char* glyph, const std::string& caption, int order) {
    GameObject* b = theme::Node(parent, name, {x, kButtonY});
    // Both looks are built in the same place and one is active at a time; changing the look means
    // switching these two children by name or reference.
    Look(b, "icon", kSpeedSize, Colours::kSecondary, Colours::kText, glyph, caption, true);
    Look(b, "highlight", kSpeedSize, Colours::kAccent, Colours::kTextDark, glyph, caption, false);
    // The press area belongs to the button node, not to a look, so it stays when the looks are
    // swapped.
    theme::MakePressable(b, kSpeedSize, order);
    auto* send = b->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    send->functionName = message;
    return b;
}

// The bar's keys: while it holds the keyboard selection, Left and Right seek back and forth.
class SeekKeys : public engine::Behaviour {
protected:
    void OnFrame() override {
        // Without this test the arrows would seek while another control holds the selection.
        if (engine::UIKeyNavigation::selected() != gameObject()) return;
        auto* slider = GetComponent<engine::UISlider>();
        if (!slider) return;
        for (engine::KeyCode key : {engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow})
            if (engine::Input::GetKeyDown(key)) slider->OnKey(key);
    }
};

// Leaves the replay for the garage, whose replays screen opens again.
class ReplayExit : public engine::Behaviour {
public:
    ReplayExit() { RegisterMessage("OnClick", &ReplayExit::OnClick); }
    void OnClick() {
        // The exit object is looked up at the click, not stored. If the scene has none, the click
        // logs an error and the player stays open.
        if (auto* exit = engine::FindObjectOfType<GoToFirstScene>()) exit->gameObject()->SendMessage("OnExit");
        else Debug::LogError("ReplayExit : no GoToFirstScene in the scene");
    }
};

// The seek bar: its origin is the bar's left end, as the goal markers are placed from it.
engine::UISlider* BuildSlider(GameObject* controls, GameObject* root) {
    // With the origin at the left end, a position along the replay is a plain fraction of the
    // width: a quarter of the way is x = 250.
    GameObject* bar = theme::Node(controls, "Slider", {kSliderX, kSliderY});
    theme::Picture(bar, "Track", theme::Sprites::kBar, {kSliderW * 0.5f, 0.0f}, {kSliderW, kSliderH}, Colours::kPanelLight, 3);
    auto* fill = theme::Picture(bar, "Foreground", theme::Sprites::kBarFill, {}, {kSliderW, kSliderH}, Colours::kAccent, 4);
    // Pinned at its left edge, so the fill grows to the right from the start of the bar.
    fill->SetPivot(engine::UIWidget::Pivot::Left);
    auto* thumb = theme::Picture(bar, "Thumb", theme::Sprites::kButton, {}, {18.0f, 30.0f}, Colours::kText, 7);
    auto* slider = bar->AddComponent<engine::UISlider>();
    slider->foreground = fill->transform();
    slider->thumb = thumb->transform();
    slider->fullSize = engine::Vector2(kSliderW, kSliderH);
    slider->eventReceiver = root;
    // The press area is larger than the 14-high track, so the bar is easier to hit. Order 20 puts
    // it after the buttons, whose orders end at 8.
    theme::MakePressable(bar, {kSliderW + 20.0f, 40.0f}, 20);
    // The node's origin is the left end, so the box has to be moved to the middle: it then covers
    // x from -10 to 1010. This needs the collider that MakePressable has just added.
    bar->GetComponent<engine::UIBoxCollider>()->center = Vector3(kSliderW * 0.5f, 0.0f, 0.0f);
    // Must be on the same object as the slider and the key navigation, as it compares the
    // selection with its own object and reads the slider from it.
    bar->AddComponent<SeekKeys>();
    // The goal marker template: a flag above the bar, copied for every goal.
    GameObject* marker = theme::Node(bar, "GoalMarker", {0.0f, 24.0f});
    theme::Picture(marker, "Pin", theme::Sprites::kWhite, {0.0f, -10.0f}, {4.0f, 20.0f}, Colours::kCoin, 8);
    theme::Icon(marker, "Flag", theme::Glyphs::kFlag, {6.0f, 6.0f}, TextSize::kSmall, Colours::kCoin, 8);
    // The template itself is never meant to show; copies have to be activated by whoever makes
    // them.
    marker->SetActive(false);
    return slider;
}

} // namespace

// Wires the whole player before it wakes: buttons first, then the slider, then the marker found
// inside the slider.
GameObject* MakeFullReplayGUI() {
    GameObject* root = theme::UiRoot("FullReplayGUI", kPlayerCameraDepth, false);
    root->SetActive(false);
    auto* keys = root->GetComponent<engine::UIKeyScreen>();
    keys->arrowsMove = false;   // Left and Right seek while the bar is selected; Tab moves
    auto* gui = root->AddComponent<FullReplayGUI>();
    GameObject* controls = theme::Node(root, "controls");
    gui->controls = controls;
    theme::Panel(controls, "Bar", {0.0f, kBarY}, {1240.0f, 140.0f}, 1);
    GameObject* exit = theme::Button(controls, "ExitReplay", "Back", {-540.0f, kButtonY}, {150.0f, 50.0f}, 4,
                                     theme::ButtonStyle::Secondary, theme::Glyphs::kChevronLeft);
    // The button's click arrives as OnClick on its own object, so the exit script is added there
    // rather than on the root.
    exit->AddComponent<ReplayExit>();
    exit->GetComponent<engine::UIKeyNavigation>()->order = 0;
    // The buttons stand 84 units apart and are 76 wide, leaving gaps of 8. Speeds fall towards the
    // middle on both sides, and the order numbers follow the positions from left to right.
    gui->backward3 = SpeedButton(controls, "Backward3", "BackPlay3", root, -340.0f, kBackwardGlyph, "2x", 1);
    gui->backward2 = SpeedButton(controls, "Backward2", "BackPlay2", root, -256.0f, kBackwardGlyph, "1x", 2);
    gui->backward1 = SpeedButton(controls, "Backward1", "BackPlay", root, -172.0f, kBackwardGlyph, "0.2x", 3);
    gui->playButton = SpeedButton(controls, "Play", "Play", root, -88.0f, theme::Glyphs::kPlay, "", 4);
    // Play and pause share one place and one order number, so one of them has to be inactive. The
    // player opens with pause showing.
    gui->playButton->SetActive(false);
    gui->pauseButton = SpeedButton(controls, "Pause", "Pause", root, -88.0f, theme::Glyphs::kPause, "", 4);
    gui->pauseButton->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    gui->forward1 = SpeedButton(controls, "Forward1", "ForwardPlay", root, -4.0f, kForwardGlyph, "0.2x", 5);
    gui->forward2 = SpeedButton(controls, "Forward2", "ForwardPlay2", root, 80.0f, kForwardGlyph, "1x", 6);
    gui->forward3 = SpeedButton(controls, "Forward3", "ForwardPlay3", root, 164.0f, kForwardGlyph, "2x", 7);
    gui->likeButton = SpeedButton(controls, "Like", "Like", root, 300.0f, kThumbsUpGlyph, "", 8);
    engine::UISlider* slider = BuildSlider(controls, root);
    gui->slider = slider;
    // The name must match the node made in BuildSlider, as the result of Find is used without a
    // check.
    gui->goalMarker = slider->transform()->Find("GoalMarker")->gameObject();
    // Has to follow the building of the widgets: those added later would keep their unlifted
    // depth.
    theme::LiftWidgets(root, kPlayerWidgets);
    root->SetActive(true);
    return root;
}

void RegisterReplayContent() {
    // Just the makers are handed over here; nothing is built until one is called.
    engine::Resources::RegisterTemplate("ReplaySession", [] { return MakeReplaySession(); });
    engine::Resources::RegisterTemplate("prefs/UI Root (2D) (Shutter_Replay)", [] { return MakeShutter(); });
}

ReplayCamera* BuildReplayCamera() {
    GameObject* holder = GameObject::Create("ReplayCamera");
    holder->transform()->SetPosition(Vector3(20.0f, 12.0f, -70.0f));
    auto* camera = holder->AddComponent<engine::Camera>();
    camera->depth = 1.0f;
    camera->cullingMask = kWorldCullingMask;
    // The camera component alone is off. The holder stays active, so the object and its
    // ReplayCamera can be found before a replay starts.
    camera->SetEnabled(false);
    return holder->AddComponent<ReplayCamera>();
}

void BuildReplayObjects() {
    // The two corners span 110 by 22 by 170 units, centred on x = 0 and z = 0. Every part of the
    // minimum must stay below that of the maximum. The camera's starting point (20, 12, -70) lies
    // inside.
    GameObject::Create("MinObj_Replay")->transform()->SetPosition(Vector3(-55.0f, 3.0f, -85.0f));
    GameObject::Create("MaxObj_Replay")->transform()->SetPosition(Vector3(55.0f, 25.0f, 85.0f));
}

} // namespace content
