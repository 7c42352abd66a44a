/*
 * Tests steering-wheel input from raw device state up to the controller and the mapping scan,
 * against a fake kit with two devices. Tests set axes and buttons on a fake device, let the layer
 * read them in, and check the pedal, steer, gear or map values that come out; in the other
 * direction they read the force calls recorded by the fake. The layer is one shared instance, so
 * the controller and the menu hold the same one, and whichever is destroyed first releases it. Map
 * values from 100 up name axes, lower ones name buttons, and -1 means unmapped.
 */
#include <cmath>
#include <limits>

#include "FakeWheelKit.h"
#include "car/wheel_device/InputScan.h"
#include "car/wheel_device/WheelCtrl.h"
#include "car/wheel_device/WheelInput.h"
#include "car/wheel_device/WheelMenu.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

using Slot = GameOptions::InputType;

namespace suites {

constexpr std::size_t kY = 264, kZRot = 216, kX = 260;

// Two fake devices in a fresh engine; the layer is made by the test (Layer) or by holders.
class WheelInput : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        kit = std::make_unique<FakeWheelKit>(2);
    }
    void TearDown() override {
        // The fixture lets go of the layer first, so the fake kit is still there while the layer
        // is released.
        layer.reset();
        kit.reset();
        EngineFixture::TearDown();
    }
    void Layer() {
        // The leading :: is needed: inside this namespace the plain name means the fixture, not
        // the class under test.
        layer = ::WheelInput::Instance();
        ASSERT_TRUE(layer);
    }
    // Sets the device's int at the offset and reads the state in.
    void Set(std::size_t offset, int value, int device = 0) {
        kit->Device(device).SetInt(offset, value);
        layer->GetInput(device);
    }
    std::unique_ptr<FakeWheelKit> kit;
    std::shared_ptr<::WheelInput> layer;
};

TEST_F(WheelInput, FindsTheDevicesAndGivesThemTheDefaultMap) {
    Layer();
    EXPECT_EQ(layer->DeviceCount, 2);
    EXPECT_EQ(::WheelInput::currentDeviceID(), 0);
    EXPECT_EQ(layer->MapValue(0, Slot::Throttle), 101);
    EXPECT_EQ(layer->MapValue(1, Slot::Brake), 105);
    // InvertFFB holds a sign, not a flag, so -1 means inverted here, while for other slots -1
    // means unmapped.
    EXPECT_EQ(layer->MapValue(0, Slot::InvertFFB), -1);
    EXPECT_EQ(layer->MapValue(0, Slot::FFBGain), 18);
    EXPECT_EQ(layer->MapValue(0, Slot::None), -1);
    EXPECT_EQ(layer->getName(Slot::Steer), "XAxis");
    EXPECT_EQ(layer->getName(Slot::Handbrake), "Button7");
    // 99 is neither a button nor an axis, so it has no name, while 40 still counts as a button.
    EXPECT_EQ(::WheelInput::getName(99), "None");
    EXPECT_EQ(::WheelInput::getName(40), "Button40");
    EXPECT_EQ(::WheelInput::getAnalogueName(124), "VelZ");
    EXPECT_EQ(layer->GetControllerName(1), "Second Wheel");
}

