/*
 * Builds the settings screen in code for two places, the garage and a running race, and the garage
 * button that opens it. BuildSettings makes a root with an inactive "SettingsRoot" panel, fills it
 * column by column and switches it on last, so components wake with their fields set. Controls
 * report by message name to the panel, or to a child node for quality and motion blur, while the
 * detector on the panel keeps pointers to most of them. Closing also travels as a message, acted
 * on late in the frame.
 */
#include "content/SettingsContent.h"

#include <string>
#include <vector>

#include "content/GarageInterface.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "garage/CameraRotate.h"
#include "menus/MobileSettings.h"
#include "menus/PreferenceToggles.h"
#include "menus/QualityUI.h"
#include "menus/Tolmek_controllerDetector.h"
#include "race_view/hud/SettingsInGame.h"
#include "ui/GuiManager.h"
#include "ui/UIButtonSetPlayerPref.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UIRadioButton.h"
#include "ui/UIRadioButton2.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;
using Pivot = engine::UIWidget::Pivot;

// Above the garage's interface and the race's HUD and pause menu; below dialogs' cameras.
constexpr float kCameraDepth = 24.0f;
// Given to LiftWidgets once the whole tree exists. Until then the builders use small depths from 0
// to 6, which matter only relative to one another.
constexpr int kWidgetLift = 60;
// Shared by the seven scheme buttons, which makes them one radio group: choosing one releases the
// one before.
constexpr int kControlTypeGroup = 41;
// These are left edges, not centres. A slider row takes 170 for its caption and 190 for its bar,
// so column A ends at -215, 45 short of column B. A check box is 330 wide, so column B ends at
// 160, again 45 short of column C.
constexpr float kColumnA = -575.0f, kColumnB = -170.0f, kColumnC = 205.0f;
constexpr float kSliderW = 190.0f, kSliderH = 12.0f, kRowStep = 38.0f;
// Tab order by column: schemes, sensitivities, switches, sound and camera, quality.
constexpr int kOrderSchemes = 10, kOrderSensitivity = 20, kOrderSwitches = 30, kOrderSound = 40, kOrderQuality = 50,
              kOrderClose = 60;

// The screen keeps its root only while the settings live under it: the race's resume
// destroys "SettingsRoot", and the empty screen goes with it.
class DestroyWhenEmpty : public engine::Behaviour {
protected:
    // The count is checked because a change of children can also be an added child, as when the
    // panel is first put under the root.
    void OnTransformChildrenChanged() override {
        if (transform()->childCount() == 0) engine::Destroy(gameObject());
    }
};

// A slider that holds the selection takes Left and Right for its value; the screen's arrows
// move on elsewhere (Tab always moves).
class SliderKeys : public engine::Behaviour {
protected:
    // Every slider on the screen runs this each frame and writes the same arrowsMove flag. The
    // selected one clears it; the others set it again only if the selection is not a slider. So
    // with Music selected, the Tilt slider leaves the flag alone, and the result doesn't depend on
    // which runs first.
    void OnFrame() override {
        const bool selected = engine::UIKeyNavigation::selected() == gameObject();
        if (auto* screen = GetComponentInParent<engine::UIKeyScreen>()) {
            if (selected) screen->arrowsMove = false;
            else if (!engine::UIKeyNavigation::selected() ||
                     !engine::UIKeyNavigation::selected()->GetComponent<engine::UISlider>())
                screen->arrowsMove = true;
        }
        // From here on only the slider with the selection goes on, so one key press moves one
        // value.
        if (!selected) return;
        auto* slider = GetComponent<engine::UISlider>();
        // GetKeyDown is true just in the frame the key goes down, so each press is passed on once
        // and holding the key does not repeat it here.
        for (engine::KeyCode key : {engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow})
            if (engine::Input::GetKeyDown(key)) slider->OnKey(key);
    }
};

// The text is pinned at its left end, so x can be the column's edge whatever the length of the
// heading.
void Heading(GameObject* parent, const char* name, const char* key, float x, float y) {
    theme::Text(parent, name, key, {x, y}, TextSize::kBody, Colours::kAccent, 4, Pivot::Left);
}

