/*
 * Draws the steering-wheel set-up and passes each choice to a shared WheelInput. OnCreate lays out
 * the rectangles, adds an InputScan and obtains the wheel layer. OnFrame handles the key, polls
 * the device while the window is open and takes the mouse from the cameras behind; OnImmediateGui
 * draws one of three menu windows and the pop-up. Widgets draw and report in one call, so clicks
 * take effect inside the draw methods. The settings and raw-input methods use dinput unchecked:
 * DrawMenuWindow must pick them only when it is set.
 */
#include "car/wheel_device/WheelMenu.h"

#include <exception>

#include "car/wheel_device/InputScan.h"
#include "car/wheel_device/WheelInput.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Mathf.h"
#include "engine/NumberText.h"
#include "engine/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UICamera.h"

using engine::GUI;
using engine::Rect;
using MapSlot = GameOptions::InputType;

engine::GUISkin* WheelMenu::look = nullptr;
engine::GUIStyle* WheelMenu::popupLook = nullptr;

namespace {

constexpr int kPopupWindow = 1;
constexpr int kMenuWindow = 10;

std::string FloatText(float value) { return engine::NumberText::Format(value); }

// Sets the skin for the duration of a draw.
class SkinScope {
public:
    explicit SkinScope(engine::GUISkin* skin) : previous_(GUI::skin) {
        if (skin) GUI::skin = skin;
    }
    ~SkinScope() { GUI::skin = previous_; }
    SkinScope(const SkinScope&) = delete;
    SkinScope& operator=(const SkinScope&) = delete;

private:
    engine::GUISkin* previous_;
};

} // namespace

void WheelMenu::OnCreate() {
    GridInt = 0;
    StartSize = engine::Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    RectCalculation();
    GridEntrys = {"Controller Setup", "Save"};
    inputScan = gameObject()->AddComponent<InputScan>();
    // Failing to get the wheel layer is not fatal: dinput is then null and DrawMenuWindow falls
    // back to the notice.
    try {
        dinput = WheelInput::Instance();
    } catch (const std::exception&) {
        Debug::Log("Error instantiating WheelInput");
        dinput = nullptr;
    }
    if (inputScan) inputScan->dinput = dinput;
    if (showAtStartup) isEnabled = true;
}

void WheelMenu::RectCalculation() {
    // The extra gap between rows grows with the window height: 600 gives 550 / 20 / 5 = 5.5, so
    // the mapping rows lie 30.5 apart.
    const float c = (MenuSize.y - 50.0f) / 20.0f / 5.0f;
    SettingsWindowRect = Rect((StartSize.x - MenuSize.x) * 0.5f, (StartSize.y - MenuSize.y) * 0.5f, MenuSize.x, MenuSize.y);
    GridRect = Rect(10, 20, MenuSize.x - 20.0f, 20);
    // Rows 0 to 9 fill the left half and 10 to 19 the right, which starts again at the top: at the
    // default size row 12 lies at x 410, y 100 + 30.5 * 2 = 161. Entries from 20 on keep their
    // default rectangle.
    for (int r = 0; r < 20; ++r) {
        const bool right = r >= 10;
        const float x = right ? MenuSize.x * 0.5f + 10.0f : 10.0f;
        const float y = 100.0f + (c + 25.0f) * static_cast<float>(right ? r - 10 : r);
        labelRect[static_cast<std::size_t>(r)] = Rect(x, y, 160, 22);
        inputRect1[static_cast<std::size_t>(r)] = Rect(x + 170.0f, y, 100, 22);
        inputRect2[static_cast<std::size_t>(r)] = Rect(x + 280.0f, y, 100, 22);
    }
    for (int i = 0; i < 30; ++i) {
        const float y = 100.0f + (c + 15.0f) * static_cast<float>(i);
        rawRect[static_cast<std::size_t>(i)] = Rect(10, y, 160, 22);
        rawRect[static_cast<std::size_t>(30 + i)] = Rect(160, y, 160, 22);
        rawRect[static_cast<std::size_t>(60 + i)] = Rect(310, y, 160, 22);
    }
    // The test panel starts below the mapping rows in use: at the default size the lowest ones, 7
    // and 17, lie at y 313.5. Entries 0 to 9 are the left column, 10 to 19 the right.
    for (int i = 0; i < 10; ++i) {
        const float y = 350.0f + (c + 25.0f) * static_cast<float>(i);
        ffRect[static_cast<std::size_t>(i)] = Rect(10, y, 160, 22);
        ffRect[static_cast<std::size_t>(10 + i)] = Rect(MenuSize.x * 0.5f + 10.0f, y, 160, 22);
    }
}

void WheelMenu::RemapReferences(const engine::ReferenceMap& map) { map.Remap(inputScan); }

