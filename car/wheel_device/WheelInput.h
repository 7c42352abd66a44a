#pragma once
// The wheel layer: for up to four devices of the wheel library, the last state read and the
// map from each slot to an axis or a button; steering, pedals, gears and buttons derived from
// them, and force effects passed on. One instance, shared by its holders; once released it
// answers every call with the neutral value.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "car/wheel_device/DInputProxy.h"
#include "car/wheel_device/GameOptions.h"

class WheelInput {
public:
    using InputType = GameOptions::InputType;
    static constexpr int kMaxDevices = 4;
    using InputMap = std::array<std::int32_t, GameOptions::kInputTypeCount>;

    int DeviceCount = 0;
    std::array<DInputProxy::RawJoystickState, kMaxDevices> js{};
    std::array<InputMap, kMaxDevices> inputMap{};

    // The one layer, made (bridge initialised, devices and maps loaded) on first use; none
    // when the wheel library cannot start.
    static std::shared_ptr<WheelInput> Instance();
    // Forgets the instance and frees the library once; this object answers neutrally from now.
    void SelfDestruct();
    bool released() const { return released_; }

    static int currentDeviceID();
    static void SetCurrentDeviceID(int index);

    void GetInput(int index);
    void GetInput() { GetInput(currentDeviceID()); }
    void PrevController();
    void NextController();

    float GetSteer(int index, float sensitivity) const;
    float GetThrottle(int index) const;
    float GetBrake(int index) const;
    float GetClutch(int index) const;
    float GetHandbrake(int index) const;
    bool GetStartEngine(int index) const;
    bool ShiftUp(int index) const;
    bool ShiftDown(int index) const;
    int GetManualGear(int index) const;
    float GetSteer(float sensitivity) const { return GetSteer(currentDeviceID(), sensitivity); }
    float GetThrottle() const { return GetThrottle(currentDeviceID()); }
    float GetBrake() const { return GetBrake(currentDeviceID()); }
    float GetClutch() const { return GetClutch(currentDeviceID()); }
    float GetHandbrake() const { return GetHandbrake(currentDeviceID()); }
    int GetManualGear() const { return GetManualGear(currentDeviceID()); }

    float getInputStatus(int index, InputType slot) const;
    float getInputStatus(int index, int inputId) const;
    float getAnalogue(int index, int inputId) const;
    bool getButton(int index, int inputId) const;
    std::string getName(InputType slot) const;
    static std::string getName(int inputId);
    static std::string getAnalogueName(int inputId);
    static std::string getButtonName(int inputId);

    // The slot's stored value for the device (-1 unmapped; also for an index out of range).
    std::int32_t MapValue(int index, InputType slot) const;
    void SetMapValue(int index, InputType slot, std::int32_t value);
    void SetDefaultMap(int index);

    void SetCombined(int index, int value) { SetMapValue(index, InputType::Combined, value); }
    bool Combined(int index) const { return MapValue(index, InputType::Combined) == 1; }
    void SetInverted(int index, int value) { SetMapValue(index, InputType::InvertFFB, value == 1 ? -1 : 1); }
    bool GetInverted(int index) const { return MapValue(index, InputType::InvertFFB) == -1; }
    void SetGain(int index, int value) { SetMapValue(index, InputType::FFBGain, value); }
    int GetGain(int index) const { return MapValue(index, InputType::FFBGain); }
    void ClearInput(int index, InputType slot) { SetMapValue(index, slot, -1); }

    bool IsConnected(int index) const;
    bool IsGamepad(int index) const;
    bool HasForceFeedback(int index) const;
    std::string GetControllerName(int index) const;
    bool IsConnected() const { return IsConnected(currentDeviceID()); }
    bool IsGamepad() const { return IsGamepad(currentDeviceID()); }
    bool HasForceFeedback() const { return HasForceFeedback(currentDeviceID()); }

    void SetForceCoordinate(int index, float forceDirection);
    void SetForce2DCoordinate(int index, float x, float y);
    void PlayConstantForce(int index, int forceDirection);
    void StopConstantForce(int index);
    void PlayRumble(int index, int leftMotor, int rightMotor);
    void PlayBumpyRoadEffect(int index, int x);
    void PlaySlipperyRoadEffect(int index, int x);
    void PlayDamperForce(int index, int x);
    void PlayDirtRoadEffect(int index, int x);
    void PlayFrontalCollisionForce(int index, int x);
    void PlaySideCollisionForce(int index, int x);
    void StopBumpyRoadEffect(int index);
    void StopSlipperyRoadEffect(int index);
    void StopDamperForce(int index);
    void StopDirtRoadEffect(int index);
    void StopSpringForce(int index);
    void PlaySpringForce(int index, int offsetPercentage, int saturationPercentage, int coefficientPercentage);
    void PlayAirbourne(int index);
    void StopAirbourne(int index);
    void SetLeds(int index, float value, float min, float max);
    void SetForceCoordinate(float forceDirection) { SetForceCoordinate(currentDeviceID(), forceDirection); }
    void PlayConstantForce(int forceDirection) { PlayConstantForce(currentDeviceID(), forceDirection); }
    void StopConstantForce() { StopConstantForce(currentDeviceID()); }

    // The device's mapping file ("controllerMap_" + product id + ".dta" in the current folder).
    void LoadInputSettings(int deviceID, const std::string& devicePID);
    bool SaveInputSettings(int deviceID, const std::string& devicePID);
    bool SaveInputSettings();
    static std::string MapFileName(const std::string& devicePID);

    // Raw readers, named after the inputs.
    float XAxis(int index) const { return getAnalogue(index, 100); }
    float YAxis(int index) const { return getAnalogue(index, 101); }
    float ZAxis(int index) const { return getAnalogue(index, 102); }
    float XRot(int index) const { return getAnalogue(index, 103); }
    float YRot(int index) const { return getAnalogue(index, 104); }
    float ZRot(int index) const { return getAnalogue(index, 105); }
    float Slider0(int index) const { return getAnalogue(index, 106); }
    float Slider1(int index) const { return getAnalogue(index, 107); }

    static void ResetForTests();

private:
    void LoadSettings();
    bool Live(int index) const { return !released_ && index >= 0 && index < kMaxDevices; }
    bool Readable(int index) const { return Live(index) && index < DeviceCount; }
    float ProcessAnalogueInput(int index, int inputId, bool offSet, float sensitivity) const;
    float Pedal(int index, InputType slot) const;

    bool released_ = false;
};