// Makes one control scheme button. The name does double duty: it is the object's name and also the
// value stored under "ControlType", so renaming a button changes what is saved. The parent must be
// the panel that carries ActivateFromPlayerPref, as the refresh message is sent there.
UIRadioButton* SchemeButton(GameObject* parent, const char* name, const char* key, Vector2 pos) {
    const Vector2 size(124.0f, 36.0f);
    GameObject* go = theme::Button(parent, name, key, pos, size, 3, theme::ButtonStyle::Secondary);
    go->GetComponent<engine::UIKeyNavigation>()->order = kOrderSchemes;
    // The chosen scheme is framed.
    GameObject* frame = theme::Picture(go, "Chosen", theme::Sprites::kFrame, {}, size + Vector2(8.0f, 8.0f),
                                       Colours::kSelection, 6)->gameObject();
    // Hidden at first; the radio button shows the frame when it becomes active and hides it when
    // another scheme takes over.
    frame->SetActive(false);
    auto* radio = go->AddComponent<UIRadioButton>();
    radio->myGroup = kControlTypeGroup;
    radio->orginalColor = Colours::kSecondary;
    radio->activeColor = Colours::kAccent;
    radio->onActivateEnable = {frame};
    radio->onDeActivateDisable = {frame};
    // Added ahead of the refresh message, because the refresh depends on "ControlType" and should
    // find the new scheme there, not the old one.
    auto* pref = go->AddComponent<UIButtonSetPlayerPref>();
    pref->key = "ControlType";
    pref->val = name;
    // The panel shows the layout button of the scheme just chosen.
    auto* refresh = go->AddComponent<engine::UIButtonMessage>();
    refresh->target = parent;
    refresh->functionName = "DoActivate";
    return radio;
}

// Makes a captioned slider that sends message to receiver when its value changes. x is the
// column's left edge; the node itself sits 170 further right, at the left end of the bar, so the
// bar's parts are placed from 0 to 190.
engine::UISlider* Slider(GameObject* parent, GameObject* receiver, const std::string& name, const char* key,
                         const char* message, float x, float y, int order) {
    GameObject* bar = theme::Node(parent, name, {x + 170.0f, y});
    // The caption goes with its slider when the slider is hidden.
    theme::Text(bar, "Caption", key, {-170.0f, 0.0f}, TextSize::kSmall, Colours::kText, 4, Pivot::Left);
    theme::Picture(bar, "Track", theme::Sprites::kBar, {kSliderW * 0.5f, 0.0f}, {kSliderW, kSliderH}, Colours::kPanelLight, 3);
    auto* fill = theme::Picture(bar, "Foreground", theme::Sprites::kBarFill, {}, {kSliderW, kSliderH}, Colours::kAccent, 4);
    // With its pivot at the left, the fill stays fixed at the bar's start and grows to the right;
    // a centred pivot would make it grow both ways.
    fill->SetPivot(Pivot::Left);
    auto* thumb = theme::Picture(bar, "Thumb", theme::Sprites::kButton, {}, {16.0f, 26.0f}, Colours::kText, 6);
    auto* slider = bar->AddComponent<engine::UISlider>();
    slider->foreground = fill->transform();
    slider->thumb = thumb->transform();
    // The slider needs the full bar size to turn a position into a value, so it must match the
    // size the track and fill are drawn with.
    slider->fullSize = Vector2(kSliderW, kSliderH);
    slider->eventReceiver = receiver;
    slider->functionName = message;
    // This gives the bar its collider, so it has to come before the line that moves the collider.
    // The area is 206 wide and is then centred at 95, so it reaches from -8 to 198. The extra 8 at
    // each end is half the thumb, which can thus be grabbed at both extremes.
    theme::MakePressable(bar, {kSliderW + 16.0f, 30.0f}, order);
    bar->GetComponent<engine::UIBoxCollider>()->center = Vector3(kSliderW * 0.5f, 0.0f, 0.0f);
    bar->AddComponent<SliderKeys>();
    return slider;
}

