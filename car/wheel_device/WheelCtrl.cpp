/*
 * Connects the wheel layer to the game: OnCreate obtains the shared WheelInput, OnFrame refreshes
 * the current device, and GetInputValue fills a caller's InputValue and renews the centring
 * spring. The same call watches three buttons that select and step one of the spring's
 * percentages. dinput stays null when the layer cannot start, so the methods that use it test it
 * first and then do nothing or report false.
 */
#include "car/wheel_device/WheelCtrl.h"

#include <exception>

#include "car/wheel_device/InputScan.h"
#include "car/wheel_device/WheelInput.h"
#include "core/Debug.h"
#include "engine/GameObject.h"

WheelCtrl* WheelCtrl::instance() {
    if (auto* found = engine::FindObjectOfType<WheelCtrl>()) return found;
    return engine::GameObject::Create("Steering Wheel")->AddComponent<WheelCtrl>();
}

void WheelCtrl::OnCreate() {
    // These names must match the strings GetInputValue gives to processAction, which starts the
    // methods by name.
    RegisterMessage("ChangeOption", &WheelCtrl::ChangeOption);
    RegisterMessage("IncreaseOption", &WheelCtrl::IncreaseOption);
    RegisterMessage("DecreaseOption", &WheelCtrl::DecreaseOption);
    inputScan = gameObject()->AddComponent<InputScan>();
    try {
        dinput = WheelInput::Instance();
    } catch (const std::exception&) {
        Debug::Log("Error instantiating WheelInput");
        dinput = nullptr;
    }
    // The scan component shares this same layer, so both see one set of device states and maps.
    if (inputScan) inputScan->dinput = dinput;
    isEnabled = true;
}

void WheelCtrl::RemapReferences(const engine::ReferenceMap& map) { map.Remap(inputScan); }

void WheelCtrl::OnFrame() {
    if (isEnabled && dinput) dinput->GetInput();
}

void WheelCtrl::OnDestroyed() {
    isEnabled = false;
    if (!dinput) return;
    // Dropping the pointer alone would not release the layer, because inputScan holds it too.
    // SelfDestruct turns it neutral for the remaining holders and frees the library.
    dinput->SelfDestruct();
    dinput.reset();
}

// A gamepad does not count as a connected wheel.
bool WheelCtrl::IsConnected() const { return dinput && dinput->IsConnected() && !dinput->IsGamepad(); }

void WheelCtrl::GetInput() {
    if (dinput) dinput->GetInput();
}

bool WheelCtrl::HasForceFeedback() const { return dinput && dinput->HasForceFeedback(); }

void WheelCtrl::SetForceCoordinate(float y) {
    if (dinput) dinput->SetForceCoordinate(y);
}

// With no layer the caller's values are left untouched. The device id is taken once, so the whole
// record describes one device.
void WheelCtrl::GetInputValue(InputValue& input) {
    if (!dinput) return;
    WheelInput& d = *dinput;
    const int index = WheelInput::currentDeviceID();
    d.GetInput(index);
    input.steering = d.GetSteer(index, 1.0f);
    input.accelerator = d.GetBrake(index);   // the pedal slots are crossed here
    input.brake = d.GetThrottle(index);
    // Steering and pedals go through the device's slot map, but the buttons from here on are fixed
    // button numbers that remapping does not affect.
    input.paddleLeft = d.getButton(index, 0);
    input.paddleRight = d.getButton(index, 1);
    input.pit = d.getButton(index, 2);
    input.water = d.getButton(index, 3);
    input.scroll = d.getButton(index, 4);
    input.wiper = d.getButton(index, 5);
    input.spUp = d.getButton(index, 6);
    input.spDown = d.getButton(index, 7);
    input.radio = d.getButton(index, 8);
    input.flash = d.getButton(index, 9);
    input.l3 = d.getButton(index, 10);
    input.r3 = d.getButton(index, 11);
    input.sp = d.getButton(index, 12);
    // Sent before the option buttons are handled, so a changed percentage reaches the wheel on the
    // next call.
    d.PlaySpringForce(index, offsetPercentage, saturationPercentage, coefficientPercentage);
    processAction(input.sp, "ChangeOption");
    processAction(input.spUp, "DecreaseOption");
    processAction(input.spDown, "IncreaseOption");
}

// Fires once per press by comparing with the state stored under func. Up to down invokes the
// method, holding returns early, and down to up only stores the release. A button already down at
// the first call counts as a press, since the entry starts as false.
void WheelCtrl::processAction(bool incomming, const char* func) {
    auto it = buttonBools.find(func);
    if (it == buttonBools.end()) it = buttonBools.emplace(func, false).first;
    if (incomming == it->second) return;
    if (!it->second) Invoke(func, 0.0f);
    it->second = incomming;
}

void WheelCtrl::ChangeOption() {
    // Cycles 0, 1, 2, 0. The index selects from the three-element arrays here and in the two
    // methods below without a check, so it must stay within 0 to 2.
    optionIndex = (optionIndex + 1) % 3;
    static constexpr const char* kNames[] = {"Changed to offsetPercentage.", "Changed to saturationPercentage.",
                                             "Changed to coefficientPercentage."};
    Debug::Log(kNames[optionIndex]);
}

void WheelCtrl::IncreaseOption() {
    int* values[] = {&offsetPercentage, &saturationPercentage, &coefficientPercentage};
    int& v = *values[optionIndex];
    // The limit is tested before the step. Values starting at 0 or 100 and moving by 5 land
    // exactly on it: 95 becomes 100, and 100 stays.
    v = v < 100 ? v + 5 : 100;
    static constexpr const char* kNames[] = {"offsetPercentage -> ", "saturationPercentage -> ", "coefficientPercentage -> "};
    Debug::Log(kNames[optionIndex] + std::to_string(v));
}

void WheelCtrl::DecreaseOption() {
    int* values[] = {&offsetPercentage, &saturationPercentage, &coefficientPercentage};
    // Saturation (index 1) stops at 0, while offset and coefficient may go down to -100.
    const int floor = optionIndex == 1 ? 0 : -100;
    int& v = *values[optionIndex];
    v = v > floor ? v - 5 : floor;
    static constexpr const char* kNames[] = {"offsetPercentage -> ", "saturationPercentage -> ", "coefficientPercentage -> "};
    Debug::Log(kNames[optionIndex] + std::to_string(v));
}
