/*
 * Keeps the latest raw state and the slot map of each device and derives driving input from the
 * two. LoadSettings selects the devices in turn and gives each its saved or default map; GetInput
 * then copies a fresh state into js, and the getters look up a slot's input id and read that
 * stored state. The getters do not poll, so their values are as old as the last GetInput for that
 * index. Ids from 100 up mean axes, lower ones buttons, and -1 means unmapped. Calls that reach a
 * device pass through Live or Readable, which stop them once SelfDestruct has run.
 */
#include "car/wheel_device/WheelInput.h"

#include <cmath>
#include <limits>

#include "car/wheel_device/SaveLoad.h"
#include "engine/Mathf.h"

using DInputProxy::DWheel;
using DInputProxy::RawJoystickState;

namespace {

// Kept inside a function so that it is constructed on first use.
std::shared_ptr<WheelInput>& TheInstance() {
    static std::shared_ptr<WheelInput> instance;
    return instance;
}

using Field = std::int32_t RawJoystickState::*;
// An axis id is this base plus a position in kAnalogueFields: 100 is X, 105 is RotationZ, 124 is
// VelocityZ.
constexpr int kFirstAnalogue = 100;
constexpr int kAnalogueCount = 25;
constexpr int kButtonCount = 41;

// Order matters: saved maps store these positions as ids, and the header's XAxis to Slider1
// readers use 100 to 107. Moving an entry would change what existing files refer to.
// kAnalogueNames must keep the same order.
constexpr Field kAnalogueFields[kAnalogueCount] = {
    &RawJoystickState::X, &RawJoystickState::Y, &RawJoystickState::Z,
    &RawJoystickState::RotationX, &RawJoystickState::RotationY, &RawJoystickState::RotationZ,
    &RawJoystickState::Sliders0, &RawJoystickState::Sliders1,
    &RawJoystickState::PointOfViewControllers0, &RawJoystickState::PointOfViewControllers1,
    &RawJoystickState::PointOfViewControllers2, &RawJoystickState::PointOfViewControllers3,
    &RawJoystickState::ForceSliders0, &RawJoystickState::ForceSliders1,
    &RawJoystickState::ForceX, &RawJoystickState::ForceY, &RawJoystickState::ForceZ,
    &RawJoystickState::TorqueX, &RawJoystickState::TorqueY, &RawJoystickState::TorqueZ,
    &RawJoystickState::VelocitySliders0, &RawJoystickState::VelocitySliders1,
    &RawJoystickState::VelocityX, &RawJoystickState::VelocityY, &RawJoystickState::VelocityZ};

constexpr const char* kAnalogueNames[kAnalogueCount] = {
    "XAxis", "YAxis", "ZAxis", "XRot", "YRot", "ZRot", "Slider0", "Slider1", "POV0", "POV1", "POV2", "POV3",
    "ForceSlider0", "ForceSlider1", "ForceX", "ForceY", "ForceZ", "TorqueX", "TorqueY", "TorqueZ",
    "VelS0", "VelS1", "VelX", "VelY", "VelZ"};

// In the order of kSlotNames: throttle on axis 101, brake on 105, steering on 100, clutch on 106,
// then buttons. The last four entries are settings, not inputs: Combined 0 (off), InvertFFB -1
// (inverted), FFBGain 18 (a factor of 1.8), and None.
constexpr std::int32_t kDefaultMap[GameOptions::kInputTypeCount] = {
    101, 105, 100, 106, 7, 5, 6, 1, 10, 11, 12, 13, 14, 15, 16, 0, -1, 18, -1};

// Also the member names in the mapping file. Renaming one makes existing files fail to load, and
// their devices fall back to the default map.
constexpr const char* kSlotNames[GameOptions::kInputTypeCount] = {
    "Throttle", "Brake", "Steer", "Clutch", "Handbrake", "ShiftUp", "ShiftDown", "StartEngine", "FirstGear",
    "SecondGear", "ThirdGear", "FourthGear", "FifthGear", "SixthGear", "ReverseGear", "Combined", "InvertFFB",
    "FFBGain", "None"};

int Slot(GameOptions::InputType slot) { return static_cast<int>(slot); }

// Rounds to three decimals: 0.1234 becomes 123 thousandths, then 0.123.
float Round3(float value) { return static_cast<float>(engine::Mathf::RoundToInt(value * 1000.0f)) / 1000.0f; }

// Truncated toward zero into int32; NaN gives 0 and what lies outside saturates.
int SaturatingTrunc(float value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // As a float this constant rounds up to 2147483648, so each float below it fits an int.
    if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

const char* GameOptions::NameOf(InputType slot) {
    const int i = static_cast<int>(slot);
    return i >= 0 && i < kInputTypeCount ? kSlotNames[i] : "";
}

// The new object is stored only after the library has started; on failure it is dropped and the
// caller gets null.
std::shared_ptr<WheelInput> WheelInput::Instance() {
    std::shared_ptr<WheelInput>& instance = TheInstance();
    if (instance) return instance;
    auto layer = std::make_shared<WheelInput>();
    if (!DWheel::InitDirectInput()) {
        // A library object that would not start is let go, so the next access tries again.
        if (DWheel::UWheel) DWheel::FreeDirectInput();
        return nullptr;
    }
    instance = layer;
    instance->LoadSettings();
    return instance;
}

void WheelInput::SelfDestruct() {
    if (released_) return;
    // Set before anything else, so every holder sees the neutral layer even if this object is not
    // the registered instance.
    released_ = true;
    std::shared_ptr<WheelInput>& instance = TheInstance();
    // The library belongs to the registered instance; any other object only marks itself released.
    if (instance.get() != this) return;
    // This may drop the last reference and destroy the object, so nothing after it may touch a
    // member.
    instance.reset();
    DWheel::FreeDirectInput();
}

// Goes through SelfDestruct so that pointers still held from an earlier test turn neutral as well.
void WheelInput::ResetForTests() {
    if (auto& instance = TheInstance()) instance->SelfDestruct();
    TheInstance().reset();
    DWheel::ResetForTests();
}

void WheelInput::LoadSettings() {
    for (int i = 0; i < kMaxDevices; ++i) {
        // -1 marks each slot as unmapped, so a position without a device reads as no input.
        inputMap[static_cast<std::size_t>(i)].fill(-1);
        js[static_cast<std::size_t>(i)] = RawJoystickState{};
    }
    DeviceCount = 0;
    // Device indices are taken as contiguous: the loop ends at the first one the library refuses,
    // or after four.
    for (int index = 0; index < kMaxDevices && DWheel::SetDeviceID(index); ++index) {
        DeviceCount = index + 1;
        // The file is keyed by product id alone, so two devices of the same model load the same
        // map.
        LoadInputSettings(index, std::to_string(DWheel::GetPID(index)));
    }
    // The loop above has moved the selection to the last device found; this returns it to the
    // first.
    if (DeviceCount > 0) DWheel::SetDeviceID(0);
}

int WheelInput::currentDeviceID() { return DWheel::CurrentIndex(); }
void WheelInput::SetCurrentDeviceID(int index) { DWheel::SetDeviceID(index); }

// An index that is not readable leaves the stored state as it was.
void WheelInput::GetInput(int index) {
    if (Readable(index)) js[static_cast<std::size_t>(index)] = DWheel::GetJoystickState(index);
}

void WheelInput::PrevController() {
    if (released_ || DeviceCount <= 0) return;
    const int current = currentDeviceID();
    // Wraps around: with three devices, 0 goes to 2. A negative current index goes to the last
    // device too.
    DWheel::SetDeviceID(current <= 0 ? DeviceCount - 1 : current - 1);
}

void WheelInput::NextController() {
    if (released_ || DeviceCount <= 0) return;
    const int current = currentDeviceID();
    DWheel::SetDeviceID(current >= DeviceCount - 1 ? 0 : current + 1);
}

// Tests Live, not DeviceCount, so maps of positions without a device can still be read and set.
std::int32_t WheelInput::MapValue(int index, InputType slot) const {
    const int s = Slot(slot);
    if (!Live(index) || s < 0 || s >= GameOptions::kInputTypeCount) return -1;
    return inputMap[static_cast<std::size_t>(index)][static_cast<std::size_t>(s)];
}

void WheelInput::SetMapValue(int index, InputType slot, std::int32_t value) {
    const int s = Slot(slot);
    if (!Live(index) || s < 0 || s >= GameOptions::kInputTypeCount) return;
    inputMap[static_cast<std::size_t>(index)][static_cast<std::size_t>(s)] = value;
}

void WheelInput::SetDefaultMap(int index) {
    if (!Live(index)) return;
    for (int s = 0; s < GameOptions::kInputTypeCount; ++s)
        inputMap[static_cast<std::size_t>(index)][static_cast<std::size_t>(s)] = kDefaultMap[s];
}

// Returns the raw, unscaled axis value. An id outside 100 to 124 or an unreadable device gives 0.
float WheelInput::getAnalogue(int index, int inputId) const {
    const int i = inputId - kFirstAnalogue;
    if (!Readable(index) || i < 0 || i >= kAnalogueCount) return 0.0f;
    return static_cast<float>(js[static_cast<std::size_t>(index)].*kAnalogueFields[i]);
}

bool WheelInput::getButton(int index, int inputId) const {
    // This range test is also what makes an unmapped slot (-1) or an axis id read as not pressed.
    if (!Readable(index) || inputId < 0 || inputId >= kButtonCount) return false;
    return js[static_cast<std::size_t>(index)].Buttons[inputId] != 0;
}

float WheelInput::getInputStatus(int index, InputType slot) const { return getInputStatus(index, MapValue(index, slot)); }

// The scale depends on the kind of input: raw axis units for an axis, 1 or 0 for a button.
float WheelInput::getInputStatus(int index, int inputId) const {
    if (inputId >= kFirstAnalogue) return getAnalogue(index, inputId);
    return getButton(index, inputId) ? 1.0f : 0.0f;
}

std::string WheelInput::getName(InputType slot) const { return getName(MapValue(currentDeviceID(), slot)); }

// An unmapped -1 goes to the button branch, which answers "None".
std::string WheelInput::getName(int inputId) {
    return inputId >= kFirstAnalogue ? getAnalogueName(inputId) : getButtonName(inputId);
}

std::string WheelInput::getAnalogueName(int inputId) {
    const int i = inputId - kFirstAnalogue;
    return i >= 0 && i < kAnalogueCount ? kAnalogueNames[i] : "None";
}

std::string WheelInput::getButtonName(int inputId) {
    return inputId >= 0 && inputId < kButtonCount ? "Button" + std::to_string(inputId) : "None";
}

float WheelInput::ProcessAnalogueInput(int index, int inputId, bool offSet, float sensitivity) const {
    const float v = getAnalogue(index, inputId);
    // With offset, the axis is flipped onto 0 to 1: raw -32768 gives 1, 0 gives 0.5 and 32767
    // rounds to 0. Without it the sign is kept: 16384 gives 0.5.
    const float value = offSet ? (v - 32768.0f) * (-1.0f / 65536.0f) : v / 32768.0f;
    return Round3(value * sensitivity);
}

float WheelInput::GetSteer(int index, float sensitivity) const {
    return ProcessAnalogueInput(index, MapValue(index, InputType::Steer), false, sensitivity);
}

// A pedal slot: an axis with offset, or a button as 1 or 0. Whether it is an axis is read
// from the current device's map.
float WheelInput::Pedal(int index, InputType slot) const {
    if (MapValue(currentDeviceID(), slot) >= kFirstAnalogue)
        return ProcessAnalogueInput(index, MapValue(index, slot), true, 1.0f);
    return getButton(index, MapValue(index, slot)) ? 1.0f : 0.0f;
}

float WheelInput::GetThrottle(int index) const {
    float r = Pedal(index, InputType::Throttle);
    // For a gamepad axis the direction is turned round, so 0.25 becomes 0.75; a button is left
    // alone. This has to precede the combined split, which depends on which half the value is in.
    if (MapValue(currentDeviceID(), InputType::Throttle) >= kFirstAnalogue && IsGamepad(currentDeviceID())) r = 1.0f - r;
    // One axis serves both pedals: the upper half is stretched to the full throttle range, so 0.75
    // gives 0.5, and 0.5 or less gives 0.
    if (Combined(index)) r = r > 0.5f ? (r - 0.5f) * 2.0f : 0.0f;
    return r;
}

float WheelInput::GetBrake(int index) const {
    const bool combined = Combined(index);
    // In combined mode the Brake slot is ignored and the throttle axis is read, with its lower
    // half as the brake: 0.25 gives 0.5, and 0.5 or more gives 0.
    float r = Pedal(index, combined ? InputType::Throttle : InputType::Brake);
    if (combined) r = r < 0.5f ? (0.5f - r) * 2.0f : 0.0f;
    return r;
}

float WheelInput::GetClutch(int index) const { return Pedal(index, InputType::Clutch); }

// Button only: an axis id in this slot is outside the button range and gives 0.
float WheelInput::GetHandbrake(int index) const {
    return getButton(index, MapValue(index, InputType::Handbrake)) ? 1.0f : 0.0f;
}

bool WheelInput::GetStartEngine(int index) const { return getButton(index, MapValue(index, InputType::StartEngine)); }
bool WheelInput::ShiftUp(int index) const { return getButton(index, MapValue(index, InputType::ShiftUp)); }
bool WheelInput::ShiftDown(int index) const { return getButton(index, MapValue(index, InputType::ShiftDown)); }

// Reverse wins over the forward gears, then the highest one pressed: third and fourth together
// give 4. With no gear button down the result is 0.
int WheelInput::GetManualGear(int index) const {
    if (getButton(index, MapValue(index, InputType::ReverseGear))) return -1;
    static constexpr InputType kGears[] = {InputType::SixthGear, InputType::FifthGear, InputType::FourthGear,
                                           InputType::ThirdGear, InputType::SecondGear};
    int gear = 6;
    for (InputType slot : kGears) {
        if (getButton(index, MapValue(index, slot))) return gear;
        --gear;
    }
    return getButton(index, MapValue(index, InputType::FirstGear)) ? 1 : 0;
}

// Live is tested first, so a released layer does not query the library.
bool WheelInput::IsConnected(int index) const { return Live(index) && DWheel::IsConnected(index); }
bool WheelInput::IsGamepad(int index) const { return Live(index) && DWheel::IsGamepad(index); }
bool WheelInput::HasForceFeedback(int index) const { return Live(index) && DWheel::HasForceFeedback(index); }
std::string WheelInput::GetControllerName(int index) const {
    return Live(index) ? DWheel::GetFriendlyProductName(index) : std::string();
}

void WheelInput::SetForceCoordinate(int index, float forceDirection) {
    if (!Live(index)) return;
    // Here -1 is a sign, not "unmapped". With InvertFFB -1 and FFBGain 20, a force of 1000 becomes
    // -1 * 1000 * 2 = -2000.
    const float invert = static_cast<float>(MapValue(index, InputType::InvertFFB));
    const float gain = static_cast<float>(MapValue(index, InputType::FFBGain)) / 10.0f;
    const float product = invert * forceDirection * gain;
    PlayConstantForce(index, SaturatingTrunc(product));
}

void WheelInput::SetForce2DCoordinate(int index, float x, float y) {
    if (Live(index)) DWheel::PlayConstant2DForce(index, SaturatingTrunc(x), SaturatingTrunc(y));
}

// This and the effect methods below pass their arguments on unchanged. They test Live only, so an
// index from DeviceCount to 3 still reaches the library, while a released layer sends nothing.
void WheelInput::PlayConstantForce(int index, int forceDirection) {
    if (Live(index)) DWheel::PlayConstantForce(index, forceDirection);
}
void WheelInput::StopConstantForce(int index) {
    if (Live(index)) DWheel::StopConstantForce(index);
}
void WheelInput::PlayRumble(int index, int leftMotor, int rightMotor) {
    if (Live(index)) DWheel::SetRumble(index, leftMotor, rightMotor);
}
void WheelInput::PlayBumpyRoadEffect(int index, int x) {
    if (Live(index)) DWheel::PlayBumpyRoadEffect(index, x);
}
void WheelInput::PlaySlipperyRoadEffect(int index, int x) {
    if (Live(index)) DWheel::PlaySlipperyRoadEffect(index, x);
}
void WheelInput::PlayDamperForce(int index, int x) {
    if (Live(index)) DWheel::PlayDamperForce(index, x);
}
void WheelInput::PlayDirtRoadEffect(int index, int x) {
    if (Live(index)) DWheel::PlayDirtRoadEffect(index, x);
}
void WheelInput::PlayFrontalCollisionForce(int index, int x) {
    if (Live(index)) DWheel::PlayFrontalCollisionForce(index, x);
}
void WheelInput::PlaySideCollisionForce(int index, int x) {
    if (Live(index)) DWheel::PlaySideCollisionForce(index, x);
}
void WheelInput::StopBumpyRoadEffect(int index) {
    if (Live(index)) DWheel::StopBumpyRoadEffect(index);
}
void WheelInput::StopSlipperyRoadEffect(int index) {
    if (Live(index)) DWheel::StopSlipperyRoadEffect(index);
}
void WheelInput::StopDamperForce(int index) {
    if (Live(index)) DWheel::StopDamperForce(index);
}
void WheelInput::StopDirtRoadEffect(int index) {
    if (Live(index)) DWheel::StopDirtRoadEffect(index);
}
void WheelInput::StopSpringForce(int index) {
    if (Live(index)) DWheel::StopSpringForce(index);
}
void WheelInput::PlaySpringForce(int index, int offsetPercentage, int saturationPercentage, int coefficientPercentage) {
    if (Live(index)) DWheel::PlaySpringForce(index, offsetPercentage, saturationPercentage, coefficientPercentage);
}
void WheelInput::PlayAirbourne(int index) {
    if (Live(index)) DWheel::PlayCarAirborne(index);
}
void WheelInput::StopAirbourne(int index) {
    if (Live(index)) DWheel::StopCarAirborne(index);
}
void WheelInput::SetLeds(int index, float value, float min, float max) {
    if (Live(index)) DWheel::SetLED(index, value, min, max);
}

std::string WheelInput::MapFileName(const std::string& devicePID) { return "controllerMap_" + devicePID + ".dta"; }

// Any failed load, a missing file included, installs the default map, so a device without a saved
// map is usable at once.
void WheelInput::LoadInputSettings(int deviceID, const std::string& devicePID) {
    if (!Live(deviceID)) return;
    const SaveData data = SaveLoad::Load(MapFileName(devicePID));
    if (data.error) {
        SetDefaultMap(deviceID);
        return;
    }
    for (int s = 0; s < GameOptions::kInputTypeCount; ++s) {
        const auto slot = static_cast<InputType>(s);
        const auto it = data.inputMap.find(slot);
        SetMapValue(deviceID, slot, it != data.inputMap.end() ? it->second : -1);
    }
}

// Writes every slot, settings and unmapped ones included, because the reader demands the complete
// set. False means a released layer, a bad index or a failed write.
bool WheelInput::SaveInputSettings(int deviceID, const std::string& devicePID) {
    if (!Live(deviceID)) return false;
    SaveData data;
    for (int s = 0; s < GameOptions::kInputTypeCount; ++s) {
        const auto slot = static_cast<InputType>(s);
        data.inputMap[slot] = MapValue(deviceID, slot);
    }
    return SaveLoad::Save(MapFileName(devicePID), data);
}

bool WheelInput::SaveInputSettings() {
    const int index = currentDeviceID();
    // Uses the same product id key as LoadSettings, so the next start finds this file.
    return SaveInputSettings(index, std::to_string(DWheel::GetPID(index)));
}