// Makes a check box row whose whole width of 330 can be pressed. x is again the left edge, and the
// node is centred 165 to the right of it. storedKey is read without a null check, so a box that
// has no key must leave the default in place.
UICheckboxDynamic* CheckBox(GameObject* parent, GameObject* receiver, const std::string& name, const char* key,
                            const char* message, float x, float y, const char* storedKey = "") {
    const Vector2 size(330.0f, 32.0f);
    GameObject* go = theme::Node(parent, name, {x + size.x * 0.5f, y});
    theme::Picture(go, "Highlight", theme::Sprites::kWhite, {}, size, Color(1.0f, 1.0f, 1.0f, 0.0f), 2);
    theme::Picture(go, "Box", theme::Sprites::kButton, {-size.x * 0.5f + 16.0f, 0.0f}, {26.0f, 26.0f}, Colours::kPanelLight, 3);
    // The tick is put together by hand because the check box needs a UITextureDynamic to switch.
    // Its size of 22 comes from the node's scale.
    GameObject* tick = theme::Node(go, "Checkmark", {-size.x * 0.5f + 16.0f, 0.0f});
    tick->transform()->SetLocalScale(Vector3(22.0f, 22.0f, 1.0f));
    tick->AddComponent<engine::UITexture>()->SetDepth(5);
    auto* tickPicture = tick->AddComponent<UITextureDynamic>();
    tickPicture->file = theme::Sprites::kCheckmark;
    tickPicture->color = Colours::kAccent;
    theme::Text(go, "Label", key, {-size.x * 0.5f + 40.0f, 0.0f}, TextSize::kSmall, Colours::kText, 4, Pivot::Left);
    theme::MakePressable(go, size, kOrderSwitches);
    auto* box = go->AddComponent<UICheckboxDynamic>();
    box->checkmark = tickPicture;
    box->target = receiver;
    box->functionName = message;
    // With a key, the box takes its state from the stored setting; otherwise it shows whatever the
    // panel puts into it.
    box->checkKey = storedKey;
    // A box without a key of its own is filled by its panel.
    box->useDefault = *storedKey != '\0';
    return box;
}

// Makes one picture whose size is the scale of its node. Anything put under that node would be
// scaled as well, so labels and frames go beside it.
UITextureDynamic* Look(GameObject* parent, const char* name, const char* file, Vector2 size, Color tint, int depth) {
    GameObject* go = theme::Node(parent, name);
    go->transform()->SetLocalScale(Vector3(size.x, size.y, 1.0f));
    go->AddComponent<engine::UITexture>()->SetDepth(depth);
    auto* look = go->AddComponent<UITextureDynamic>();
    look->file = file;
    look->color = tint;
    return look;
}

// Stacks three pictures on one spot and leaves it to UIRadioButton2 to pick between them. Active
// and Inactive share depth 3 because they stand in for each other; the selection frame is 8 larger
// and lies at 6, above the label at 5. Group is the object that ties the levels together, here the
// quality node.
UIRadioButton2* QualityLevel(GameObject* parent, GameObject* group, const char* name, const char* key, float x, float y) {
    const Vector2 size(86.0f, 34.0f);
    GameObject* go = theme::Node(parent, name, {x, y});
    auto* level = go->AddComponent<UIRadioButton2>();
    level->icon_active = Look(go, "Active", theme::Sprites::kButton, size, Colours::kSecondary, 3);
    level->icon_inactive = Look(go, "Inactive", theme::Sprites::kButton, size, Colours::kDisabled, 3);
    level->icon_selected = Look(go, "Selected", theme::Sprites::kFrame, size + Vector2(8.0f, 8.0f), Colours::kSelection, 6);
    level->label = theme::Text(go, "Label", key, {}, TextSize::kSmall, Colours::kText, 5)->label;
    level->Group = group;
    theme::MakePressable(go, size, kOrderQuality);
    return level;
}

