/*
 * Declares plain records whose memory layout is shared with a wheel library, and a class of static
 * functions that reach it. The state is static as well, so the whole process has one wheel object
 * and one current device. A caller initialises first, picks a device with SetDeviceID, and can
 * then leave out the index in the overloads that use the current one. Effect numbers differ
 * between the game and the library, and the conversion functions near the end of the class
 * translate them.
 */
#pragma once
// The bridge to the steering-wheel library: the records that cross the border and DWheel,
// the static wrapper that owns the one library object, remembers the current device and
// turns every failure (no library, a missing entry point, a throw) into a neutral result.
#include <cstdint>
#include <string>

namespace DInputProxy {

// Field order and sizes are part of the contract, since the bytes are copied in whole: 272 in all,
// with Buttons at 44, RotationX at 208 and X at 260. Add nothing and reorder nothing unless the
// library's record changes too.
struct RawJoystickState {
    std::int32_t AccelerationSliders0 = 0, AccelerationSliders1 = 0;
    std::int32_t AccelerationX = 0, AccelerationY = 0, AccelerationZ = 0;
    std::int32_t AngularAccelerationX = 0, AngularAccelerationY = 0, AngularAccelerationZ = 0;
    std::int32_t AngularVelocityX = 0, AngularVelocityY = 0, AngularVelocityZ = 0;
    // One byte a button rather than one bit, 128 of them, which puts the next field at byte 172,
    // on a 4-byte boundary.
    std::uint8_t Buttons[128] = {};
    std::int32_t ForceSliders0 = 0, ForceSliders1 = 0;
    std::int32_t ForceX = 0, ForceY = 0, ForceZ = 0;
    std::int32_t PointOfViewControllers0 = 0, PointOfViewControllers1 = 0, PointOfViewControllers2 = 0,
                 PointOfViewControllers3 = 0;
    std::int32_t RotationX = 0, RotationY = 0, RotationZ = 0;
    std::int32_t Sliders0 = 0, Sliders1 = 0;
    std::int32_t TorqueX = 0, TorqueY = 0, TorqueZ = 0;
    std::int32_t VelocitySliders0 = 0, VelocitySliders1 = 0;
    std::int32_t VelocityX = 0, VelocityY = 0, VelocityZ = 0;
    std::int32_t X = 0, Y = 0, Z = 0;
};

// Ten 32-bit values, 40 bytes, passed to and from the library as raw memory; fields such as
// forceEnable are whole integers, as a bool would change the layout.
struct ControllerPropertiesData {
    std::int32_t forceEnable = 0, overallGain = 0, springGain = 0, damperGain = 0, defaultSpringEnabled = 0,
                 defaultSpringGain = 0, combinePedals = 0, wheelRange = 0, gameSettingsEnabled = 0,
                 allowGameSettings = 0;
};

// Byte offsets of the elements in the standard buffered joystick state (declared, unused).
enum class JoystickOffset : std::int32_t {
    // These offsets follow another order than RawJoystickState, where X lies at byte 260 and not
    // 0, so they cannot be used to index that record.
    X = 0, Y = 4, Z = 8, RotationX = 12, RotationY = 16, RotationZ = 20, Sliders0 = 24, Sliders1 = 28,
    PointOfViewControllers0 = 32, PointOfViewControllers1 = 36, PointOfViewControllers2 = 40,
    PointOfViewControllers3 = 44, Buttons0 = 48, Buttons127 = 175, VelocityX = 176, VelocityY = 180,
    VelocityZ = 184, AngularVelocityX = 188, AngularVelocityY = 192, AngularVelocityZ = 196,
    VelocitySliders0 = 200, VelocitySliders1 = 204, AccelerationX = 208, AccelerationY = 212,
    AccelerationZ = 216, AngularAccelerationX = 220, AngularAccelerationY = 224, AngularAccelerationZ = 228,
    AccelerationSliders0 = 232, AccelerationSliders1 = 236, ForceX = 240, ForceY = 244, ForceZ = 248,
    TorqueX = 252, TorqueY = 256, TorqueZ = 260, ForceSliders0 = 264, ForceSliders1 = 268
};

class IStateUpdate {
public:
    virtual ~IStateUpdate() = default;
    virtual std::int32_t RawOffset() const = 0;
    virtual void SetRawOffset(std::int32_t v) = 0;
    virtual std::int32_t Sequence() const = 0;
    virtual void SetSequence(std::int32_t v) = 0;
    virtual std::int32_t Timestamp() const = 0;
    virtual void SetTimestamp(std::int32_t v) = 0;
    virtual std::int32_t Value() const = 0;
    virtual void SetValue(std::int32_t v) = 0;
};

// Offset and rawOffset are separate fields: SetRawOffset leaves Offset as it was, so whoever fills
// an update sets both.
struct JoystickUpdate : IStateUpdate {
    JoystickOffset Offset = JoystickOffset::X;
    std::int32_t rawOffset = 0, sequence = 0, timestamp = 0, value = 0;
    std::int32_t RawOffset() const override { return rawOffset; }
    void SetRawOffset(std::int32_t v) override { rawOffset = v; }
    std::int32_t Sequence() const override { return sequence; }
    void SetSequence(std::int32_t v) override { sequence = v; }
    std::int32_t Timestamp() const override { return timestamp; }
    void SetTimestamp(std::int32_t v) override { timestamp = v; }
    std::int32_t Value() const override { return value; }
    void SetValue(std::int32_t v) override { value = v; }
    std::string ToString() const { return {}; }
};

class DWheel {
public:
    // Numbers on the game's side, one lower than those the library takes; GetForceNr converts.
    // NUMBER_FORCE_EFFECTS sits in the middle of the list and is no upper bound, since 11 to 13
    // follow it.
    enum ForceType : std::int32_t {
        FORCE_NONE = 0, FORCE_SPRING = 1, FORCE_CONSTANT = 2, FORCE_DAMPER = 3, FORCE_SIDE_COLLISION = 4,
        FORCE_FRONTAL_COLLISION = 5, FORCE_DIRT_ROAD = 6, FORCE_BUMPY_ROAD = 7, FORCE_SLIPPERY_ROAD = 8,
        FORCE_SURFACE_EFFECT = 9, NUMBER_FORCE_EFFECTS = 10, FORCE_SOFTSTOP = 11, FORCE_CAR_AIRBORNE = 12,
        FORCE_2DCONSTANT = 13
    };
    // The same shift by one applies: LG_TYPE_SINE, 1, is sent as 2 by the overload that takes a
    // PeriodicType.
    enum PeriodicType : std::int32_t { LG_TYPE_NONE = 0, LG_TYPE_SINE = 1, LG_TYPE_SQUARE = 2, LG_TYPE_TRIANGLE = 3 };