void WheelMenu::OnFrame() {
    // M needs a wheel: a layer over a library that found no device has nothing to set up.
    if (engine::Input::GetKeyUp(engine::KeyCode::M) && enableMenu && dinput && dinput->DeviceCount > 0)
        isEnabled = !isEnabled;
    if (isEnabled && dinput) dinput->GetInput();
    // Called on every frame with the wanted state, so closing by the key, by a window's toggle or
    // by SetIsEnabled gives the mouse back here.
    TakeMouse(isEnabled || showPopupDialog);
}

// While a wheel window is open the mouse is its own: the screens' event cameras behind it
// get no clicks.
void WheelMenu::TakeMouse(bool take) {
    // The list is also the record that the mouse is taken: once it holds a camera, further calls
    // with take set do nothing.
    if (take && mouseTakenFrom_.empty()) {
        for (engine::UICamera* camera : engine::UICamera::eventCameras()) {
            // A camera whose mouse was already off is not listed; otherwise closing the window
            // would switch it on.
            if (!camera->useMouse) continue;
            camera->useMouse = false;
            mouseTakenFrom_.emplace_back(camera);
        }
    } else if (!take && !mouseTakenFrom_.empty()) {
        for (auto& camera : mouseTakenFrom_) {
            if (camera) camera->useMouse = true;
        }
        mouseTakenFrom_.clear();
    }
}

void WheelMenu::OnAppFocus(bool focus) {
    if (!focus) return;
    if (auto layer = WheelInput::Instance()) layer->StopConstantForce();
}

void WheelMenu::OnDestroyed() {
    isEnabled = false;
    // Has to come before the early return: the notice window takes the mouse without a wheel layer
    // too, and the cameras would never get it back.
    TakeMouse(false);
    if (!dinput) return;
    dinput->SelfDestruct();
    dinput.reset();
}

void WheelMenu::OnImmediateGui() {
    if (!showPopupDialog && !isEnabled) return;
    SkinScope skin(look);
    if (isEnabled) DrawMenuWindow();
    // Windows are drawn in the order they are called: the pop-up comes last to lie in front.
    if (showPopupDialog) {
        const Rect at(static_cast<float>(engine::Screen::width() / 2 - 110), static_cast<float>(engine::Screen::height() / 2 - 40),
                      220, 100);
        GUI::Window(kPopupWindow, at, [this](int id) { ShowPopupDialog(id); }, engine::GUIContent("Wheel Setup"),
                    popupLook ? *popupLook : GUI::activeSkin().window);
        GUI::BringWindowToFront(kPopupWindow);
    }
}

void WheelMenu::DrawMenuWindow() {
    // The position is worked out anew on every draw, so a moved window goes back to the centre:
    // 800 x 600 on 1024 x 768 sits at 112, 84.
    SettingsWindowRect.x = (StartSize.x - MenuSize.x) * 0.5f;
    SettingsWindowRect.y = (StartSize.y - MenuSize.y) * 0.5f;
    if (dinput && !showRawInput)
        SettingsWindowRect = GUI::Window(kMenuWindow, SettingsWindowRect, [this](int id) { SettingsWindow(id); },
                                         engine::GUIContent("Wheel Settings"));
    else if (dinput)
        SettingsWindowRect = GUI::Window(kMenuWindow, SettingsWindowRect, [this](int id) { RawInputWindow(id); },
                                         engine::GUIContent("Raw Input"));
    else
        SettingsWindowRect = GUI::Window(kMenuWindow, SettingsWindowRect, [this](int id) { DinputFail(id); },
                                         engine::GUIContent("Raw Input"));
}

void WheelMenu::ShowPopupDialog(int) {
    GUI::Label(Rect(20, 20, 200, 40), engine::GUIContent(message));
    if (GUI::Button(Rect(80, 60, 60, 30), engine::GUIContent("OK"))) showPopupDialog = false;
}

void WheelMenu::DinputFail(int) {
    if (isEnabled)
        GUI::Label(failRect, engine::GUIContent("Force Feedback unavailable. Check FFWheelInput.dll is in root directory"));
    isEnabled = GUI::Toggle(ToggleRect, isEnabled, engine::GUIContent(isEnabled ? "Close Window" : "Show Input Window"));
}

void WheelMenu::RawInputWindow(int) {
    if (isEnabled) RawInput();
    isEnabled = GUI::Toggle(ToggleRect, isEnabled, engine::GUIContent(isEnabled ? "Close Window" : "Show Input Window"));
}

void WheelMenu::SettingsWindow(int) {
    if (isEnabled) {
        oldGridInt = GridInt;
        std::vector<engine::GUIContent> entries(GridEntrys.begin(), GridEntrys.end());
        GridInt = GUI::SelectionGrid(GridRect, GridInt, entries, entrysCount);
        // "Save" is a grid entry used as a button: picking it gives 1, which is put back to 0 in
        // the same pass, so one click saves once and the mapping returns on the next pass.
        if (GridInt == 1) {
            GridInt = 0;
            SaveSetup();
        } else if (GridInt == 0) {
            InputMapping();
            if (showFFBTest) FFTest();
        }
    }
    isEnabled = GUI::Toggle(ToggleRect, isEnabled, engine::GUIContent(isEnabled ? "Close Window" : "Show Setup Window"));
}