void BuildSchemes(GameObject* panel, Tolmek_controllerDetector* detector) {
    Heading(panel, "Controls Title", "Controls", kColumnA, 250.0f);
    // Buttons are 124 wide and placed by their centre, so x0 adds half of that to the column's
    // edge. A step of 130 leaves a gap of 6 between neighbours.
    const float x0 = kColumnA + 62.0f, step = 130.0f, y0 = 196.0f, y1 = 152.0f;
    detector->keyboardButton = SchemeButton(panel, "Keyboard", "Keyboard", {x0, y0});
    detector->joypadButton = SchemeButton(panel, "Joypad", "Joypad", {x0 + step, y0});
    detector->joystickButton = SchemeButton(panel, "Joystick", "Joystick", {x0 + 2.0f * step, y0});
    detector->steeringButton = SchemeButton(panel, "Steering", "Steering wheel", {x0, y1});
    detector->joystickButtonOld = SchemeButton(panel, "OldJoystick", "Classic stick", {x0 + step, y1});
    detector->acceleratingButton = SchemeButton(panel, "Accelerometer", "Tilt", {x0 + 2.0f * step, y1});
    detector->motionsStickButton = SchemeButton(panel, "MotionsStick", "Motion sticks", {x0, 110.0f});
    // The touch layout editor, for the on-screen schemes only.
    auto* shown = panel->AddComponent<ActivateFromPlayerPref>();
    // Four layout buttons lie on the same spot, one per on-screen scheme, and the activator list
    // ties each to its value of "ControlType". The other three schemes have no entry and so no
    // button. The texts must equal the names given to SchemeButton above, since those are the
    // values stored.
    for (const char* scheme : {"Joypad", "Joystick", "OldJoystick", "Steering"}) {
        GameObject* layout = theme::Button(panel, "Layout Button", "Layout", {x0 + step, 110.0f}, {124.0f, 30.0f}, 3,
                                           theme::ButtonStyle::Plain);
        // One above the schemes' order, so Tab reaches the layout button after them and before the
        // sensitivities.
        layout->GetComponent<engine::UIKeyNavigation>()->order = kOrderSchemes + 1;
        auto* send = layout->AddComponent<engine::UIButtonMessage>();
        send->target = panel;
        send->functionName = "ShowLayout";
        shown->activators.push_back({"ControlType", scheme, layout});
    }
}

void BuildSensitivities(GameObject* panel, Tolmek_controllerDetector* detector) {
    Heading(panel, "Sensitivity Title", "Sensitivity", kColumnA, 64.0f);
    float y = 26.0f;
    // Returns the present row and moves y down for the next call: the comma first takes 38 off,
    // then 38 is added back to the result. The rows are 26, -12, -50, -88 and -126. Call it once
    // per statement, since the order in which arguments are evaluated is not fixed.
    auto next = [&y] { return y -= kRowStep, y + kRowStep; };
    detector->steeringSensitivity = Slider(panel, panel, "Steering Slider", "Steering", "OnSteeringSensitivityChange",
                                           kColumnA, next(), kOrderSensitivity);
    detector->tiltSensitivity = Slider(panel, panel, "Tilt Slider", "Tilt", "OnTiltSensitivityChange", kColumnA, next(),
                                       kOrderSensitivity);
    detector->joypadSensitivity = Slider(panel, panel, "Joypad Slider", "Joypad", "OnJoypadSensitivityChange", kColumnA,
                                         next(), kOrderSensitivity);
    detector->joystickSensitivity = Slider(panel, panel, "Joystick Slider", "Joystick", "OnJoystickSensitivityChange",
                                           kColumnA, next(), kOrderSensitivity);
    detector->stableSlider = Slider(panel, panel, "Stability Slider", "Stability strength", "OnStabilityChange", kColumnA,
                                    next(), kOrderSensitivity);
}

