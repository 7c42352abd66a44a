// The steering-wheel set-up as a player with a wheel meets it: M in the garage opens it, a
// slot is mapped by moving the wheel, the mapping is saved and a force tried; then the wheel
// drives the car on the test track and the tyres pull on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GarageStartFixture.h"
#include "car/FakeWheelKit.h"
#include "car/input/CarControls.h"
#include "car/vehicle/CarControl.h"
#include "car/wheel_device/InputScan.h"
#include "car/wheel_device/WheelInput.h"
#include "car/wheel_device/WheelMenu.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "session/GameSession.h"

using engine::KeyCode;
using Slot = GameOptions::InputType;

namespace {

constexpr std::size_t kYAxis = 264, kZRot = 216;
// The window, 800 x 600, centred on the 1280 x 720 screen; its controls from its top-left.
constexpr int kLeft = 240, kTop = 60;

PixelRect InWindow(float x, float y, float w, float h) {
    return {kLeft + static_cast<int>(x), kTop + static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

class WheelDevicePlaythrough : public GarageStartFixture {
protected:
    void BeforeStart() override {
        if (!withWheel) return;
        kit = std::make_unique<FakeWheelKit>();
        kit->Device().SetInt(kZRot, 32767);   // pedals released, wheel centred
        kit->Device().SetInt(kYAxis, 32767);
    }
    void TearDown() override {
        GarageStartFixture::TearDown();
        kit.reset();
    }

    static WheelMenu* Menu() {
        engine::GameObject* go = Live("WheelMenu");
        return go ? go->GetComponent<WheelMenu>() : nullptr;
    }
    void ClickIn(const PixelRect& r) { Click(r.x + r.w / 2, r.y + r.h / 2); }
    // Text of the theme's ink in the window rectangle.
    static bool Ink(const PixelRect& r) { return RectHasInk(Frame(), r, kTextInk, 40, 12); }
    // A button's face: the theme's secondary colour at the rectangle's left edge.
    static bool ButtonFace(const PixelRect& r) {
        const Rgb at = At(Frame(), r.x + 4, r.y + r.h / 2), face = ToRgb(content::theme::Colours::kSecondary);
        return std::abs(at.r - face.r) < 30 && std::abs(at.g - face.g) < 30 && std::abs(at.b - face.b) < 30;
    }

    bool withWheel = true;
    std::unique_ptr<FakeWheelKit> kit;
};

class WheelDevicePlaythroughWithoutWheel : public WheelDevicePlaythrough {
public:
    WheelDevicePlaythroughWithoutWheel() { withWheel = false; }
};

} // namespace

TEST_F(WheelDevicePlaythrough, SetUpMapSaveAndTryAForceThenDriveWithTheWheel) {
    WheelMenu* menu = Menu();
    ASSERT_NE(menu, nullptr) << "the garage carries the wheel set-up";
    ASSERT_TRUE(menu->dinput) << "the fake wheel is attached";
    Press(KeyCode::M);
    RunSeconds(0.3);
    ASSERT_TRUE(menu->IsEnabled());
    KeepShot(Frame(), "BRIMHALT_WHEEL_SHOTS", "/tmp/wheel_settings.png");
    EXPECT_TRUE(Ink(InWindow(300, 0, 200, 20))) << "the title \"Wheel Settings\"";
    EXPECT_TRUE(Ink(InWindow(10, 50, 220, 22))) << "\"Virtual Wheel(0)\"";
    EXPECT_EQ(menu->dinput->GetControllerName(0) + "(0)", "Virtual Wheel(0)");
    EXPECT_TRUE(ButtonFace(InWindow(180, 100, 100, 22))) << "the steering row's \"Set\"";

    // Clear the steering row, then map it again by turning the wheel.
    ClickIn(InWindow(290, 100, 100, 22));
    RunSeconds(0.2);
    EXPECT_EQ(menu->dinput->MapValue(0, Slot::Steer), -1);
    ClickIn(InWindow(180, 100, 100, 22));
    RunSeconds(0.3);
    ASSERT_EQ(menu->inputScan->scanType, Slot::Steer);
    EXPECT_TRUE(Ink(InWindow(180, 100, 100, 22))) << "\"Scanning.....\"";
    EXPECT_FALSE(ButtonFace(InWindow(180, 130, 100, 22))) << "no other row offers \"Set\"";
    EXPECT_FALSE(ButtonFace(InWindow(290, 161, 100, 22))) << "nor \"Clear\"";
    KeepShot(Frame(), "BRIMHALT_WHEEL_SHOTS", "/tmp/wheel_scanning.png");
    kit->Device().SetX(-20000);
    RunSeconds(0.3);
    kit->Device().SetX(20000);
    RunSeconds(0.3);
    kit->Device().SetX(0);
    ASSERT_TRUE(StepUntil([&] { return menu->inputScan->scanType == Slot::None; }, 2.0));
    EXPECT_EQ(menu->dinput->MapValue(0, Slot::Steer), 100);
    EXPECT_EQ(menu->dinput->getName(Slot::Steer), "XAxis");
    RunSeconds(0.2);
    EXPECT_TRUE(ButtonFace(InWindow(180, 130, 100, 22))) << "the buttons are back";

    // "Save" of the grid writes the file and confirms.
    ClickIn(InWindow(400, 20, 390, 20));
    RunSeconds(0.3);
    EXPECT_TRUE(std::filesystem::exists("controllerMap_1234.dta"));
    ASSERT_TRUE(menu->showPopupDialog);
    EXPECT_EQ(menu->message, "Setup succesfully saved.");
    EXPECT_EQ(menu->GridInt, 0) << "the grid is back on \"Controller Setup\"";
    EXPECT_TRUE(Ink({530, 320 + 20, 220, 40})) << "the pop-up's message";
    KeepShot(Frame(), "BRIMHALT_WHEEL_SHOTS", "/tmp/wheel_saved.png");
    Click(640, 395);   // "OK"
    RunSeconds(0.3);
    EXPECT_FALSE(menu->showPopupDialog);

    kit->fake.ClearCalls();
    ClickIn(InWindow(410, 350, 160, 22));   // "Front Collision"
    RunSeconds(0.2);
    EXPECT_EQ(kit->fake.CountOf("PlayFrontalCollisionForce"), 1);
    EXPECT_EQ(kit->fake.LastArg("PlayFrontalCollisionForce"), 80);

    // The constant force follows its slider while on and stops once when switched off.
    const float forceRow = 350.0f + 30.5f * 6.0f;
    ClickIn(InWindow(10, forceRow, 160, 22));   // "Constant Force" on
    RunSeconds(0.2);
    ASSERT_TRUE(menu->constForce);
    EXPECT_EQ(kit->fake.LastArg("PlayConstantForce"), 0);
    Click(kLeft + 10 + 140, kTop + static_cast<int>(forceRow + 30.5f) + 11);   // near the slider's right end
    RunSeconds(0.2);
    EXPECT_GT(kit->fake.LastArg("PlayConstantForce"), 50);
    ClickIn(InWindow(10, forceRow, 160, 22));   // off
    RunSeconds(0.5);
    EXPECT_EQ(kit->fake.CountOf("StopConstantForce"), 1);

    // The raw-input window lists every axis and button with its value.
    menu->showRawInput = true;
    kit->Device().SetButton(2, true);
    RunSeconds(0.2);
    EXPECT_TRUE(Ink(InWindow(300, 0, 200, 20))) << "the title \"Raw Input\"";
    EXPECT_TRUE(Ink(InWindow(10, 100, 150, 22))) << "\"XAxis  (0)\"";
    EXPECT_TRUE(Ink(InWindow(160, 100 + 20.5f * 2, 150, 22))) << "\"Button2  (On)\"";
    KeepShot(Frame(), "BRIMHALT_WHEEL_SHOTS", "/tmp/wheel_raw.png");
    menu->showRawInput = false;
    kit->Device().SetButton(2, false);

    Press(KeyCode::M);
    RunSeconds(0.3);
    EXPECT_FALSE(menu->IsEnabled());

    OpenFreeDriveOn("TestTrack");
    if (HasFatalFailure()) return;
    ASSERT_NE(CarControls::instance.get(), nullptr);
    EXPECT_EQ(CarControls::instance->currentControl, ControlType::Thrustmaster);
    WheelMenu* raceMenu = Menu();
    ASSERT_NE(raceMenu, nullptr) << "the race carries the wheel set-up too";
    ASSERT_TRUE(raceMenu->dinput && !raceMenu->dinput->released()) << "the garage's release left the race's layer alone";
    Press(KeyCode::M);
    RunSeconds(0.3);
    EXPECT_TRUE(raceMenu->IsEnabled());
    Press(KeyCode::M);
    RunSeconds(0.3);
    EXPECT_FALSE(raceMenu->IsEnabled());
    kit->Device().SetInt(kZRot, -32768);   // the accelerating pedal down
    RunSeconds(2.0);
    kit->Device().SetX(32767);             // full right
    kit->fake.ClearCalls();
    RunSeconds(1.5);
    engine::GameObject* car = GameSession::Instance ? GameSession::Instance->PlayerCar() : nullptr;
    ASSERT_NE(car, nullptr);
    KeepShot(Frame(), "BRIMHALT_WHEEL_SHOTS", "/tmp/wheel_corner.png");
    EXPECT_GT(car->GetComponent<CarControl>()->steerInput, 0.5f) << "the car steers right";
    int nonZero = 0;
    for (const auto& call : kit->fake.calls) nonZero += call.name == "PlayConstantForce" && call.args[0] != 0 ? 1 : 0;
    EXPECT_GT(nonZero, 10) << "the tyres pull on the wheel in the corner";
}

TEST_F(WheelDevicePlaythroughWithoutWheel, MDoesNothingAndTheNoticeShowsWhenAskedAtStart) {
    WheelMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->dinput);
    Press(KeyCode::M);
    RunSeconds(0.3);
    EXPECT_FALSE(menu->IsEnabled());

    auto* go = engine::GameObject::Create("WheelMenuAtStart");
    go->SetActive(false);
    auto* atStart = go->AddComponent<WheelMenu>();
    atStart->showAtStartup = true;
    go->SetActive(true);
    RunSeconds(0.3);
    EXPECT_TRUE(atStart->IsEnabled());
    EXPECT_TRUE(Ink(InWindow(10, 50, 600, 22))) << "\"Force Feedback unavailable. Check FFWheelInput.dll is in root directory\"";
    KeepShot(Frame(), "BRIMHALT_WHEEL_SHOTS", "/tmp/wheel_notice.png");
}