void WheelMenu::SaveSetup() {
    // Goes back to the entry that SettingsWindow stored before drawing the grid. The pop-up
    // appears only if the layer reports success.
    GridInt = oldGridInt;
    auto layer = WheelInput::Instance();
    if (!layer || !layer->SaveInputSettings()) return;
    message = "Setup succesfully saved.";
    showPopupDialog = true;
}

// Draws one slot: caption, name of the bound input and value, then its buttons if setAndClear is
// set. The caller's opening ends in the left bracket and the right one is added here, so a value
// text of 0.5 ends the label as "(0.5)".
void WheelMenu::Row(int r, const char* caption, MapSlot slot, const std::string& opening, const std::string& value,
                    bool setAndClear) {
    const auto i = static_cast<std::size_t>(r);
    // Row 3 is the brake; with combined pedals it shows the name of the input bound to the
    // throttle.
    const MapSlot nameSlot = r == 3 && dinput->Combined(WheelInput::currentDeviceID()) ? MapSlot::Throttle : slot;
    GUI::Label(labelRect[i], engine::GUIContent(caption + dinput->getName(nameSlot) + opening + value + ")"));
    if (!setAndClear || !inputScan) return;
    // During a scan its own row shows a notice and the other rows lose their buttons, so no second
    // scan can be started from here until scanType is None again.
    if (inputScan->scanType == slot) {
        GUI::Label(inputRect1[i], engine::GUIContent("Scanning....."));
    } else if (inputScan->scanType == MapSlot::None) {
        if (GUI::Button(inputRect1[i], engine::GUIContent("Set"))) inputScan->SetInput(slot);
        if (GUI::Button(inputRect2[i], engine::GUIContent("Clear"))) dinput->ClearInput(WheelInput::currentDeviceID(), slot);
    }
}

void WheelMenu::InputMapping() {
    WheelInput& d = *dinput;
    const int index = WheelInput::currentDeviceID();
    GUI::Label(controllerRect, engine::GUIContent(d.GetControllerName(index) + "(" + std::to_string(index) + ")"));
    if (GUI::Button(controllerPrevRect, engine::GUIContent("Prev"))) d.PrevController();
    if (GUI::Button(controllerNextRect, engine::GUIContent("Next"))) d.NextController();

    // Steering is shown in rounded thousandths: -0.25 reads as -250.
    Row(0, "Steering: ", MapSlot::Steer, "  (", std::to_string(engine::Mathf::RoundToInt(d.GetSteer(index, 1.0f) * 1000.0f)), true);
    Row(1, "Throttle: ", MapSlot::Throttle, "(", FloatText(d.GetThrottle(index)), true);
    // The toggle's result is written back on every pass. The state is read again afterwards so
    // that the brake row loses its buttons in the same pass.
    d.SetCombined(index, GUI::Toggle(labelRect[2], d.Combined(index), engine::GUIContent("Combined")) ? 1 : 0);
    const bool combined = d.Combined(index);
    Row(3, "Brake: ", MapSlot::Brake, "(", FloatText(d.GetBrake(index)), !combined);
    Row(4, "Clutch: ", MapSlot::Clutch, "(", FloatText(d.GetClutch(index)), true);
    Row(5, "Handbrake: ", MapSlot::Handbrake, "(", FloatText(d.GetHandbrake(index)), true);
    static constexpr struct {
        int row;
        const char* caption;
        MapSlot slot;
    } kButtons[] = {{6, "Shift Up: ", MapSlot::ShiftUp},         {7, "Shift Down: ", MapSlot::ShiftDown},
                    {10, "First Gear: ", MapSlot::FirstGear},    {11, "Second Gear: ", MapSlot::SecondGear},
                    {12, "Third Gear: ", MapSlot::ThirdGear},    {13, "Fourth Gear: ", MapSlot::FourthGear},
                    {14, "Fifth Gear: ", MapSlot::FifthGear},    {15, "Sixth Gear: ", MapSlot::SixthGear},
                    {16, "Reverse Gear: ", MapSlot::ReverseGear}};
    for (const auto& b : kButtons) Row(b.row, b.caption, b.slot, "(", FloatText(d.getInputStatus(index, b.slot)), true);
    d.SetInverted(index, GUI::Toggle(labelRect[17], d.GetInverted(index), engine::GUIContent("Force Inverted  ==> Gain")) ? 1 : 0);
    // The slider works in floats but the gain is stored whole, with the fraction cut off: 12.9
    // becomes 12.
    const float gain = GUI::HorizontalSlider(inputRect1[17], static_cast<float>(d.GetGain(index)), 1.0f, 30.0f);
    d.SetGain(index, static_cast<int>(gain));
}