// Fills the middle column with ten boxes, from 210 down to -132. Nine are handed to the detector,
// which can then set and read them; the ball's box looks after its own stored value.
void BuildSwitches(GameObject* panel, Tolmek_controllerDetector* detector) {
    Heading(panel, "Options Title", "Options", kColumnB, 250.0f);
    float y = 210.0f;
    auto next = [&y] { return y -= kRowStep, y + kRowStep; };
    detector->autoAccelerate = CheckBox(panel, panel, "AutoAccelerate Box", "Auto accelerate", "OnAutoAccelerate", kColumnB, next());
    // Gives the keyboard a place to start; no other control on this screen claims it.
    detector->autoAccelerate->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    detector->enableMoga = CheckBox(panel, panel, "Moga Box", "Game pad", "OnEnableMoga", kColumnB, next());
    detector->autoVibration = CheckBox(panel, panel, "Vibration Box", "Vibration", "OnVibration", kColumnB, next());
    detector->showDriftingButton = CheckBox(panel, panel, "DriftButton Box", "Drift button", "OnShowDriftingButton", kColumnB, next());
    detector->flipControl = CheckBox(panel, panel, "Flip Box", "Flip controls", "OnFlipControl", kColumnB, next(), "ControlFlip");
    detector->stableControl = CheckBox(panel, panel, "Stability Box", "Stability assist", "ToggleStability", kColumnB, next(),
                                       "CarStability");
    detector->fixCam = CheckBox(panel, panel, "FixedCam Box", "Fixed camera", "OnFixedCamEnabled", kColumnB, next());
    detector->driftCam = CheckBox(panel, panel, "DriftCam Box", "Drift camera", "OnDriftCamEnabled", kColumnB, next());
    detector->newCamSystem = CheckBox(panel, panel, "NewCam Box", "New camera", "OnNewCameraSystem", kColumnB, next());
    // The ball's sound: both the panel and the mobile switches hear it.
    UICheckboxDynamic* ball = CheckBox(panel, panel, "BallSound Box", "Ball sound", "OnEnableBallSound", kColumnB, next(),
                                       "EnableBallSound");
    // The default is text, not a bool. With nothing stored yet the box starts ticked.
    ball->usePlayerPrefs = true;
    ball->defaultValue = "true";
}

// Fills the top of the right column, sound first and camera below. Rows are given as plain numbers
// but keep the step of 38 used elsewhere; quality starts at -50, so there is little room for
// another row here.
void BuildSound(GameObject* panel, Tolmek_controllerDetector* detector) {
    Heading(panel, "Sound Title", "Sound", kColumnC, 250.0f);
    detector->musicVolume = Slider(panel, panel, "Music Slider", "Music", "OnMusicVolumeChange", kColumnC, 210.0f, kOrderSound);
    detector->sfxVolume = Slider(panel, panel, "Effects Slider", "Effects", "OnSFXVolumeChange", kColumnC, 172.0f, kOrderSound);
    detector->voiceVolume = Slider(panel, panel, "Voice Slider", "Voice", "OnVoiceVolumeChange", kColumnC, 134.0f, kOrderSound);
    Heading(panel, "Camera Title", "Camera", kColumnC, 80.0f);
    detector->camHeightSlider = Slider(panel, panel, "CameraHeight Slider", "Camera height", "OnCameraHeightChange",
                                       kColumnC, 40.0f, kOrderSound);
    detector->camDistanceSlider = Slider(panel, panel, "CameraDistance Slider", "Camera distance", "OnCameraDistanceChange",
                                         kColumnC, 2.0f, kOrderSound);
}

void BuildQuality(GameObject* panel) {
    GameObject* node = theme::Node(panel, "QualityUI");
    // The node is off while its fields are filled, so QualityUI and the levels do not wake half
    // set up. The panel above is still off as well, so switching the node on at the end takes
    // effect when the panel is switched on.
    node->SetActive(false);
    Heading(node, "Quality Title", "Graphics", kColumnC, -50.0f);
    auto* quality = node->AddComponent<QualityUI>();
    // Each level is 86 wide and placed by its centre, hence the 43. The four stand at 248, 342,
    // 436 and 530, and the Apply button sits under their middle at 389.
    const float x0 = kColumnC + 43.0f, step = 94.0f, y = -92.0f;
    quality->veryLow = QualityLevel(node, node, "VeryLow", "Lowest", x0, y);
    quality->low = QualityLevel(node, node, "Low", "Low", x0 + step, y);
    quality->midium = QualityLevel(node, node, "Medium", "Medium", x0 + 2.0f * step, y);
    quality->high = QualityLevel(node, node, "High", "High", x0 + 3.0f * step, y);
    GameObject* apply = theme::Button(node, "Apply Button", "Apply", {x0 + 1.5f * step, -138.0f}, {160.0f, 34.0f}, 3);
    apply->GetComponent<engine::UIKeyNavigation>()->order = kOrderQuality + 1;
    auto* send = apply->AddComponent<engine::UIButtonMessage>();
    send->target = node;
    // Choosing a level and applying it are separate steps: this message goes to the quality node,
    // not to the panel.
    send->functionName = "apply";
    quality->applyButton = apply;
    node->SetActive(true);
}

