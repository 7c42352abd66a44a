/*
 * Runs the SDL implementation of the wheel library against a virtual joystick that the fixture
 * attaches to SDL. Input goes in through the fixture's own SDL handle and comes back as a raw
 * state record read at fixed offsets; output goes the other way, from the library through the
 * device's callbacks into VirtualOutputs. The device must be attached before the library
 * initialises its wheel, and teardown undoes these steps in reverse.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/desktop/DesktopBackend.h"
#include "platform/WheelLibrary.h"
#include "support/EngineFixture.h"

namespace {

// The counters tell a call that never reached the device from one that set zeros.
struct VirtualOutputs {
    int rumbles = 0;
    Uint16 low = 0, high = 0;
    int leds = 0;
    Uint8 red = 0, green = 0;
};

// A virtual joystick of SDL's wheel type, as the test device: product 1234, "Test Wheel",
// 6 axes, 16 buttons, 1 hat, with rumble and LED recorded.
class SdlWheelLibrary : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // SDL can drop joystick input while its windows have no keyboard focus, and under the
        // dummy video driver focus can't be relied on.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_WHEEL;
        desc.naxes = 6;
        desc.nbuttons = 16;
        desc.nhats = 1;
        desc.vendor_id = 0x0eb7;   // SDL keeps a product id only beside a vendor id
        desc.product_id = 1234;
        desc.name = "Test Wheel";
        // SDL keeps this bare pointer, so outputs has to outlive the device; it is a fixture
        // member and the device is detached in TearDown.
        desc.userdata = &outputs;
        // A lambda without captures converts to the C function pointer SDL wants, so the recorder
        // comes in through user. Returning 0 reports success.
        desc.Rumble = [](void* user, Uint16 low, Uint16 high) {
            auto* o = static_cast<VirtualOutputs*>(user);
            ++o->rumbles;
            o->low = low;
            o->high = high;
            return 0;
        };
        desc.SetLED = [](void* user, Uint8 red, Uint8 green, Uint8) {
            auto* o = static_cast<VirtualOutputs*>(user);
            ++o->leds;
            o->red = red;
            o->green = green;
            return 0;
        };
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        handle = lib.UWheelCreate();
        ASSERT_EQ(lib.InitWheel(handle, 0), 1);
    }
    // GoogleTest calls TearDown even after a failed assertion in SetUp, hence the check before
    // each release.
    void TearDown() override {
        if (handle) lib.UnloadWheel(handle);
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        EngineFixture::TearDown();
    }
    // Copying the four bytes avoids reading an int through a pointer into a byte buffer.
    std::int32_t StateInt(const std::vector<unsigned char>& raw, std::size_t offset) const {
        std::int32_t v = 0;
        std::memcpy(&v, raw.data() + offset, 4);
        return v;
    }
    std::vector<unsigned char> State() {
        std::vector<unsigned char> raw(platform::WheelRecords::kJoystickStateSize, 0);
        lib.GetJoystickState(handle, 0, raw.data());
        return raw;
    }

    const platform::WheelLibrary& lib = platform::WheelLibrary::Sdl();
    VirtualOutputs outputs;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
    platform::WheelHandle handle = nullptr;
};

TEST_F(SdlWheelLibrary, AVirtualWheelReadsAsTheRecordsSay) {
    EXPECT_EQ(lib.IsConnected(handle, 0), 1);
    EXPECT_EQ(lib.IsConnected(handle, 1), 0);
    EXPECT_EQ(lib.IsGamepad(handle, 0), 0);
    EXPECT_EQ(lib.GetPID(handle, 0), 1234u);
    // The caller owns the returned string and must free it; the live count going back to 0 proves
    // that nothing else was left allocated.
    platform::WheelString name = lib.GetFriendlyProductName(handle, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name, platform::WheelStringUnits(name)), u"Test Wheel");
    platform::FreeWheelString(name);
    EXPECT_EQ(platform::LiveWheelStrings(), 0);

    // These calls only change the virtual device's stored state. No joystick update is made here,
    // so reading the state has to bring the new values in.
    SDL_JoystickSetVirtualAxis(joystick, 0, -32768);
    SDL_JoystickSetVirtualAxis(joystick, 5, 12000);
    SDL_JoystickSetVirtualButton(joystick, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_RIGHT);
    auto raw = State();
    EXPECT_EQ(StateInt(raw, platform::WheelRecords::kXOffset), -32768);
    EXPECT_EQ(StateInt(raw, 216), 12000) << "axis 5 is the Z rotation";
    EXPECT_NE(raw[platform::WheelRecords::kButtonsOffset + 3], 0);
    EXPECT_EQ(raw[platform::WheelRecords::kButtonsOffset + 2], 0);
    EXPECT_EQ(StateInt(raw, platform::WheelRecords::kPointOfViewOffset), 9000);
    EXPECT_EQ(StateInt(raw, platform::WheelRecords::kPointOfViewOffset + 4), -1) << "no second hat";
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_CENTERED);
    raw = State();
    // A centred hat reads -1, the same as a hat the device lacks.
    EXPECT_EQ(StateInt(raw, platform::WheelRecords::kPointOfViewOffset), -1);
}

TEST_F(SdlWheelLibrary, RumbleAndLedsReachTheDeviceAndEffectsWithoutHapticAnswerZero) {
    // The first strength, 40000, fits the 16-bit motor value and passes unchanged; 70000 does not
    // and becomes 65535.
    EXPECT_EQ(lib.SetRumble(handle, 0, 40000, 70000), 1);
    EXPECT_EQ(outputs.rumbles, 1);
    EXPECT_EQ(outputs.low, 40000);
    EXPECT_EQ(outputs.high, 65535) << "clamped to the motor's range";
    lib.SetLeds(handle, 0, 5000.0f, 0.0f, 5000.0f);
    EXPECT_EQ(outputs.leds, 1);
    EXPECT_EQ(outputs.red, 255);
    EXPECT_EQ(outputs.green, 0);
    EXPECT_EQ(lib.HasForceFeedback(handle, 0), 0);
    // The virtual device has rumble but no haptic effects, so the force calls must answer 0
    // quietly.
    EXPECT_EQ(lib.PlayConstantForce(handle, 0, 50), 0u);
    EXPECT_EQ(lib.StopConstantForce(handle, 0), 0u);
    EXPECT_EQ(lib.PlaySpringForce(handle, 0, 0, 100, 100), 0u);
    EXPECT_EQ(lib.PlayFrontalCollisionForce(handle, 7, 80), 0u) << "no device there";
}

TEST_F(SdlWheelLibrary, TheDesktopBackendListsNoPadForAWheel) {
    // The wheel is already attached when the backend opens, so the backend has the chance to list
    // it and must leave it out.
    engine::DesktopBackend backend;
    ASSERT_TRUE(backend.Open("test", 320, 200));
    backend.PumpEvents();
    RunFrames(1);
    EXPECT_TRUE(engine::Input::GetJoystickNames().empty());
    backend.Close();
}

} // namespace