// Calls play or stop only on the pass where the switch changes, with old as the memory between
// passes; otherwise the effect would be started again at every draw. The callbacks are plain
// function pointers, so the lambdas passed in cannot capture anything.
void WheelMenu::Effect(bool on, bool& old, void (*play)(WheelInput&, int), void (*stop)(WheelInput&, int)) {
    if (on == old) return;
    const int index = WheelInput::currentDeviceID();
    if (on) play(*dinput, index);
    else stop(*dinput, index);
    old = on;
}

void WheelMenu::FFTest() {
    using W = WheelInput;
    bumpyRoad = GUI::Toggle(ffRect[0], bumpyRoad, engine::GUIContent("Bumpy Road"));
    Effect(bumpyRoad, oldBumpyRoad, [](W& d, int i) { d.PlayBumpyRoadEffect(i, 50); }, [](W& d, int i) { d.StopBumpyRoadEffect(i); });
    slipperyRoad = GUI::Toggle(ffRect[1], slipperyRoad, engine::GUIContent("Slippery Road"));
    Effect(slipperyRoad, oldSlipperyRoad, [](W& d, int i) { d.PlaySlipperyRoadEffect(i, 50); },
           [](W& d, int i) { d.StopSlipperyRoadEffect(i); });
    damper = GUI::Toggle(ffRect[2], damper, engine::GUIContent("Damper Force"));
    Effect(damper, oldDamper, [](W& d, int i) { d.PlayDamperForce(i, 90); }, [](W& d, int i) { d.StopDamperForce(i); });
    dirtRoad = GUI::Toggle(ffRect[3], dirtRoad, engine::GUIContent("Dirt Road"));
    Effect(dirtRoad, oldDirtRoad, [](W& d, int i) { d.PlayDirtRoadEffect(i, 50); }, [](W& d, int i) { d.StopDirtRoadEffect(i); });
    springForce = GUI::Toggle(ffRect[4], springForce, engine::GUIContent("Spring Force"));
    Effect(springForce, oldSpringForce, [](W& d, int i) { d.PlaySpringForce(i, 30, 20, 80); },
           [](W& d, int i) { d.StopSpringForce(i); });
    airbourne = GUI::Toggle(ffRect[5], airbourne, engine::GUIContent("Airbourne"));
    Effect(airbourne, oldAirbourne, [](W& d, int i) { d.PlayAirbourne(i); }, [](W& d, int i) { d.StopAirbourne(i); });

    const int index = WheelInput::currentDeviceID();
    constForce = GUI::Toggle(ffRect[6], constForce, engine::GUIContent("Constant Force"));
    force = GUI::HorizontalSlider(ffRect[7], force, -100.0f, 100.0f);
    // A moved slider must send the force again, so this does not go through Effect, which looks at
    // the switch alone. With the switch off, moving the slider only records the value. A slider at
    // 40.7 sends 40.
    if (constForce != oldConstantForce || force != oldForce) {
        if (constForce) dinput->PlayConstantForce(index, static_cast<int>(force));
        else if (oldConstantForce) dinput->StopConstantForce(index);
        oldConstantForce = constForce;
        oldForce = force;
    }
    if (GUI::Button(ffRect[10], engine::GUIContent("Front Collision"))) dinput->PlayFrontalCollisionForce(index, 80);
    if (GUI::Button(ffRect[11], engine::GUIContent("Side Collision"))) dinput->PlaySideCollisionForce(index, -80);
    GUI::Label(ffRect[12], engine::GUIContent("LED: "));
    led = GUI::HorizontalSlider(ffRect[13], led, 0.0f, 5000.0f);
    if (led != oldLed) {
        dinput->SetLeds(index, led, 0.0f, 5000.0f);
        oldLed = led;
    }
}

void WheelMenu::RawInput() {
    WheelInput& d = *dinput;
    const int index = WheelInput::currentDeviceID();
    // Analogue inputs are numbered from 100 and buttons from 0, so row 3 pairs analogue 103 with
    // button 3.
    for (int i = 0; i < 25; ++i) {
        const int raw = engine::Mathf::RoundToInt(d.getAnalogue(index, 100 + i));
        GUI::Label(rawRect[static_cast<std::size_t>(i)],
                   engine::GUIContent(WheelInput::getAnalogueName(100 + i) + "  (" + std::to_string(raw) + ")"));
        GUI::Label(rawRect[static_cast<std::size_t>(30 + i)],
                   engine::GUIContent(WheelInput::getButtonName(i) + "  (" + (d.getButton(index, i) ? "On" : "Off") + ")"));
    }
}