// Builds the mobile switches on their own node, off until filled like the quality node. The
// component is returned because the ball-sound forwarder needs to know its object.
MobileSettings* BuildMobile(GameObject* panel) {
    GameObject* node = theme::Node(panel, "MobileSettings");
    node->SetActive(false);
    auto* mobile = node->AddComponent<MobileSettings>();
    mobile->motionBlur = CheckBox(node, node, "MotionBlur Box", "Motion blur", "OnMotionBlur", kColumnC, -190.0f);
    // CheckBox gave it the order of the switches in the middle column. It stands below the quality
    // buttons, so it is moved to come after Apply.
    mobile->motionBlur->GetComponent<engine::UIKeyNavigation>()->order = kOrderQuality + 2;
    node->SetActive(true);
    return mobile;
}

// The ball-sound box tells both switches: the panel's handler and the mobile one.
class ForwardBallSound : public engine::Behaviour {
public:
    // The handler shares its name with the message the ball box sends to the panel, so it hears
    // the click beside the panel's other components.
    ForwardBallSound() { RegisterMessage("OnEnableBallSound", &ForwardBallSound::Forward); }
    engine::Ref<GameObject> mobile;
    // When the tree is copied, the reference must be turned to the copy's own node; left alone, it
    // would still point at the switches of the tree it was copied from.
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(mobile); }

private:
    void Forward(bool on) {
        // The message goes to a different object than the one this sits on; sending it to the
        // panel again would call this handler without end. A missing receiver is accepted.
        if (mobile) mobile->SendMessage("OnEnableBallSound", on, engine::SendMessageOptions::DontRequireReceiver);
    }
};

// Builds the whole screen under a new root and returns the root. inGame marks the detector and
// adds SettingsInGame; the controls themselves are the same in both places.
GameObject* BuildSettings(const char* name, bool inGame) {
    GameObject* root = theme::UiRoot(name, kCameraDepth, false);
    root->AddComponent<DestroyWhenEmpty>();
    GameObject* panel = theme::Node(root, "SettingsRoot");
    // Off until everything is in place, so the detector does not wake before its buttons, sliders
    // and boxes are set.
    panel->SetActive(false);
    auto* shade = theme::Picture(panel, "Backdrop", theme::Sprites::kWhite, {},
                                 {static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight)},
                                 Color(0.04f, 0.05f, 0.08f, 0.80f), 0);
    // The backdrop's collider covers the full layout, so presses beside the panel stop here and do
    // not reach the interface underneath.
    shade->gameObject()->AddComponent<engine::UIBoxCollider>()->size =
        Vector3(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight), 0.0f);
    theme::Panel(panel, "Panel", {0.0f, 0.0f}, {1220.0f, 640.0f}, 1);
    theme::Icon(panel, "Title Icon", theme::Glyphs::kCog, {-575.0f, 292.0f},
                static_cast<int>(TextSize::kTitle * 0.8f), Colours::kAccent, 4);
    theme::Text(panel, "Title", "Settings", {-540.0f, 292.0f}, static_cast<int>(TextSize::kTitle * 0.8f), Colours::kText, 4,
                Pivot::Left);
    auto* detector = panel->AddComponent<Tolmek_controllerDetector>();
    detector->InGame = inGame;
    if (inGame) panel->AddComponent<SettingsInGame>();
    BuildSchemes(panel, detector);
    BuildSensitivities(panel, detector);
    // Must be built before the forwarder a few lines down, which takes its object without a null
    // check.
    MobileSettings* mobile = BuildMobile(panel);
    BuildSwitches(panel, detector);
    panel->AddComponent<ForwardBallSound>()->mobile = mobile->gameObject();
    BuildSound(panel, detector);
    BuildQuality(panel);
    GameObject* close = theme::Button(panel, "Close Button", "", {575.0f, 292.0f}, {48.0f, 48.0f}, 4, theme::ButtonStyle::Plain);
    theme::Icon(close, "Cross", theme::Glyphs::kTimes, {}, TextSize::kBody, Colours::kText, 6);
    close->GetComponent<engine::UIKeyNavigation>()->order = kOrderClose;
    close->AddComponent<engine::UIButtonMessage>()->functionName = "CloseSettings";
    close->GetComponent<engine::UIButtonMessage>()->target = panel;
    // Comes after the last widget is made; one added later would keep its small depth and could
    // end up beneath the lifted ones.
    theme::LiftWidgets(root, kWidgetLift);
    panel->SetActive(true);
    return root;
}

} // namespace

