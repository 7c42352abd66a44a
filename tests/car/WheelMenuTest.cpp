/*
 * Checks the wheel setup screen on a faked wheel library: its layout, its save, the M key that
 * opens it and its answer to a focus change. The fixture builds the fake first, since the menu has
 * its input layer as soon as it is added, then runs one frame so the rectangles are laid out.
 * Tear-down goes the other way, menu before fake.
 */
#include <fstream>

#include "FakeWheelKit.h"
#include "car/wheel_device/WheelMenu.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "support/EngineFixture.h"

namespace suites {

class WheelMenu : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        kit = std::make_unique<FakeWheelKit>();
        menu = engine::GameObject::Create("WheelMenu")->AddComponent<::WheelMenu>();
        ASSERT_TRUE(menu->dinput);
        RunFrames(1);
    }
    void TearDown() override {
        engine::DestroyImmediate(menu->gameObject());
        kit.reset();
        EngineFixture::TearDown();
    }
    std::unique_ptr<FakeWheelKit> kit;
    ::WheelMenu* menu = nullptr;
};

TEST_F(WheelMenu, TheLayoutOfTheDefaultSize) {
    EXPECT_EQ(menu->labelRect[0], engine::Rect(10, 100, 160, 22));
    // Rows lie 30.5 apart: label 3 is at 100 + 3 * 30.5 = 191.5. Index 10 starts the second
    // column, so input 17 is its row 7, at 100 + 7 * 30.5 = 313.5.
    EXPECT_EQ(menu->labelRect[3], engine::Rect(10, 191.5f, 160, 22));
    EXPECT_EQ(menu->labelRect[10], engine::Rect(410, 100, 160, 22));
    EXPECT_EQ(menu->inputRect1[17], engine::Rect(580, 313.5f, 100, 22));
    EXPECT_EQ(menu->inputRect2[1], engine::Rect(290, 130.5f, 100, 22));
    EXPECT_EQ(menu->rawRect[31], engine::Rect(160, 120.5f, 160, 22));
    EXPECT_EQ(menu->ffRect[10], engine::Rect(410, 350, 160, 22));
    EXPECT_EQ(menu->GridRect, engine::Rect(10, 20, 780, 20));
}

TEST_F(WheelMenu, AFailedSaveShowsNoPopUp) {
    std::filesystem::create_directory("controllerMap_1234.dta");   // a folder where the file would be
    menu->oldGridInt = 0;
    menu->GridInt = 1;
    menu->SaveSetup();
    EXPECT_FALSE(menu->showPopupDialog);
    // The selection goes back to oldGridInt although nothing was written.
    EXPECT_EQ(menu->GridInt, 0);
    std::filesystem::remove("controllerMap_1234.dta");
    menu->SaveSetup();
    EXPECT_TRUE(menu->showPopupDialog);
    EXPECT_EQ(menu->message, "Setup succesfully saved.");
}

TEST_F(WheelMenu, MOpensAndClosesItOnlyWithADevice) {
    const struct Case {
        int devices;
        bool opens;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        // Same order as in TearDown: the menu goes before the fake it was built on.
        engine::DestroyImmediate(menu->gameObject());
        kit.reset();
        kit = std::make_unique<FakeWheelKit>(c.devices);
        menu = engine::GameObject::Create("WheelMenu")->AddComponent<::WheelMenu>();
        ASSERT_TRUE(menu->dinput) << "a library without devices still makes a layer";
        engine::Input::SetKey(engine::KeyCode::M, true);
        RunFrames(1);
        engine::Input::SetKey(engine::KeyCode::M, false);
        RunFrames(1);
        EXPECT_EQ(menu->IsEnabled(), c.opens) << c.devices;
    }
}

TEST_F(WheelMenu, GainingFocusStopsTheConstantForce) {
    menu->dinput->PlayConstantForce(0, 40);
    // Forgets the calls made so far, so the counts below belong to the focus changes alone.
    kit->fake.ClearCalls();
    engine::Engine::SendAppFocus(false);
    EXPECT_EQ(kit->fake.CountOf("StopConstantForce"), 0);
    engine::Engine::SendAppFocus(true);
    EXPECT_EQ(kit->fake.CountOf("StopConstantForce"), 1);
}

} // namespace suites
