#include "content/InputContent.h"

#include <cmath>
#include <memory>
#include <vector>

#include "car/input/CarControls.h"
#include "car/input/ControlButton.h"
#include "car/input/WidgetControls.h"
#include "car/input/XInput.h"
#include "car/input/motionsStick.h"
#include "content/ControlsLayoutScreen.h"
#include "content/HudContent.h"
#include "content/MotionStickHint.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "race_view/hud/progressBarGUI.h"
#include "content/ui/Theme.h"
#include "engine/Quaternion.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UITexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UISprite.h"
#include "ui/NosButton.h"
#include "ui/ProgressButton.h"
#include "ui/UIButtonUpDown.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"
#include "ui/UIJoystick.h"
#include "ui/UILayout.h"
#include "ui/UISteering.h"

namespace content {
namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;
namespace theme = content::theme;

std::shared_ptr<XInput> BindingTable() {
    auto table = std::make_shared<XInput>();
    table->defaultMapping = {
        {"Forward", KeyCode::UpArrow},  {"Reverse", KeyCode::DownArrow}, {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow}, {"Handbrake", KeyCode::Space},   {"Brake", KeyCode::LeftControl},
        {"Nos", KeyCode::LeftShift},    {"Flag", KeyCode::F},            {"Light", KeyCode::L},
        {"Special", KeyCode::E},        {"Horn", KeyCode::H},
    };
    // PresetA: the left hand on W, A, S, D; PresetB: the right hand on I, J, K, L.
    table->presetA = {{"Forward", KeyCode::W}, {"Reverse", KeyCode::S}, {"Left", KeyCode::A}, {"Right", KeyCode::D},
                      {"Light", KeyCode::G}};
    table->presetB = {{"Forward", KeyCode::I}, {"Reverse", KeyCode::K}, {"Left", KeyCode::J}, {"Right", KeyCode::L},
                      {"Light", KeyCode::O}, {"Handbrake", KeyCode::RightShift}};
    return table;
}

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

// The HUD is 360 units high (the speed dial holds the lower right corner); a side's controls
// sit this far from the screen's edge at each authored aspect (half widths 270, 240 and 320).
constexpr float kHalfHeight = 180.0f;
constexpr float kAspects[] = {1.5f, 4.0f / 3.0f, 16.0f / 9.0f};

enum class Side { Left, Right };

// Three authored layouts for a control at (inset from its side's edge, y), a custom layout
// key of its own and its box as the custom touch area (the layout comes after the box, so it
// takes the box as the authored one).
void Place(GameObject* g, Side side, float inset, float y) {
    auto* layout = g->GetComponent<UILayout>();
    if (!layout) layout = g->AddComponent<UILayout>();
    layout->layouts.clear();
    for (float aspect : kAspects) {
        const float half = kHalfHeight * aspect;
        const float x = side == Side::Left ? -half + inset : half - inset;
        layout->layouts.push_back({aspect, Vector3(x, y, 0.0f), engine::Quaternion::identity(), Vector3::one()});
    }
    layout->customLayoutKey = "CustomLayout_" + g->name();
    layout->FillCustomCollider();
    const auto& wide = layout->layouts.back();
    g->transform()->SetLocalPosition(wide.position);
}

engine::UIBoxCollider* Touch(GameObject* g, float w, float h) {
    auto* box = g->AddComponent<engine::UIBoxCollider>();
    box->size = Vector3(w, h, 0.0f);
    return box;
}

// A theme picture of size (w, h) on a child.
UITextureDynamic* Picture(GameObject* parent, const char* name, const char* file, float w, float h, int depth) {
    GameObject* g = Child(parent, name);
    g->transform()->SetLocalScale(Vector3(w, h, 1.0f));
    g->AddComponent<engine::UITexture>()->SetDepth(depth);
    auto* picture = g->AddComponent<UITextureDynamic>();
    picture->SetFile(file);
    return picture;
}

UILabelDynamic* Count(GameObject* parent) {
    GameObject* g = Child(parent, "label");
    constexpr int kSize = 14;
    g->transform()->SetLocalPosition(Vector3(0.0f, -26.0f, 0.0f));
    g->transform()->SetLocalScale(Vector3(kSize, kSize, 1.0f));
    auto* text = g->AddComponent<engine::UILabel>();
    text->SetTrueTypeFont(theme::FontOf(theme::LatinFontPath(), kSize * 2));
    text->SetColor(engine::Color::white());
    text->SetDepth(8);
    return g->AddComponent<UILabelDynamic>();
}

GameObject* Button(GameObject* parent, const char* name, const char* pressHandler, const char* onPress = "",
                   const char* onRelease = "", const char* onClick = "") {
    GameObject* g = Child(parent, name);
    auto* button = g->AddComponent<ControlButton>();
    button->pressHandler = pressHandler;
    button->onPress = onPress;
    button->onRelease = onRelease;
    button->onClick = onClick;
    return g;
}

// A plain button: released and pressed pictures that swap with the press.
GameObject* Plain(GameObject* parent, const char* name, const char* pressHandler, Side side, float inset, float y, float size) {
    GameObject* g = Button(parent, name, pressHandler);
    Touch(g, size, size);
    Picture(g, "icon", "control_button", size, size, 5);
    Picture(g, "icon_d", "control_button_d", size, size, 5);
    g->AddComponent<UIButtonUpDown>();
    Place(g, side, inset, y);
    return g;
}

template <class T>
T* Progress(GameObject* parent, const char* name, const char* onPress, const char* onRelease, const char* onClick, Side side,
            float inset, float y) {
    constexpr float kSize = 52.0f;
    GameObject* g = Button(parent, name, "", onPress, onRelease, onClick);
    Touch(g, kSize, kSize);
    auto* button = g->AddComponent<T>();
    button->icon = Picture(g, "icon", "item_button", kSize, kSize, 5);
    button->icon_d = Picture(g, "icon_d", "item_button_d", kSize, kSize, 5);
    button->icon_inuse = Picture(g, "icon_inuse", "item_button_inuse", kSize, kSize, 5);
    button->icon_notinuse = Picture(g, "icon_notinuse", "item_button_notinuse", kSize, kSize, 5);
    button->icon_d->SetEnabled(false);
    button->icon_inuse->SetEnabled(false);
    button->icon_notinuse->SetEnabled(false);
    button->label = Count(g);
    Place(g, side, inset, y);
    return button;
}

// The stick: a touch area over the lower left; the base (its visual root) comes under the
// finger and the knob follows it.
UIJoystick* Stick(GameObject* parent) {
    GameObject* area = Child(parent, "ScreenStick");
    Touch(area, 240.0f, 180.0f);
    GameObject* base = Child(area, "Stick");
    auto* plate = Picture(base, "Base", "stick_base", 100.0f, 100.0f, 5);
    GameObject* knob = Child(base, "Knob");
    auto* cap = Picture(knob, "Cap", "stick_knob", 46.0f, 46.0f, 6);
    auto* stick = area->AddComponent<UIJoystick>();
    stick->target = knob->transform();
    stick->radius = 36.0f;
    stick->normalize = true;
    stick->widgetsToFade = {plate->Texture(), cap->Texture()};
    stick->widgetsToCenter = {base->transform()};
    Place(area, Side::Left, 130.0f, -90.0f);
    return stick;
}

UISteering* Wheel(GameObject* parent) {
    GameObject* area = Child(parent, "ScreenSteering");
    Touch(area, 150.0f, 150.0f);
    auto* wheel = Picture(area, "Wheel", "steering_wheel", 130.0f, 130.0f, 5);
    auto* steering = area->AddComponent<UISteering>();
    steering->target = wheel->transform();
    steering->centerOnPress = false;
    steering->selModeInt = 2;
    steering->widgetsToFade = {wheel->Texture()};
    Place(area, Side::Left, 100.0f, -90.0f);
    return steering;
}

NosButton* Nos(GameObject* parent) {
    auto* nos = Progress<NosButton>(parent, "Nos", "NosOn", "NosRelease", "", Side::Right, 50.0f, 60.0f);
    GameObject* g = nos->gameObject();
    nos->iconSubscription = Picture(g, "icon_subscription", "nos_infinite", 22.0f, 22.0f, 7);
    GameObject* glow = Picture(g, "Glow", "button_glow", 76.0f, 76.0f, 4)->gameObject();
    glow->SetActive(false);
    g->AddComponent<UIGlowButtonUpDown>();
    return nos;
}

// The motion sticks' picture: the ring on the left half, the knob on the right.
std::shared_ptr<engine::Texture2D> MotionStickPicture() {
    constexpr int kW = 128, kH = 64;
    auto picture = std::make_shared<engine::Texture2D>(kW, kH);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(kW * kH), engine::Color::clear());
    const engine::Color ring(0.85f, 0.88f, 0.95f, 0.85f), knob(0.95f, 0.55f, 0.10f, 0.95f);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float dy = static_cast<float>(y) + 0.5f - 32.0f;
            const float dRing = std::hypot(static_cast<float>(x) + 0.5f - 32.0f, dy);
            const float dKnob = std::hypot(static_cast<float>(x) + 0.5f - 96.0f, dy);
            engine::Color& c = pixels[static_cast<std::size_t>(y * kW + x)];
            if (x < 64 && dRing > 24.0f && dRing < 30.0f) c = ring;
            if (x >= 64 && dKnob < 20.0f) c = knob;
        }
    picture->SetPixels(pixels);
    return picture;
}