// The close button goes back as Escape does.
class SettingsClose : public engine::Behaviour {
public:
    SettingsClose() { RegisterMessage("CloseSettings", &SettingsClose::Close); }

private:
    // Only notes the wish to close. The screen may go away as a result, and that should not happen
    // while the button's message is still being delivered. Several presses in one frame also count
    // as one.
    void Close() { pending_ = true; }
    void OnLateFrame() override {
        if (!pending_) return;
        // Cleared before the call, so one press goes back one step even if OnEscape leaves this
        // object alive.
        pending_ = false;
        GuiManager::OnEscape();
    }
    bool pending_ = false;
};

// The garage's entry: hides the garage's interface and opens the settings.
class SettingsEntry : public engine::Behaviour {
public:
    SettingsEntry() { RegisterMessage("OnClick", &SettingsEntry::OnClick); }

private:
    void OnClick() {
        // Without a CameraRotate there is nothing to hide, and the settings still open.
        if (CameraRotate* rotate = CameraRotate::instance.get()) rotate->DisableGUI();
        GuiManager::SetGui("Settings", "");
    }
};

// Makes the garage's settings button with icon and label. Hover and press colours are applied to
// the background alone, as that is the tween target, so icon and text keep their colour.
GameObject* BuildSettingsEntry(GameObject* parent) {
    GameObject* go = theme::Node(parent, "Settings Button", {560.0f, 200.0f});
    const Vector2 size(88.0f, 64.0f);
    auto* background = theme::Picture(go, "Background", theme::Sprites::kButton, {}, size, Colours::kSecondary, 2);
    // After the row's entries and the soccer entry's track chooser, before the car arrows.
    constexpr int kEntryOrder = 2;
    theme::MakePressable(go, size, kEntryOrder);
    auto* button = go->AddComponent<engine::UIButton>();
    button->tweenTarget = background->gameObject();
    button->hover = Colours::kSecondaryHover;
    button->pressed = Colours::kSecondaryPressed;
    button->duration = 0.08f;
    theme::Icon(go, "Icon", theme::Glyphs::kCog, {0.0f, 9.0f}, 26, Colours::kText, 4);
    theme::Text(go, "Label", "Settings", {0.0f, -19.0f}, 16, Colours::kText, 4);
    go->AddComponent<SettingsEntry>();
    return go;
}

// Registers the screen under two names, which differ in the root's name and the inGame flag.
// SettingsClose is added to "SettingsRoot" and not to the root, because the close button sends its
// message to that object. The child is found by name and used unchecked, so the name must stay the
// same as in BuildSettings.
void RegisterSettingsContent() {
    engine::Resources::RegisterTemplate("Settings", [] {
        GameObject* root = BuildSettings("Settings", false);
        root->transform()->Find("SettingsRoot")->gameObject()->AddComponent<SettingsClose>();
        return root;
    });
    engine::Resources::RegisterTemplate("Settings_ingame", [] {
        GameObject* root = BuildSettings("Settings_ingame", true);
        root->transform()->Find("SettingsRoot")->gameObject()->AddComponent<SettingsClose>();
        return root;
    });
}

} // namespace content
