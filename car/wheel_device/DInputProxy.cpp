/*
 * Forwards calls for a steering wheel to entry points looked up in a platform library, passing the
 * one shared object UWheel as the first argument. InitDirectInput has to create that object before
 * the device calls have anything to work on, and FreeDirectInput gives it up. Effect and Query
 * wrap Guard for integer and boolean results, while the record, text and LED calls use Guard
 * directly. Device numbers go through unchanged.
 */
#include "car/wheel_device/DInputProxy.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/Utf16.h"
#include "platform/WheelLibrary.h"

namespace DInputProxy {

// The library writes these records as raw bytes, so a field moved, added or resized on our side
// must stop the build instead of shifting the values read. For example, the eleven 32-bit fields
// ahead of Buttons put it at byte 44.
static_assert(sizeof(RawJoystickState) == platform::WheelRecords::kJoystickStateSize);
static_assert(offsetof(RawJoystickState, Buttons) == platform::WheelRecords::kButtonsOffset);
static_assert(offsetof(RawJoystickState, PointOfViewControllers0) == platform::WheelRecords::kPointOfViewOffset);
static_assert(offsetof(RawJoystickState, RotationX) == platform::WheelRecords::kRotationXOffset);
static_assert(offsetof(RawJoystickState, Sliders0) == platform::WheelRecords::kSlidersOffset);
static_assert(offsetof(RawJoystickState, X) == platform::WheelRecords::kXOffset);
static_assert(sizeof(ControllerPropertiesData) == platform::WheelRecords::kControllerPropertiesSize);

void* DWheel::UWheel = nullptr;
std::intptr_t DWheel::hWnd = 0;
bool DWheel::DirectInputInitialised = false;
int DWheel::currentIndex = 0;

namespace {

using Library = platform::WheelLibrary;

// Runs call with the library when the entry point exists; any failure gives fallback.
template <class Entry, class Call, class R>
R Guard(Entry Library::*entry, R fallback, Call&& call) {
    // The entry is picked through a member pointer, so a library that lacks one function loses
    // only the calls that need it.
    const Library* library = Library::Open();
    if (!library || !(library->*entry)) return fallback;
    try {
        return call(library->*entry);
    } catch (...) {
        // Catching here keeps an exception from reaching game code, and the caller sees the same
        // value as with no library at all.
        return fallback;
    }
}

// Results with the top bit set become 0, so callers do not see a negative number: 5 stays 5,
// 0x80000001 gives 0.
int Signed(std::uint32_t result) { return result < 0x80000000u ? static_cast<int>(result) : 0; }

// The lambda reads UWheel at the moment of the call, so nothing here holds an old pointer after
// the object is freed or made anew. A result of 0 can also mean that no call was made.
template <class Entry, class... Args>
int Effect(Entry Library::*entry, Args... args) {
    return Guard(entry, 0, [&](auto fn) { return Signed(fn(DWheel::UWheel, args...)); });
}

template <class Entry, class... Args>
bool Query(Entry Library::*entry, Args... args) {
    return Guard(entry, false, [&](auto fn) { return fn(DWheel::UWheel, args...) != 0; });
}

// Text from the library has to go back through platform::FreeWheelString; without this deleter
// unique_ptr would call delete on it.
struct WheelStringFree {
    void operator()(char16_t* text) const { platform::FreeWheelString(text); }
};

} // namespace

bool DWheel::InitDirectInput() {
    const Library* library = Library::Open();
    if (!library) return DirectInputInitialised;
    try {
        if (!UWheel) {
            // Both entries are checked before anything is created, so no object is left behind
            // that could not be initialised.
            if (!library->UWheelCreate || !library->InitWheel) return DirectInputInitialised;
            hWnd = platform::ActiveWindow();
            UWheel = library->UWheelCreate();
            DirectInputInitialised = library->InitWheel(UWheel, hWnd) != 0;
        } else {
            DirectInputInitialised = false;
        }
    } catch (...) {
    }
    return DirectInputInitialised;
}

void DWheel::FreeDirectInput() {
    const Library* library = Library::Open();
    if (!library || !library->UnloadWheel) return;
    try {
        library->UnloadWheel(UWheel);
        // Reached only when the unload returned; after a throw the pointer stays, so the call can
        // be repeated.
        UWheel = nullptr;
    } catch (...) {
    }
}

bool DWheel::SetDeviceID(int index) {
    // An unconnected index leaves the earlier choice in place.
    if (!IsConnected(index)) return false;
    currentIndex = index;
    return true;
}

bool DWheel::IsConnected(int index) { return Query(&Library::IsConnected, index); }
bool DWheel::IsGamepad(int index) { return Query(&Library::IsGamepad, index); }
bool DWheel::HasForceFeedback(int index) { return Query(&Library::HasForceFeedback, index); }
bool DWheel::SetRumble(int index, int leftMotor, int rightMotor) { return Query(&Library::SetRumble, index, leftMotor, rightMotor); }
bool DWheel::IsPlaying(int index, ForceType type) { return IsPlaying(index, GetForceNr(type)); }
bool DWheel::IsPlaying(int index, int forceNr) { return Query(&Library::IsPlaying, index, forceNr); }

int DWheel::PlayConstantForce(int index, int x) { return Effect(&Library::PlayConstantForce, index, x); }
int DWheel::PlayDamperForce(int index, int x) { return Effect(&Library::PlayDamperForce, index, x); }
int DWheel::PlayBumpyRoadEffect(int index, int x) { return Effect(&Library::PlayBumpyRoadEffect, index, x); }
int DWheel::PlayDirtRoadEffect(int index, int x) { return Effect(&Library::PlayDirtRoadEffect, index, x); }
int DWheel::PlaySlipperyRoadEffect(int index, int x) { return Effect(&Library::PlaySlipperyRoadEffect, index, x); }
int DWheel::PlaySoftstopForce(int index, int x) { return Effect(&Library::PlaySoftstopForce, index, x); }
int DWheel::PlaySideCollisionForce(int index, int x) { return Effect(&Library::PlaySideCollisionForce, index, x); }
int DWheel::PlayFrontalCollisionForce(int index, int x) { return Effect(&Library::PlayFrontalCollisionForce, index, x); }
int DWheel::StopConstantForce(int index) { return Effect(&Library::StopConstantForce, index); }
int DWheel::StopDamperForce(int index) { return Effect(&Library::StopDamperForce, index); }
int DWheel::StopBumpyRoadEffect(int index) { return Effect(&Library::StopBumpyRoadEffect, index); }
int DWheel::StopDirtRoadEffect(int index) { return Effect(&Library::StopDirtRoadEffect, index); }
int DWheel::StopSlipperyRoadEffect(int index) { return Effect(&Library::StopSlipperyRoadEffect, index); }
int DWheel::StopSoftstopForce(int index) { return Effect(&Library::StopSoftstopForce, index); }
int DWheel::StopSpringForce(int index) { return Effect(&Library::StopSpringForce, index); }
int DWheel::StopSurfaceEffect(int index) { return Effect(&Library::StopSurfaceEffect, index); }
int DWheel::StopConstant2DForce(int index) { return Effect(&Library::StopConstant2DForce, index); }
int DWheel::PlayCarAirborne(int index) { return Effect(&Library::PlayCarAirborne, index); }
int DWheel::StopCarAirborne(int index) { return Effect(&Library::StopCarAirborne, index); }
int DWheel::PlayConstant2DForce(int index, int x, int y) { return Effect(&Library::PlayConstant2DForce, index, x, y); }
// The second coordinate is dropped: only x is used, and it goes out as a plain constant force.
int DWheel::SetForceCoordinate(int index, int x, int) { return Effect(&Library::PlayConstantForce, index, x); }
int DWheel::PlaySpringForce(int index, int offsetPercentage, int saturationPercentage, int coefficientPercentage) {
    return Effect(&Library::PlaySpringForce, index, offsetPercentage, saturationPercentage, coefficientPercentage);
}
int DWheel::PlaySurfaceEffect(int index, PeriodicType type, int magnitudePercentage, int period) {
    return PlaySurfaceEffect(index, GetPeriodicNr(type), magnitudePercentage, period);
}
int DWheel::PlaySurfaceEffect(int index, int periodicNr, int magnitudePercentage, int period) {
    return Effect(&Library::PlaySurfaceEffect, index, periodicNr, magnitudePercentage, period);
}

void DWheel::SetLED(int index, float rpm, float minRpm, float maxRpm) {
    // Guard needs a value to return, so the lambda supplies a 0 that is thrown away.
    Guard(&Library::SetLeds, 0, [&](auto fn) {
        fn(UWheel, index, rpm, minRpm, maxRpm);
        return 0;
    });
}

RawJoystickState DWheel::GetJoystickState(int index) {
    // The library fills a zeroed buffer of its own; the record is copied out of it whole
    // only when the call returned.
    alignas(RawJoystickState) unsigned char buffer[sizeof(RawJoystickState)] = {};
    RawJoystickState state;
    const bool read = Guard(&Library::GetJoystickState, false, [&](auto fn) {
        fn(UWheel, index, buffer);
        return true;
    });
    if (read) std::memcpy(&state, buffer, sizeof state);
    return state;
}

ControllerPropertiesData DWheel::GetCurrentControllerProperties(int index) {
    alignas(ControllerPropertiesData) unsigned char buffer[sizeof(ControllerPropertiesData)] = {};
    ControllerPropertiesData data;
    const bool read = Guard(&Library::GetCurrentControllerProperties, false, [&](auto fn) {
        fn(UWheel, index, buffer);
        return true;
    });
    if (read) std::memcpy(&data, buffer, sizeof data);
    return data;
}

std::uint32_t DWheel::SetPreferredControllerProperties(const ControllerPropertiesData& properties) {
    return Guard(&Library::SetPreferredControllerProperties, 0u, [&](auto fn) { return fn(UWheel, &properties); });
}

std::string DWheel::GetFriendlyProductName(int index) {
    constexpr std::size_t kMaxUnits = 256;
    return Guard(&Library::GetFriendlyProductName, std::string(), [&](auto fn) {
        const std::unique_ptr<char16_t, WheelStringFree> text(fn(UWheel, index));
        if (!text) return std::string();
        // Longer names are cut to 256 UTF-16 units before conversion; the library's text is freed
        // when the lambda ends, after the UTF-8 copy is made.
        const std::size_t units = std::min(platform::WheelStringUnits(text.get()), kMaxUnits);
        return Utf16::ToUtf8(std::u16string_view(text.get(), units));
    });
}

std::uint32_t DWheel::GetPID(int index) {
    return Guard(&Library::GetPID, 0u, [&](auto fn) { return fn(UWheel, index); });
}

// The library counts effects one higher than ForceType: FORCE_CONSTANT, 2, goes out as 3. Types
// outside 1 to 12 give 1, which is also what FORCE_NONE gives.
int DWheel::GetForceNr(int type) { return type >= 1 && type <= 12 ? type + 1 : 1; }
int DWheel::GetForceType(int number) { return number >= 2 && number <= 14 ? number - 1 : FORCE_NONE; }
int DWheel::GetPeriodicNr(int type) { return type >= 1 && type <= 3 ? type + 1 : 1; }
// Reverse of GetPeriodicNr: 3 comes back as 2, the square wave, and numbers outside 2 to 4 become
// LG_TYPE_NONE.
int DWheel::GetPeriodicType(int number) { return number >= 2 && number <= 4 ? number - 1 : LG_TYPE_NONE; }

// Forgets the object without unloading it, so call FreeDirectInput first when a real one exists.
void DWheel::ResetForTests() {
    UWheel = nullptr;
    hWnd = 0;
    DirectInputInitialised = false;
    currentIndex = 0;
}

} // namespace DInputProxy
