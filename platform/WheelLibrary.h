#pragma once
// The steering-wheel library's entry points, as plain C calls on a library object. The game's
// bridge is their only caller. Which library is in use: none unless the desktop backend runs
// (the SDL one) or a test or --fake-wheel installs a fake.
#include <cstddef>
#include <cstdint>

namespace platform {

// Byte sizes and a few offsets of the records the library fills (little-endian, no gaps).
struct WheelRecords {
    static constexpr std::size_t kJoystickStateSize = 272;
    static constexpr std::size_t kButtonsOffset = 44;
    static constexpr std::size_t kButtonCount = 128;
    static constexpr std::size_t kPointOfViewOffset = 192;
    static constexpr std::size_t kRotationXOffset = 208;
    static constexpr std::size_t kSlidersOffset = 220;
    static constexpr std::size_t kXOffset = 260;
    static constexpr std::size_t kControllerPropertiesSize = 40;
};

// A device name: length-prefixed UTF-16 (the 32-bit byte length sits just before the
// pointer, a terminating zero after the text). The caller frees it with FreeWheelString.
using WheelString = char16_t*;
WheelString AllocWheelString(const char16_t* text, std::size_t units);
void FreeWheelString(WheelString text);
std::size_t WheelStringUnits(WheelString text);   // 0 for null
int LiveWheelStrings();                            // allocated and not yet freed

using WheelHandle = void*;
using WindowHandle = std::intptr_t;

struct WheelLibrary {
    WheelHandle (*UWheelCreate)() = nullptr;
    std::int32_t (*InitWheel)(WheelHandle pUWheel, WindowHandle hDlg) = nullptr;
    std::int32_t (*UnloadWheel)(WheelHandle pUWheel) = nullptr;
    std::int32_t (*IsConnected)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::int32_t (*IsGamepad)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::int32_t (*HasForceFeedback)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::int32_t (*GetJoystickState)(WheelHandle pUWheel, std::int32_t index, void* rawJoystick) = nullptr;
    WheelString (*GetFriendlyProductName)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*GetPID)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::int32_t (*SetRumble)(WheelHandle pUWheel, std::int32_t index, std::int32_t leftMotor, std::int32_t rightMotor) = nullptr;
    std::uint32_t (*PlayConstantForce)(WheelHandle pUWheel, std::int32_t index, std::int32_t x) = nullptr;
    std::uint32_t (*StopConstantForce)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*PlayConstant2DForce)(WheelHandle pUWheel, std::int32_t index, std::int32_t x, std::int32_t y) = nullptr;
    std::uint32_t (*StopConstant2DForce)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*PlayDamperForce)(WheelHandle pUWheel, std::int32_t index, std::int32_t x) = nullptr;
    std::uint32_t (*StopDamperForce)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*PlayBumpyRoadEffect)(WheelHandle pUWheel, std::int32_t index, std::int32_t x) = nullptr;
    std::uint32_t (*StopBumpyRoadEffect)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*PlayDirtRoadEffect)(WheelHandle pUWheel, std::int32_t index, std::int32_t x) = nullptr;
    std::uint32_t (*StopDirtRoadEffect)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*PlaySlipperyRoadEffect)(WheelHandle pUWheel, std::int32_t index, std::int32_t x) = nullptr;
    std::uint32_t (*StopSlipperyRoadEffect)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*PlaySoftstopForce)(WheelHandle pUWheel, std::int32_t index, std::int32_t x) = nullptr;
    std::uint32_t (*StopSoftstopForce)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*PlaySurfaceEffect)(WheelHandle pUWheel, std::int32_t index, std::int32_t periodicNr,
                                       std::int32_t magnitudePercentage, std::int32_t period) = nullptr;
    std::uint32_t (*StopSurfaceEffect)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*PlayCarAirborne)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*StopCarAirborne)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*PlaySideCollisionForce)(WheelHandle pUWheel, std::int32_t index, std::int32_t x) = nullptr;
    std::uint32_t (*PlayFrontalCollisionForce)(WheelHandle pUWheel, std::int32_t index, std::int32_t x) = nullptr;
    std::uint32_t (*PlaySpringForce)(WheelHandle pUWheel, std::int32_t index, std::int32_t offsetPercentage,
                                     std::int32_t saturationPercentage, std::int32_t coefficientPercentage) = nullptr;
    std::uint32_t (*StopSpringForce)(WheelHandle pUWheel, std::int32_t index) = nullptr;
    std::uint32_t (*SetLeds)(WheelHandle pUWheel, std::int32_t index, float currentRPM, float rpmFirstLedTurnsOn,
                             float rpmRedLine) = nullptr;
    std::int32_t (*GetCurrentControllerProperties)(WheelHandle pUWheel, std::int32_t index, void* rawControllerProperties) = nullptr;
    std::uint32_t (*SetPreferredControllerProperties)(WheelHandle pUWheel, const void* properties) = nullptr;
    std::int32_t (*IsPlaying)(WheelHandle pUWheel, std::int32_t index, std::int32_t forceNr) = nullptr;

    // The library in use, or null.
    static const WheelLibrary* Open();
    // Puts a library in use (null: none); the caller keeps it alive while it is in use.
    static void Install(const WheelLibrary* library);
    // The library over SDL's joysticks and haptics (the desktop's).
    static const WheelLibrary& Sdl();
};

// The game window's handle for the library, else 0.
WindowHandle ActiveWindow();
void SetActiveWindow(WindowHandle window);

} // namespace platform