// A motion area over one half of the screen with its ring of commands, and its outline
// under a press-and-fade shell (a double tap jumps).
void MotionArea(CarControls* set, const char* name, engine::Rect area, std::vector<const char*> names) {
    static const std::shared_ptr<engine::Texture2D> picture = MotionStickPicture();
    GameObject* g = Child(set->gameObject(), name);
    auto* stick = g->AddComponent<motionsStick>();
    stick->effectiveArea = area;
    stick->joyTexture = picture;
    stick->selection = engine::Resources::Load<engine::Texture>("theme1/HD/" + std::string(theme::Sprites::kFrame));
    for (const char* command : names) stick->commands.push_back({command});
    // The labels sit clear of the ring and of each other.
    stick->radius = 90.0f;
    stick->commandSize = {150.0f, 28.0f};
    stick->labelStyle.normal.textColor = theme::Colours::kText;
    // The outline marks the middle of its half of the HUD's 360-unit-high layout, clear of the
    // corner buttons and the dial (its shell returns it to its parent's origin, so the
    // stick's object holds the place).
    constexpr float kW = 260.0f, kH = 176.0f;
    g->transform()->SetLocalPosition(Vector3(area.x < 0.5f ? -160.0f : 160.0f, 0.0f, 0.0f));
    auto* outline = theme::Picture(g, "Hint", theme::Sprites::kFrame, {}, {kW, kH}, theme::Colours::kSelection, 2);
    auto* shell = g->AddComponent<WidgetControls>();
    shell->target = outline->transform();
    shell->widgetsToFade = {outline};
    shell->centerOnPress = false;
    shell->doubleTapMessageTarget = set->gameObject();
    shell->doubleTabMethodeName = "CarJump";
    auto* hint = g->AddComponent<MotionStickHint>();
    hint->stick = stick;
    hint->shell = shell;
    hint->hint = outline->gameObject();
    set->mStick.emplace_back(stick);
}

} // namespace

