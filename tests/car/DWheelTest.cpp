/*
 * Drives the static wheel bridge against a fake native library and checks what it passes on and
 * what it returns when the library fails. The bridge holds one native handle and one current
 * device index, shared by all callers, so the fixture resets it before and after each test. A test
 * starts the bridge with InitDirectInput, makes its calls and ends with FreeDirectInput. Without a
 * library, with an entry point missing or after a throw, calls give neutral results: false, 0, an
 * empty name or a zeroed state.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeWheelKit.h"
#include "car/wheel_device/DInputProxy.h"

using Bridge = DInputProxy::DWheel;

namespace suites {

namespace {
// Compares raw bytes, so each field of the state is covered without naming it, and a field added
// later is covered too.
bool AllZero(const DInputProxy::RawJoystickState& s) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&s);
    for (std::size_t i = 0; i < sizeof s; ++i) {
        if (bytes[i]) return false;
    }
    return true;
}
} // namespace

class DWheel : public ::testing::Test {
protected:
    void SetUp() override { Bridge::ResetForTests(); }
    void TearDown() override { Bridge::ResetForTests(); }
};

TEST_F(DWheel, WithoutTheLibraryEveryCallIsNeutral) {
    // Takes the library away altogether, so even the start fails and the calls below run without a
    // handle. That includes the release at the end.
    platform::WheelLibrary::Install(nullptr);
    EXPECT_FALSE(Bridge::InitDirectInput());
    for (int index = 0; index < 4; ++index) {
        EXPECT_FALSE(Bridge::IsConnected(index));
        EXPECT_FALSE(Bridge::SetDeviceID(index));
    }
    EXPECT_EQ(Bridge::GetPID(0), 0u);
    EXPECT_EQ(Bridge::GetFriendlyProductName(0), "");
    EXPECT_TRUE(AllZero(Bridge::GetJoystickState(0)));
    EXPECT_EQ(Bridge::PlayConstantForce(0, 50), 0);
    EXPECT_EQ(Bridge::StopSpringForce(0), 0);
    EXPECT_EQ(Bridge::PlaySpringForce(0, 1, 2, 3), 0);
    Bridge::FreeDirectInput();
}

TEST_F(DWheel, EdgeCasesOnTheFake) {
    FakeWheelKit kit(2);
    ASSERT_TRUE(Bridge::InitDirectInput());
    // The second call reports false and also clears DirectInputInitialised, although the first
    // object lives on. The flag tells the outcome of the last start, not whether a handle exists.
    EXPECT_FALSE(Bridge::InitDirectInput()) << "a second start makes no second object";
    EXPECT_FALSE(Bridge::DirectInputInitialised);
    EXPECT_EQ(kit.fake.creates, 1);

    EXPECT_TRUE(Bridge::SetDeviceID(1));
    // Two devices have indexes 0 and 1. Choosing 2 is refused and leaves the current device at 1.
    EXPECT_FALSE(Bridge::SetDeviceID(2));
    EXPECT_EQ(Bridge::CurrentIndex(), 1);

    // Of the two coordinates just the first is passed on, as a constant force of 40. The argument
    // count of 1 shows that 99 is dropped.
    Bridge::SetForceCoordinate(0, 40, 99);
    EXPECT_EQ(kit.fake.LastArg("PlayConstantForce"), 40);
    EXPECT_EQ(kit.fake.calls.back().args.size(), 1u);

    Bridge::StopDirtRoadEffect();   // the current device
    EXPECT_EQ(kit.fake.calls.back().name, "StopDirtRoadEffect");
    EXPECT_EQ(kit.fake.calls.back().index, 1);

    // The numbers don't map both ways: FORCE_2DCONSTANT is sent as 1 but comes back from 14, while
    // 1 itself maps to FORCE_NONE.
    EXPECT_TRUE(Bridge::IsPlaying(0, Bridge::FORCE_2DCONSTANT));
    EXPECT_EQ(kit.fake.LastArg("IsPlaying"), 1);
    EXPECT_EQ(Bridge::GetForceType(14), Bridge::FORCE_2DCONSTANT);
    EXPECT_EQ(Bridge::GetForceNr(Bridge::FORCE_SPRING), 2);
    EXPECT_EQ(Bridge::GetForceType(1), Bridge::FORCE_NONE);
    EXPECT_EQ(Bridge::GetPeriodicNr(Bridge::LG_TYPE_TRIANGLE), 4);
    EXPECT_EQ(Bridge::GetPeriodicType(5), Bridge::LG_TYPE_NONE);

    // The library returns unsigned numbers and the bridge signed ones. Values up to 0x7FFFFFFF
    // pass through; from 0x80000000 on they would turn negative as an int, so 0 is returned
    // instead.
    struct Case {
        std::uint32_t result;
        int expected;
    } cases[] = {{1u, 1}, {0x7FFFFFFFu, 0x7FFFFFFF}, {0x80000000u, 0}, {4294967295u, 0}};
    for (const Case& c : cases) {
        kit.fake.result = c.result;
        EXPECT_EQ(Bridge::PlayDamperForce(0, 5), c.expected) << c.result;
        EXPECT_EQ(Bridge::StopCarAirborne(0), c.expected) << c.result;
    }

    // The lowest axis value and the last button sit at the ends of their ranges, so a state struct
    // with a wrong layout would show up here.
    kit.Device(0).SetX(-32768);
    kit.Device(0).SetButton(127, true);
    const auto state = Bridge::GetJoystickState(0);
    EXPECT_EQ(state.X, -32768);
    EXPECT_NE(state.Buttons[127], 0);
    EXPECT_EQ(Bridge::GetPID(1), 5678u);
    Bridge::FreeDirectInput();
    EXPECT_EQ(Bridge::UWheel, nullptr);
    EXPECT_EQ(kit.fake.liveObjects, 0);
    EXPECT_EQ(Bridge::CurrentIndex(), 1) << "the current device survives the release";
}

TEST_F(DWheel, AMissingEntryPointSilencesOnlyThatCall) {
    FakeWheelKit kit;
    kit.fake.missing = "GetPID";
    // Installed again after naming the missing entry, because the kit's constructor already
    // installed the full library.
    kit.fake.Install();
    ASSERT_TRUE(Bridge::InitDirectInput());
    EXPECT_EQ(Bridge::GetPID(0), 0u);
    EXPECT_TRUE(Bridge::IsConnected(0));
    EXPECT_EQ(Bridge::GetFriendlyProductName(0), "Virtual Wheel");
    Bridge::FreeDirectInput();
}

TEST_F(DWheel, AThrowGivesTheNeutralValueAndKeepsHandleAndDevice) {
    FakeWheelKit kit(2);
    ASSERT_TRUE(Bridge::InitDirectInput());
    ASSERT_TRUE(Bridge::SetDeviceID(1));
    void* handle = Bridge::UWheel;
    // Each round makes one entry throw and repeats the same calls, so the failing call must turn
    // neutral while the others still work. SetDeviceID asks IsConnected first and so fails along
    // with it, leaving device 1 current.
    for (const char* entry : {"PlayConstantForce", "GetFriendlyProductName", "GetJoystickState", "IsConnected", "UnloadWheel"}) {
        kit.fake.throwing = entry;
        kit.Device(1).SetX(77);
        EXPECT_EQ(Bridge::PlayConstantForce(1, 10), kit.fake.throwing == "PlayConstantForce" ? 0 : 1) << entry;
        EXPECT_EQ(Bridge::GetFriendlyProductName(1).empty(), kit.fake.throwing == "GetFriendlyProductName") << entry;
        EXPECT_EQ(Bridge::GetJoystickState(1).X, kit.fake.throwing == "GetJoystickState" ? 0 : 77) << entry;
        EXPECT_EQ(Bridge::SetDeviceID(0), kit.fake.throwing != "IsConnected") << entry;
        Bridge::SetDeviceID(1);
        Bridge::FreeDirectInput();
        // When the unload itself throws, the handle is kept; otherwise it is cleared. The line
        // below puts it back so that the next round starts with a handle again.
        EXPECT_EQ(Bridge::UWheel, kit.fake.throwing == "UnloadWheel" ? handle : nullptr) << entry;
        Bridge::UWheel = handle;
    }
    EXPECT_EQ(Bridge::CurrentIndex(), 1);
    // Names come back as strings that the caller must free, so a count of 0 shows that the failing
    // rounds leaked none.
    EXPECT_EQ(platform::LiveWheelStrings(), 0) << "every name returned is freed";
    // Stops the throwing, or the last release would keep the handle.
    kit.fake.throwing.clear();
    Bridge::FreeDirectInput();
}

TEST_F(DWheel, NamesAreFreedAndCutAt256Units) {
    FakeWheelKit kit;
    kit.Device().name = std::string(300, 'w');
    ASSERT_TRUE(Bridge::InitDirectInput());
    // A name of 300 characters is cut to 256 instead of being rejected.
    EXPECT_EQ(Bridge::GetFriendlyProductName(0), std::string(256, 'w'));
    kit.Device().name = "Wheel";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Bridge::GetFriendlyProductName(0), "Wheel");
    // There is a single device, so index 3 is out of range and gives an empty name.
    EXPECT_EQ(Bridge::GetFriendlyProductName(3), "");
    EXPECT_EQ(platform::LiveWheelStrings(), 0);
    Bridge::FreeDirectInput();
}

} // namespace suites
