// The wheel library over SDL's joystick and haptic interfaces: devices in SDL's order, the
// first eight axes as X, Y, Z, the rotations and the sliders, buttons 0 to 127, hats as
// point-of-view values; effects on the device's haptic when it has one.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/WheelLibrary.h"

namespace platform {

namespace sdl_wheel {

using H = WheelHandle;
using I = std::int32_t;
using U = std::uint32_t;

// One slot for each force, so different forces can run together on a device, while playing the
// same one again replaces its parameters. kSlots is the count and must stay last.
enum Slot { kConstant, kConstant2D, kDamper, kBumpy, kDirt, kSlippery, kSoftstop, kSurface, kAirborne, kSide, kFrontal, kSpring, kSlots };

struct SdlDevice {
    SDL_Joystick* joystick = nullptr;
    SDL_Haptic* haptic = nullptr;
    bool gamepad = false;
    // SDL effect ids by slot. 0 is a valid id, so InitWheel fills the array with -1 for "not
    // created" before a device is used.
    std::array<int, kSlots> effects{};
};

struct SdlWheel {
    // Set once the SDL subsystems are started, so that a repeated InitWheel doesn't start them
    // again and UnloadWheel knows to quit them.
    bool subsystems = false;
    std::vector<SdlDevice> devices;
};

SdlWheel* Wheel(H h) { return static_cast<SdlWheel*>(h); }

// Null for a null handle or an index out of range, which the callers turn into their own failure
// value. The pointer goes into the vector, so it must not be kept across InitWheel or UnloadWheel.
SdlDevice* Device(H h, I index) {
    SdlWheel* w = Wheel(h);
    if (!w || index < 0 || index >= static_cast<I>(w->devices.size())) return nullptr;
    return &w->devices[static_cast<std::size_t>(index)];
}

void CloseAll(SdlWheel& w) {
    for (SdlDevice& d : w.devices) {
        // The haptic was opened from the joystick, so SDL wants it closed first.
        if (d.haptic) SDL_HapticClose(d.haptic);
        if (d.joystick) SDL_JoystickClose(d.joystick);
    }
    w.devices.clear();
}

// Scales a percentage to SDL's signed range: 100 gives 32700 and -50 gives -16350. Anything beyond
// the range, such as 150 (49050), is held at 32767 instead of wrapping in the narrowing cast.
std::int16_t Level(I percent, int scale = 327) {
    return static_cast<std::int16_t>(std::clamp(static_cast<long>(percent) * scale, -32767L, 32767L));
}

// The unsigned counterpart for saturations: 100 gives 65500, and a negative percentage gives 0.
std::uint16_t Positive(I percent) { return static_cast<std::uint16_t>(std::clamp(static_cast<long>(percent) * 655, 0L, 65535L)); }

// Creates or updates the effect of the slot and runs it; 1 when it runs.
U Run(SdlDevice* d, Slot slot, SDL_HapticEffect& effect) {
    if (!d || !d->haptic) return 0;
    // A reference, so a new id or the -1 after a failed update is stored back in the slot.
    int& id = d->effects[slot];
    // An existing effect is updated in place. SDL refuses to change an effect's type this way, as
    // when the surface effect goes from sine to triangle, so a refused update destroys the effect
    // and a new one is made below.
    if (id >= 0 && SDL_HapticUpdateEffect(d->haptic, id, &effect) != 0) {
        SDL_HapticDestroyEffect(d->haptic, id);
        id = -1;
    }
    if (id < 0) id = SDL_HapticNewEffect(d->haptic, &effect);
    if (id < 0) return 0;
    return SDL_HapticRunEffect(d->haptic, id, 1) == 0 ? 1u : 0u;
}

// Stops the effect but keeps its id, so the next play updates it rather than creating it again.
// Returns 0 when the slot was never played.
U Stop(H h, I index, Slot slot) {
    SdlDevice* d = Device(h, index);
    if (!d || !d->haptic || d->effects[slot] < 0) return 0;
    return SDL_HapticStopEffect(d->haptic, d->effects[slot]) == 0 ? 1u : 0u;
}

// A force along the first axis, its sign taken from x. The length is in milliseconds, or
// SDL_HAPTIC_INFINITY to last until stopped.
U Constant(H h, I index, Slot slot, I x, std::uint32_t length) {
    SDL_HapticEffect e;
    // The effect is a union, so all of it is zeroed; fields not set here, such as the envelope and
    // the delay, then mean "none".
    std::memset(&e, 0, sizeof e);
    e.type = SDL_HAPTIC_CONSTANT;
    e.constant.direction.type = SDL_HAPTIC_CARTESIAN;
    e.constant.direction.dir[0] = 1;
    e.constant.length = length;
    e.constant.level = Level(x);
    return Run(Device(h, index), slot, e);
}

// A repeating wave that runs until its slot is stopped; the period is in milliseconds and the
// magnitude a percentage.
U Periodic(H h, I index, Slot slot, std::uint16_t type, I magnitude, std::uint16_t period) {
    SDL_HapticEffect e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.periodic.direction.type = SDL_HAPTIC_CARTESIAN;
    e.periodic.direction.dir[0] = 1;
    e.periodic.length = SDL_HAPTIC_INFINITY;
    e.periodic.period = period;
    e.periodic.magnitude = Level(magnitude);
    return Run(Device(h, index), slot, e);
}

// A force that answers the wheel's own position or movement, as a spring or a damper does. Both
// sides of the centre get the same strength: saturation 100 and coefficient 50 become 65500 and
// 16350.
U Condition(H h, I index, Slot slot, std::uint16_t type, I offset, I saturation, I coefficient) {
    SDL_HapticEffect e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.condition.length = SDL_HAPTIC_INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        e.condition.right_sat[axis] = e.condition.left_sat[axis] = Positive(saturation);
        e.condition.right_coeff[axis] = e.condition.left_coeff[axis] = Level(coefficient);
        e.condition.center[axis] = Level(offset);
    }
    return Run(Device(h, index), slot, e);
}

// Converts SDL's UTF-8 names to UTF-16; null gives an empty string.
std::u16string Utf16Of(const char* text) {
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p) {
        char32_t c = *p;
        // The lead byte tells how many continuation bytes follow, and the mask keeps its payload
        // bits. For C3 A9, extra is 1, C3 leaves 3, and (3 << 6) | 0x29 is U+00E9.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) c &= (0x3Fu >> extra);
        ++p;
        // The terminating zero is no continuation byte, so a sequence cut off at the end stops
        // here without reading past the string. It leaves extra above 0 and becomes U+FFFD.
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) c = (c << 6) | (*p & 0x3Fu);
        if (extra > 0 || c > 0x10FFFF) c = 0xFFFD;
        // Code points above the 16-bit range need a surrogate pair: U+1F600 gives D83D and DE00.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Hundredths of a degree clockwise from up; -1 when the hat is centred.
I PointOfView(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

// Copies bytes, so the offset needs no alignment; the caller must leave four bytes of room after
// it.
void Put(void* raw, std::size_t offset, I value) { std::memcpy(static_cast<unsigned char*>(raw) + offset, &value, 4); }

// The lambdas capture nothing: all state is reached through the handle given to each call.
WheelLibrary MakeTable() {
    WheelLibrary t;
    t.UWheelCreate = []() -> H { return new SdlWheel(); };
    // Can be called again to look for devices anew. That closes the open ones and drops their
    // effects, and indexes may then mean other devices. Returns 1 even when no device is found.
    t.InitWheel = [](H h, WindowHandle) -> I {
        SdlWheel* w = Wheel(h);
        if (!w) return 0;
        if (!w->subsystems) {
            if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 0;
            SDL_InitSubSystem(SDL_INIT_HAPTIC);   // without it no device has haptics
            w->subsystems = true;
        }
        CloseAll(*w);
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            SdlDevice d;
            d.effects.fill(-1);
            d.joystick = SDL_JoystickOpen(i);
            // A joystick that doesn't open is left out, so indexes count opened devices only: if
            // the second of three fails, the third gets index 1.
            if (!d.joystick) continue;
            // SDL may have a controller mapping for a wheel too, so a device that reports itself
            // as a wheel is not taken for a gamepad.
            d.gamepad = SDL_IsGameController(i) && SDL_JoystickGetType(d.joystick) != SDL_JOYSTICK_TYPE_WHEEL;
            // SDL returns -1 on an error, hence the comparison with 1. The haptic may still be
            // null if opening fails; the force calls then return 0.
            if (SDL_JoystickIsHaptic(d.joystick) == 1) d.haptic = SDL_HapticOpenFromJoystick(d.joystick);
            w->devices.push_back(d);
        }
        return 1;
    };
    t.UnloadWheel = [](H h) -> I {
        SdlWheel* w = Wheel(h);
        if (!w) return 0;
        // Devices are closed before their subsystems quit. The handle is dangling after this call
        // and must not be used again.
        CloseAll(*w);
        if (w->subsystems) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC);
        delete w;
        return 1;
    };
    t.IsConnected = [](H h, I index) -> I {
        SdlDevice* d = Device(h, index);
        return d && SDL_JoystickGetAttached(d->joystick) ? 1 : 0;
    };
    t.IsGamepad = [](H h, I index) -> I {
        SdlDevice* d = Device(h, index);
        return d && d->gamepad ? 1 : 0;
    };
    t.HasForceFeedback = [](H h, I index) -> I {
        SdlDevice* d = Device(h, index);
        return d && d->haptic ? 1 : 0;
    };
    t.GetJoystickState = [](H h, I index, void* raw) -> I {
        SdlDevice* d = Device(h, index);
        if (!d || !raw) return -1;
        // Polls the devices now, so the state is current even if no SDL events were pumped.
        SDL_JoystickUpdate();
        // Byte offsets in the caller's record by SDL axis number; they don't ascend, so axis 3
        // lands before axis 0. Axes the device lacks are not written.
        static constexpr std::size_t kAxes[8] = {260, 264, 268, 208, 212, 216, 220, 224};
        const int axes = std::min(SDL_JoystickNumAxes(d->joystick), 8);
        for (int a = 0; a < axes; ++a) Put(raw, kAxes[a], SDL_JoystickGetAxis(d->joystick, a));
        const int buttons = std::min(SDL_JoystickNumButtons(d->joystick), static_cast<int>(WheelRecords::kButtonCount));
        auto* bytes = static_cast<unsigned char*>(raw);
        for (int b = 0; b < buttons; ++b)
            bytes[WheelRecords::kButtonsOffset + static_cast<std::size_t>(b)] = SDL_JoystickGetButton(d->joystick, b) ? 0x80 : 0;
        // All four values are written, with -1 for hats the device lacks, since 0 would read as
        // "up".
        for (int p = 0; p < 4; ++p) {
            const I value = p < SDL_JoystickNumHats(d->joystick) ? PointOfView(SDL_JoystickGetHat(d->joystick, p)) : -1;
            Put(raw, WheelRecords::kPointOfViewOffset + 4 * static_cast<std::size_t>(p), value);
        }
        return 0;
    };
    t.GetFriendlyProductName = [](H h, I index) -> WheelString {
        SdlDevice* d = Device(h, index);
        if (!d) return nullptr;
        const std::u16string name = Utf16Of(SDL_JoystickName(d->joystick));
        return AllocWheelString(name.data(), name.size());
    };
    t.GetPID = [](H h, I index) -> U {
        SdlDevice* d = Device(h, index);
        return d ? SDL_JoystickGetProduct(d->joystick) : 0u;
    };
    t.SetRumble = [](H h, I index, I left, I right) -> I {
        SdlDevice* d = Device(h, index);
        if (!d) return 0;
        const auto clamp = [](I v) { return static_cast<Uint16>(std::clamp(v, 0, 65535)); };
        // The rumble ends by itself after 1000 ms, so a longer one needs repeated calls.
        return SDL_JoystickRumble(d->joystick, clamp(left), clamp(right), 1000) == 0 ? 1 : 0;
    };
    t.PlayConstantForce = [](H h, I index, I x) -> U { return Constant(h, index, kConstant, x, SDL_HAPTIC_INFINITY); };
    t.StopConstantForce = [](H h, I index) -> U { return Stop(h, index, kConstant); };
    t.PlayConstant2DForce = [](H h, I index, I x, I y) -> U {
        SDL_HapticEffect e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_HAPTIC_CONSTANT;
        e.constant.direction.type = SDL_HAPTIC_CARTESIAN;
        // The two components give only the direction; the strength is the larger of them. With x
        // 30 and y -80 the level is 80 * 327 = 26160.
        e.constant.direction.dir[0] = x;
        e.constant.direction.dir[1] = y;
        e.constant.length = SDL_HAPTIC_INFINITY;
        e.constant.level = Level(std::max(std::abs(x), std::abs(y)));
        return Run(Device(h, index), kConstant2D, e);
    };
    t.StopConstant2DForce = [](H h, I index) -> U { return Stop(h, index, kConstant2D); };
    t.PlayDamperForce = [](H h, I index, I x) -> U { return Condition(h, index, kDamper, SDL_HAPTIC_DAMPER, 0, 100, x); };
    t.StopDamperForce = [](H h, I index) -> U { return Stop(h, index, kDamper); };
    t.PlayBumpyRoadEffect = [](H h, I index, I x) -> U { return Periodic(h, index, kBumpy, SDL_HAPTIC_SAWTOOTHDOWN, x, 120); };
    t.StopBumpyRoadEffect = [](H h, I index) -> U { return Stop(h, index, kBumpy); };
    t.PlayDirtRoadEffect = [](H h, I index, I x) -> U { return Periodic(h, index, kDirt, SDL_HAPTIC_SAWTOOTHUP, x, 60); };
    t.StopDirtRoadEffect = [](H h, I index) -> U { return Stop(h, index, kDirt); };
    // Halved in whole numbers, so 5 plays as 2 and 1 as 0.
    t.PlaySlipperyRoadEffect = [](H h, I index, I x) -> U { return Periodic(h, index, kSlippery, SDL_HAPTIC_SINE, x / 2, 300); };
    t.StopSlipperyRoadEffect = [](H h, I index) -> U { return Stop(h, index, kSlippery); };
    t.PlaySoftstopForce = [](H h, I index, I x) -> U { return Condition(h, index, kSoftstop, SDL_HAPTIC_SPRING, 0, 100, x); };
    t.StopSoftstopForce = [](H h, I index) -> U { return Stop(h, index, kSoftstop); };
    t.PlaySurfaceEffect = [](H h, I index, I nr, I magnitude, I period) -> U {
        const std::uint16_t type = nr == 3 ? SDL_HAPTIC_SAWTOOTHUP : nr == 4 ? SDL_HAPTIC_TRIANGLE : SDL_HAPTIC_SINE;
        // Clamped before the narrowing cast, so a period of 0 becomes 1 and 70000 becomes 65535
        // rather than wrapping.
        return Periodic(h, index, kSurface, type, magnitude, static_cast<std::uint16_t>(std::clamp(period, 1, 65535)));
    };
    t.StopSurfaceEffect = [](H h, I index) -> U { return Stop(h, index, kSurface); };
    t.PlayCarAirborne = [](H h, I index) -> U { return Periodic(h, index, kAirborne, SDL_HAPTIC_SINE, 5, 500); };
    t.StopCarAirborne = [](H h, I index) -> U { return Stop(h, index, kAirborne); };
    // The collision forces end by themselves after 150 ms.
    t.PlaySideCollisionForce = [](H h, I index, I x) -> U { return Constant(h, index, kSide, x, 150); };
    t.PlayFrontalCollisionForce = [](H h, I index, I x) -> U { return Constant(h, index, kFrontal, x, 150); };
    t.PlaySpringForce = [](H h, I index, I offset, I saturation, I coefficient) -> U {
        return Condition(h, index, kSpring, SDL_HAPTIC_SPRING, offset, saturation, coefficient);
    };
    t.StopSpringForce = [](H h, I index) -> U { return Stop(h, index, kSpring); };
    t.SetLeds = [](H h, I index, float rpm, float first, float red) -> U {
        SdlDevice* d = Device(h, index);
        if (!d) return 0;
        const float span = red - first;
        // Blends from green to red between first and red: rpm 6000 with 4000 and 8000 gives share
        // 0.5, so red 127 and green 128. An empty or reversed span stays green and avoids the
        // division.
        const float share = span > 0.0f ? std::clamp((rpm - first) / span, 0.0f, 1.0f) : 0.0f;
        const auto level = static_cast<Uint8>(share * 255.0f);
        return SDL_JoystickSetLED(d->joystick, level, static_cast<Uint8>(255 - level), 0) == 0 ? 1u : 0u;
    };
    t.GetCurrentControllerProperties = [](H h, I index, void* raw) -> I {
        SdlDevice* d = Device(h, index);
        if (!d || !raw) return 0;
        // Ten 32-bit values, so raw must have room for 40 bytes. Only the first depends on the
        // device.
        const I values[10] = {d->haptic ? 1 : 0, 100, 100, 100, 0, 0, 0, 900, 1, 1};
        std::memcpy(raw, values, sizeof values);
        return 1;
    };
    t.SetPreferredControllerProperties = [](H h, const void* properties) -> U {
        SdlWheel* w = Wheel(h);
        if (!w || !properties) return 0;
        I values[10];
        std::memcpy(values, properties, sizeof values);
        for (SdlDevice& d : w->devices) {
            // The second value is the overall gain in percent, set on every device whose haptic
            // supports it; the other values are not used.
            if (d.haptic && (SDL_HapticQuery(d.haptic) & SDL_HAPTIC_GAIN)) SDL_HapticSetGain(d.haptic, std::clamp(values[1], 0, 100));
        }
        return 1;
    };
    t.IsPlaying = [](H h, I index, I forceNr) -> I {
        SdlDevice* d = Device(h, index);
        // Only the constant, spring and damper forces can be asked for; other numbers give 0.
        const int slot = forceNr == 3 ? kConstant : forceNr == 2 ? kSpring : forceNr == 4 ? kDamper : -1;
        if (!d || !d->haptic || slot < 0 || d->effects[static_cast<std::size_t>(slot)] < 0) return 0;
        // SDL returns a negative value when the device can't report status, which counts as not
        // playing.
        return SDL_HapticGetEffectStatus(d->haptic, d->effects[static_cast<std::size_t>(slot)]) == 1 ? 1 : 0;
    };
    return t;
}

} // namespace sdl_wheel

const WheelLibrary& WheelLibrary::Sdl() {
    // Built on the first call and shared by all later ones.
    static const WheelLibrary table = sdl_wheel::MakeTable();
    return table;
}

} // namespace platform