GameObject* BuildCarControls() {
    GameObject* root = GameObject::Create("CarControls");
    auto* set = root->AddComponent<CarControls>();
    for (const char* side : {"AnchorLeft", "AnchorRight"}) set->anchors.emplace_back(Child(root, side)->AddComponent<engine::UIAnchor>());
    // The on-screen controls sit in a group under each anchor, so a desktop race hides them
    // at once; the nitro bar stays on the anchor itself.
    GameObject* left = Child(set->anchors[0]->gameObject(), "Touch");
    GameObject* right = Child(set->anchors[1]->gameObject(), "Touch");
    set->touchControls = {left, right};

    set->accelerateButton = Plain(right, "Accelerate", "doAccelerate", Side::Right, 50.0f, -15.0f, 70.0f);
    set->reverseButton = Plain(right, "Reverse", "doReverse", Side::Right, 215.0f, -130.0f, 56.0f);
    set->leftButton = Plain(left, "Left", "doTurnLeft", Side::Left, 50.0f, -125.0f, 62.0f);
    set->rightButton = Plain(left, "Right", "doTurnRight", Side::Left, 130.0f, -125.0f, 62.0f);
    set->upButton = Plain(left, "Up", "doJumpTiltForward", Side::Left, 90.0f, -60.0f, 46.0f);
    set->downButton = Plain(left, "Down", "doJumpTiltBackward", Side::Left, 90.0f, -165.0f, 30.0f);
    set->handbrakeButton = Plain(right, "Handbrake", "doHandbrake", Side::Right, 215.0f, -50.0f, 50.0f);
    set->tilthandbrakeButton = Plain(left, "TiltHandbrake", "doHandbrake", Side::Left, 50.0f, 40.0f, 50.0f);
    set->boostButton = Plain(right, "Boost", "doBoost", Side::Right, 215.0f, 25.0f, 50.0f);
    set->nosButton = Nos(right);
    set->ppGuiNos = Child(set->anchors[1]->gameObject(), "NosBar")->AddComponent<progressBarGUI>();
    set->driftButtonLeft = Progress<ProgressButton>(left, "DriftLeft", "DriftOn", "DriftOff", "", Side::Left, 45.0f, 30.0f);
    set->driftButtonRight = Progress<ProgressButton>(right, "DriftRight", "DriftOn", "DriftOff", "", Side::Right, 135.0f, 25.0f);
    set->jumpButtonLeft = Progress<ProgressButton>(left, "JumpLeft", "", "", "CarJump", Side::Left, 45.0f, -30.0f);
    // Just above the drift button, under the HUD's second row of buttons.
    set->jumpButtonRight = Progress<ProgressButton>(right, "JumpRight", "", "", "CarJump", Side::Right, 135.0f, 78.0f);
    Button(right, "ResetCar", "", "", "", "ResetCar");

    set->accelerateSlider = Child(right, "AccelerateSlider")->AddComponent<engine::UISlider>();
    auto* steering = Child(left, "SteeringSlider")->AddComponent<engine::UISlider>();
    steering->eventReceiver = root;
    steering->functionName = "doSliderTurn";
    set->steeringSlider = steering;
    set->screenStick = Stick(left);
    set->screenSteering = Wheel(left);
    MotionArea(set, "MotionsStickLeft", {0.0f, 0.0f, 0.5f, 1.0f}, {"Up", "Left", "Down", "Right"});
    MotionArea(set, "MotionsStickRight", {0.5f, 0.0f, 0.5f, 1.0f}, {"Accelerate", "Handbrake", "Reverse", "Boost"});
    DressControlSet(root);
    return root;
}

void BindPadButtons() {
    engine::Input::SetButtonKeys("PC_L1", {KeyCode::JoystickButton9});
    // The pad relay's axes on the first pad: the left stick (its y grows downward), the
    // triggers and the direction pad.
    engine::Input::SetAxisSources("Horizontal", {{"Joy1 Axis 1", 1.0f}});
    engine::Input::SetAxisSources("VerticalMoga", {{"Joy1 Axis 2", -1.0f}});
    engine::Input::SetAxisSources("Android_L2", {{"Joy1 Axis 5", 1.0f}});
    engine::Input::SetAxisSources("Android_R2", {{"Joy1 Axis 6", 1.0f}});
    engine::Input::SetAxisSources("Android_Plus_X", {{"Joy1 Axis 7", 1.0f}});
    engine::Input::SetAxisSources("Android_Plus_Y", {{"Joy1 Axis 8", 1.0f}});
}

void RegisterInputContent() {
    engine::Resources::RegisterAsset("XInput", [] { return BindingTable(); });
    engine::Resources::RegisterTemplate("CarControls", [] { return BuildCarControls(); });
    BindPadButtons();
    RegisterControlsLayoutScreen();
}

} // namespace content