    // Opaque handle made by the library and null until InitDirectInput runs; it must be released
    // by the library too, through FreeDirectInput, never by delete.
    static void* UWheel;
    static std::intptr_t hWnd;
    static bool DirectInputInitialised;

    static bool InitDirectInput();
    static void FreeDirectInput();
    // Asks the library first and changes the current device only if it is connected;
    // SetCurrentIndex below stores the number unchecked.
    static bool SetDeviceID(int index);
    static int CurrentIndex() { return currentIndex; }
    static void SetCurrentIndex(int index) { currentIndex = index; }
    static bool AcquireDevice() { return true; }

    static bool IsConnected(int index);
    static bool IsGamepad(int index);
    static bool HasForceFeedback(int index);
    static bool SetRumble(int index, int leftMotor, int rightMotor);
    static bool IsPlaying(int index, ForceType type);
    // Takes the library's own number, so a ForceType passed as a plain int would be off by one.
    static bool IsPlaying(int index, int forceNr);

    static int PlayConstantForce(int index, int x);
    static int PlayDamperForce(int index, int x);
    static int PlayBumpyRoadEffect(int index, int x);
    static int PlayDirtRoadEffect(int index, int x);
    static int PlaySlipperyRoadEffect(int index, int x);
    static int PlaySoftstopForce(int index, int x);
    static int PlaySideCollisionForce(int index, int x);
    static int PlayFrontalCollisionForce(int index, int x);
    static int StopConstantForce(int index);
    static int StopDamperForce(int index);
    static int StopBumpyRoadEffect(int index);
    static int StopDirtRoadEffect(int index);
    static int StopSlipperyRoadEffect(int index);
    static int StopSoftstopForce(int index);
    static int StopSpringForce(int index);
    static int StopSurfaceEffect(int index);
    static int StopConstant2DForce(int index);
    static int PlayCarAirborne(int index);
    static int StopCarAirborne(int index);
    static int PlayConstant2DForce(int index, int x, int y);
    static int SetForceCoordinate(int index, int x, int y);
    static int PlaySpringForce(int index, int offsetPercentage, int saturationPercentage, int coefficientPercentage);
    static int PlaySurfaceEffect(int index, PeriodicType type, int magnitudePercentage, int period);
    static int PlaySurfaceEffect(int index, int periodicNr, int magnitudePercentage, int period);
    static void SetLED(int index, float rpm, float minRpm, float maxRpm);
    // A failed read comes back as an all-zero record and cannot be told from a device that reports
    // zeros, so ask IsConnected when the difference matters.
    static RawJoystickState GetJoystickState(int index);
    static ControllerPropertiesData GetCurrentControllerProperties(int index);
    static std::uint32_t SetPreferredControllerProperties(const ControllerPropertiesData& properties);
    static std::string GetFriendlyProductName(int index);
    static std::uint32_t GetPID(int index);

    // The same on the current device.
    static bool IsConnected() { return IsConnected(currentIndex); }
    static bool IsGamepad() { return IsGamepad(currentIndex); }
    static bool HasForceFeedback() { return HasForceFeedback(currentIndex); }
    static bool SetRumble(int leftMotor, int rightMotor) { return SetRumble(currentIndex, leftMotor, rightMotor); }
    static int PlayConstantForce(int x) { return PlayConstantForce(currentIndex, x); }
    static int StopConstantForce() { return StopConstantForce(currentIndex); }
    static int StopDirtRoadEffect() { return StopDirtRoadEffect(currentIndex); }
    static RawJoystickState GetJoystickState() { return GetJoystickState(currentIndex); }
    static std::string GetFriendlyProductName() { return GetFriendlyProductName(currentIndex); }
    static std::uint32_t GetPID() { return GetPID(currentIndex); }

    static int GetForceNr(int type);
    static int GetForceType(int number);
    static int GetPeriodicNr(int type);
    static int GetPeriodicType(int number);

    // Back to the start state (tests): no object, device 0.
    static void ResetForTests();

private:
    // Starts at 0, so the short overloads address device 0 until another is chosen.
    static int currentIndex;
};

} // namespace DInputProxy
