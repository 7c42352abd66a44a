#include "content/InputContent.h"

#include <memory>

#include "car/input/CarControls.h"
#include "car/input/ControlButton.h"
#include "car/input/XInput.h"
#include "car/input/motionsStick.h"
#include "content/HudContent.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "race_view/cameras/Director.h"
#include "race_view/hud/progressBarGUI.h"
#include "ui/ProgressButton.h"
#include "ui/UIJoystick.h"
#include "ui/UILayout.h"
#include "ui/UISteering.h"

namespace content {
namespace {

using engine::GameObject;
using engine::KeyCode;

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

GameObject* Button(GameObject* parent, const char* name, const char* pressHandler, const char* onPress = "",
                   const char* onRelease = "", const char* onClick = "") {
    GameObject* g = Child(parent, name);
    auto* button = g->AddComponent<ControlButton>();
    button->pressHandler = pressHandler;
    button->onPress = onPress;
    button->onRelease = onRelease;
    button->onClick = onClick;
    g->AddComponent<UILayout>();
    return g;
}

ProgressButton* Progress(GameObject* parent, const char* name, const char* onPress, const char* onRelease, const char* onClick) {
    GameObject* g = Button(parent, name, "", onPress, onRelease, onClick);
    auto* button = g->AddComponent<ProgressButton>();
    button->icon = Child(g, "icon");
    button->iconDisabled = Child(g, "icon_d");
    button->iconInUse = Child(g, "icon_inuse");
    button->iconNotInUse = Child(g, "icon_notinuse");
    button->label = Child(g, "label")->AddComponent<engine::UILabel>();
    return button;
}

} // namespace

GameObject* BuildCarControls() {
    GameObject* root = GameObject::Create("CarControls");
    auto* set = root->AddComponent<CarControls>();
    for (const char* side : {"AnchorLeft", "AnchorRight"}) set->anchors.emplace_back(Child(root, side)->AddComponent<engine::UIAnchor>());
    GameObject* left = set->anchors[0]->gameObject();
    GameObject* right = set->anchors[1]->gameObject();

    set->accelerateButton = Button(right, "Accelerate", "doAccelerate");
    set->reverseButton = Button(right, "Reverse", "doReverse");
    set->leftButton = Button(left, "Left", "doTurnLeft");
    set->rightButton = Button(left, "Right", "doTurnRight");
    set->upButton = Button(left, "Up", "doJumpTiltForward");
    set->downButton = Button(left, "Down", "doJumpTiltBackward");
    set->handbrakeButton = Button(right, "Handbrake", "doHandbrake");
    set->tilthandbrakeButton = Button(left, "TiltHandbrake", "doHandbrake");
    set->boostButton = Button(right, "Boost", "doBoost");
    set->nosButton = Progress(right, "Nos", "NosOn", "NosRelease", "");
    set->ppGuiNos = Child(right, "NosBar")->AddComponent<progressBarGUI>();
    set->driftButtonLeft = Progress(left, "DriftLeft", "DriftOn", "DriftOff", "");
    set->driftButtonRight = Progress(right, "DriftRight", "DriftOn", "DriftOff", "");
    set->jumpButtonLeft = Progress(left, "JumpLeft", "", "", "CarJump");
    set->jumpButtonRight = Progress(right, "JumpRight", "", "", "CarJump");
    Button(right, "ResetCar", "", "", "", "ResetCar");

    set->accelerateSlider = Child(right, "AccelerateSlider")->AddComponent<engine::UISlider>();
    auto* steering = Child(left, "SteeringSlider")->AddComponent<engine::UISlider>();
    steering->eventReceiver = root;
    steering->functionName = "doSliderTurn";
    set->steeringSlider = steering;
    set->screenStick = Child(left, "ScreenStick")->AddComponent<UIJoystick>();
    set->screenSteering = Child(left, "ScreenSteering")->AddComponent<UISteering>();
    for (const char* area : {"MotionsStickLeft", "MotionsStickRight"}) set->mStick.emplace_back(Child(root, area)->AddComponent<motionsStick>());
    DressControlSet(root);
    return root;
}

void BindPadButtons() { engine::Input::SetButtonKeys("PC_L1", {KeyCode::JoystickButton9}); }

void RegisterInputContent() {
    engine::Resources::RegisterAsset("XInput", [] { return BindingTable(); });
    engine::Resources::RegisterTemplate("CarControls", [] { return BuildCarControls(); });
    engine::Resources::RegisterTemplate("Director", [] {
        GameObject* screen = GameObject::Create("Director");
        screen->AddComponent<Director>();
        return screen;
    });
    BindPadButtons();
}

} // namespace content