TEST_F(WheelInput, PedalsSteeringGearsAndForcesAsOneTable) {
    Layer();
    // Each row puts the same raw value on both pedal axes. Raw values run from -32768 (pressed) to
    // 32767 (released) for separate pedals; in combined mode the two ends are full throttle and
    // full brake, with neither at 0.
    struct Pedal {
        bool combined, gamepad;
        int raw;
        float throttle, brake;
    } pedals[] = {
        {true, false, -32768, 1.0f, 0.0f},   // one combined axis: throttle on its upper half
        {true, false, 0, 0.0f, 0.0f},
        {true, false, 32767, 0.0f, 1.0f},    // brake on its lower half
        {false, false, -32768, 1.0f, 1.0f},  // separate pedals, both axes pressed
        {false, false, 32767, 0.0f, 0.0f},
        {false, true, -32768, 0.0f, 1.0f},   // a gamepad's throttle axis reads 1 - a
    };
    for (const Pedal& p : pedals) {
        layer->SetCombined(0, p.combined ? 1 : 0);
        kit->Device(0).gamepad = p.gamepad;
        // This value is only stored; the Set on the next line reads the state in, so both axes
        // reach the layer in one read.
        kit->Device(0).SetInt(kY, p.raw);
        Set(kZRot, p.raw);
        EXPECT_FLOAT_EQ(layer->GetThrottle(0), p.throttle) << p.combined << p.gamepad << " " << p.raw;
        EXPECT_FLOAT_EQ(layer->GetBrake(0), p.brake) << p.combined << p.gamepad << " " << p.raw;
    }
    kit->Device(0).gamepad = false;

    struct Steer {
        int raw;
        // Both ends must come out as exactly -1 and 1, although the raw range has one more step on
        // the negative side.
        float steer;
    } steers[] = {{-32768, -1.0f}, {32767, 1.0f}, {16384, 0.5f}, {0, 0.0f}};
    for (const Steer& s : steers) {
        Set(kX, s.raw);
        EXPECT_FLOAT_EQ(layer->GetSteer(0, 1.0f), s.steer) << s.raw;
    }

    struct Gear {
        std::vector<int> buttons;
        // Buttons 10 and 11 give gears 1 and 2. With several held, reverse on 16 beats a forward
        // gear, and 14 (fifth) beats 12; with none held the gear is 0.
        int gear;
    } gears[] = {{{16, 12}, -1}, {{12, 14}, 5}, {{}, 0}, {{10}, 1}, {{11}, 2}};
    for (const Gear& g : gears) {
        // Clears the buttons of the previous row, which would otherwise still count as held.
        for (int b = 0; b < 41; ++b) kit->Device(0).SetButton(b, false);
        for (int b : g.buttons) kit->Device(0).SetButton(b, true);
        layer->GetInput(0);
        EXPECT_EQ(layer->GetManualGear(0), g.gear) << g.buttons.size();
    }

    layer->SetInverted(0, 1);
    EXPECT_EQ(layer->MapValue(0, Slot::InvertFFB), -1);
    EXPECT_TRUE(layer->GetInverted(0));
    layer->SetInverted(0, 0);
    EXPECT_EQ(layer->MapValue(0, Slot::InvertFFB), 1);
    // Left inverted on purpose: the force rows below expect the flipped sign.
    layer->SetInverted(0, 1);

    struct Force {
        float request;
        // Requests are scaled by 1.8 and flipped: 50 becomes -90 and 10 becomes -18. Fractions are
        // cut toward zero, so -0.4 gives 0. NaN gives 0 and huge values stop at the int limits,
        // because converting an out-of-range float to int is undefined in C++.
        int sent;
    } forces[] = {{50.0f, -90}, {10.0f, -18}, {-0.4f, 0}, {std::nanf(""), 0},
                  {1e20f, std::numeric_limits<int>::min()}, {-1e20f, std::numeric_limits<int>::max()}};
    for (const Force& f : forces) {
        layer->SetForceCoordinate(0, f.request);
        EXPECT_EQ(kit->fake.LastArg("PlayConstantForce"), f.sent) << f.request;
    }
    // The 2D call applies neither the flip nor the scale: 1e12 stops at the largest int and -2.9
    // is cut to -2.
    layer->SetForce2DCoordinate(0, 1e12f, -2.9f);
    EXPECT_EQ(kit->fake.LastArg("PlayConstant2DForce", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(kit->fake.LastArg("PlayConstant2DForce", 1), -2);
}

TEST_F(WheelInput, IndicesOutsideTheFourDevicesReadUnmappedAndWriteNothing) {
    Layer();
    kit->Device(0).SetX(32767);
    for (int index : {-1, 4, 7}) {
        layer->GetInput(index);
        layer->SetMapValue(index, Slot::Steer, 100);
        EXPECT_EQ(layer->MapValue(index, Slot::Steer), -1) << index;
        EXPECT_EQ(layer->getAnalogue(index, 100), 0.0f) << index;
        EXPECT_FALSE(layer->getButton(index, 0)) << index;
        EXPECT_EQ(layer->GetSteer(index, 1.0f), 0.0f) << index;
        // Cleared after the reads, so the check below covers just the four output calls.
        kit->fake.ClearCalls();
        layer->PlayConstantForce(index, 5);
        layer->SetForceCoordinate(index, 5.0f);
        layer->PlaySpringForce(index, 1, 2, 3);
        layer->SetLeds(index, 1, 0, 2);
        EXPECT_TRUE(kit->fake.calls.empty()) << index;
    }
    // Index 2 is inside the four but has no device: unmapped, zero, nothing read.
    kit->fake.ClearCalls();
    layer->GetInput(2);
    EXPECT_EQ(kit->fake.CountOf("GetJoystickState"), 0);
    EXPECT_EQ(layer->MapValue(2, Slot::Steer), -1);
}

// With two devices, stepping on from 1 returns to 0, and stepping back from 0 goes to 1.
TEST_F(WheelInput, DeviceCyclingWrapsAtBothEnds) {
    Layer();
    layer->NextController();
    EXPECT_EQ(::WheelInput::currentDeviceID(), 1);
    layer->NextController();
    EXPECT_EQ(::WheelInput::currentDeviceID(), 0);
    layer->PrevController();
    EXPECT_EQ(::WheelInput::currentDeviceID(), 1);
}

TEST_F(WheelInput, ControllerAndMenuUnloadInEitherOrderAndTheNextSceneFindsTheDevices) {
    for (bool menuFirst : {false, true}) {
        auto* ctrlObject = engine::GameObject::Create("Steering Wheel");
        auto* ctrl = ctrlObject->AddComponent<WheelCtrl>();
        auto* menuObject = engine::GameObject::Create("WheelMenu");
        auto* menu = menuObject->AddComponent<WheelMenu>();
        ASSERT_TRUE(ctrl->dinput);
        ASSERT_EQ(ctrl->dinput, menu->dinput) << "one layer";
        RunFrames(2);
        // The kit lives through both passes, so unloads are counted from here and not from zero.
        const int unloads = kit->fake.unloads;
        // Holding the pointer keeps the old layer alive after both holders are gone, so the new
        // instance can't reuse its address and the inequality below means something.
        std::shared_ptr<::WheelInput> survivor = menuFirst ? ctrl->dinput : menu->dinput;
        engine::DestroyImmediate(menuFirst ? menuObject : ctrlObject);
        EXPECT_EQ(kit->fake.unloads, unloads + 1);
        kit->fake.ClearCalls();
        // The other holder's layer is released: it answers neutrally and never calls in.
        RunFrames(2);
        survivor->PlayConstantForce(0, 10);
        survivor->GetInput(0);
        EXPECT_FALSE(survivor->IsConnected(0));
        EXPECT_TRUE(kit->fake.calls.empty());
        engine::DestroyImmediate(menuFirst ? ctrlObject : menuObject);
        EXPECT_EQ(kit->fake.unloads, unloads + 1) << "the library is freed once";

        auto next = ::WheelInput::Instance();
        ASSERT_TRUE(next);
        EXPECT_NE(next, survivor);
        EXPECT_EQ(next->DeviceCount, 2);
        EXPECT_TRUE(next->IsConnected(1));
        // Ends this layer by hand because no component owns it; the second pass must start with a
        // fresh one.
        next->SelfDestruct();
    }
}

TEST_F(WheelInput, SpringButtonsTuneTheCentringSpringOnTheirPressEdge) {
    auto* ctrl = engine::GameObject::Create("Steering Wheel")->AddComponent<WheelCtrl>();
    WheelCtrl::InputValue input;
    // One full press and release, each read by the controller. Without the read after the release,
    // the next press of the same button would look like a continued hold and change nothing.
    auto press = [&](int button) {
        kit->Device().SetButton(button, true);
        ctrl->GetInputValue(input);
        RunFrames(1);
        kit->Device().SetButton(button, false);
        ctrl->GetInputValue(input);
        RunFrames(1);
    };
    press(7);   // spDown: increase the offset
    // One press moves the value by 5, and holding the button would not repeat it. Button 12 then
    // switches which of the two values the up and down buttons change.
    EXPECT_EQ(ctrl->offsetPercentage, 5);
    press(12);  // sp: to saturation
    EXPECT_EQ(ctrl->optionIndex, 1);
    press(7);
    EXPECT_EQ(ctrl->saturationPercentage, 100) << "held at 100";
    ctrl->saturationPercentage = 0;
    press(6);   // spUp: decrease
    EXPECT_EQ(ctrl->saturationPercentage, 0) << "held at 0";
    ctrl->optionIndex = 0;
    // Put at the lower limit, so one more decrease must leave it there. The offset runs down to
    // -100, while the saturation stops at 0.
    ctrl->offsetPercentage = -100;
    press(6);
    EXPECT_EQ(ctrl->offsetPercentage, -100);
    EXPECT_EQ(kit->fake.LastArg("PlaySpringForce", 0), -100) << "the spring is played on every read";
}

class InputScan : public WheelInput {
protected:
    void SetUp() override {
        WheelInput::SetUp();
        ctrl = engine::GameObject::Create("Steering Wheel")->AddComponent<WheelCtrl>();
        // The scanner belongs to the controller, so this raw pointer is good only while the
        // controller lives.
        scan = ctrl->inputScan.get();
        RunFrames(1);
    }
    WheelCtrl* ctrl = nullptr;
    ::InputScan* scan = nullptr;
};

TEST_F(InputScan, AButtonHeldFromTheStartIsReportedOnceReleased) {
    kit->Device().SetButton(4, true);
    RunFrames(1);   // the controller's poll sees it held
    scan->SetInput(Slot::Steer);
    EXPECT_EQ(scan->scanType, Slot::Steer);
    RunGameSeconds(1.0);
    EXPECT_EQ(ctrl->dinput->MapValue(0, Slot::Steer), 100) << "nothing moved yet";
    kit->Device().SetButton(4, false);
    RunGameSeconds(0.5);
    // The release is the first change after the scan began, so button 4 is mapped then, and the
    // scan ends by itself.
    EXPECT_EQ(ctrl->dinput->MapValue(0, Slot::Steer), 4);
    EXPECT_EQ(scan->scanType, Slot::None);
}

TEST_F(InputScan, AnAxisMustSwingMoreThan10000) {
    struct Case {
        int swing;
        int mapped;
    } cases[] = {{9000, 101}, {12000, 103}};
    for (const Case& c : cases) {
        scan->SetInput(Slot::Throttle);
        RunGameSeconds(0.5);
        kit->Device().SetInt(208, c.swing);   // RotationX: id 103
        RunGameSeconds(0.5);
        kit->Device().SetInt(208, 0);
        // Long enough for the seven-second limit to pass, so the scan also ends in the row where
        // the swing was too small.
        RunGameSeconds(7.0);
        EXPECT_EQ(ctrl->dinput->MapValue(0, Slot::Throttle), c.mapped) << c.swing;
        EXPECT_EQ(scan->scanType, Slot::None);
    }
}

TEST_F(InputScan, SevenSilentSecondsLeaveTheMappingAndEndTheScan) {
    scan->SetInput(Slot::Clutch);
    // 6.8 s is just inside the limit, and 0.4 s more makes 7.2 s, just past it, so the two checks
    // bracket the seven seconds.
    RunGameSeconds(6.8);
    EXPECT_EQ(scan->scanType, Slot::Clutch);
    RunGameSeconds(0.4);
    EXPECT_EQ(scan->scanType, Slot::None);
    // The clutch keeps its default mapping, because a scan that times out writes nothing.
    EXPECT_EQ(ctrl->dinput->MapValue(0, Slot::Clutch), 106);
    EXPECT_GT(scan->scanCount, 60);
}

} // namespace suites
