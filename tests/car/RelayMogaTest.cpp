// The pad relay on engine::Input feeds: detection and the scheme it selects, the switch in a
// paused game, the one-shot actions on press edges, the camera, Start and Escape.
#include <gtest/gtest.h>

#include "RelayFixture.h"
#include "car/vehicle/CarControl.h"
#include "race_view/cameras/SoccerCamera.h"

namespace {

using engine::KeyCode;

// Named like the class, so the suite carries its name.
class RelayMoga : public RelayFixture {
protected:
    void SetUp() override {
        RelayFixture::SetUp();
        // The session object carries the pad relay.
        pad = session->gameObject()->GetComponent<::RelayMoga>();
        ASSERT_TRUE(pad);
        Steps(1);
    }
    void TearDown() override {
        engine::Input::SetJoystickNames({});
        engine::Time::SetTimeScale(1.0f);
        RelayFixture::TearDown();
    }
    void Connect() {
        engine::Input::SetJoystickNames({"Virtual pad"});
        Steps(60);   // the next check, within a second
        ASSERT_TRUE(pad->connected);
    }
    // Holds the input for the frames, then lets go for one.
    void HoldKey(KeyCode key, int frames) {
        Key(key, true);
        Steps(frames);
        Key(key, false);
        Steps(1);
    }

    ::RelayMoga* pad = nullptr;
};

TEST_F(RelayMoga, AControllerSelectsThePadSchemeUntilTheSwitchIsTurnedOff) {
    PlayerPrefsWrapper::SetString("ControlType", "Joypad");
    controls->UpdateControlSettings();
    Steps(60);
    EXPECT_FALSE(pad->connected);
    const std::size_t records = profile->QueuedActions();
    Connect();
    EXPECT_TRUE(pad->mogaFound);
    EXPECT_EQ(pad->controllers, std::vector<std::string>{"Virtual pad"});
    EXPECT_TRUE(log.Has("Moga Connected"));
    EXPECT_EQ(profile->QueuedActions(), records + 1) << "the journal's record of the pad";
    EXPECT_EQ(controls->currentControl, ControlType::Moga);

    // Switched off in the in-race settings, with the game paused.
    engine::Time::SetTimeScale(0.0f);
    PlayerPrefsWrapper::SetString("EnableMoga", "false");
    Steps(51);   // 1.02 s of real time
    EXPECT_FALSE(pad->connected);
    EXPECT_FALSE(pad->mogaFound);
    EXPECT_TRUE(log.Has("Moga Disconnected"));
    EXPECT_EQ(controls->currentControl, ControlType::Joypad);
}

TEST_F(RelayMoga, AnyControllerListCounts) {
    struct Case {
        std::vector<std::string> names;
        bool connected;
    } cases[] = {
        {{}, false},
        {{""}, true},
        {std::vector<std::string>(200, std::string(300, 'x')), true},
    };
    for (const Case& c : cases) {
        engine::Input::SetJoystickNames(c.names);
        Steps(55);
        EXPECT_EQ(pad->connected, c.connected) << c.names.size();
    }
}

TEST_F(RelayMoga, BHeldTurnsNitroOnOnceAndOffOnceWithoutPausing) {
    Connect();
    relay->AddNos(1);
    const int pauses = session->pauseGameCalls;
    HoldKey(KeyCode::JoystickButton1, 30);
    EXPECT_EQ(Recorded<NosOnAction>(), 1);
    EXPECT_EQ(Recorded<NosOffAction>(), 1);
    EXPECT_FALSE(engine::Input::padBackIsEscape()) << "B is the pad's own while it drives";
    EXPECT_EQ(session->pauseGameCalls, pauses);
}

TEST_F(RelayMoga, TheDirectionPadTogglesOncePerPushAndTheStickNever) {
    Connect();
    const bool lights = car.control->lightsOn();
    engine::Input::SetAxis("Joy1 Axis 7", -1.0f);
    Steps(30);
    engine::Input::SetAxis("Joy1 Axis 7", 0.0f);
    Steps(2);
    EXPECT_NE(car.control->lightsOn(), lights);
    engine::Input::SetAxis("Joy1 Axis 1", -1.0f);   // the left stick full left steers only
    Steps(30);
    EXPECT_NE(car.control->lightsOn(), lights);
    EXPECT_FLOAT_EQ(pad->leftStickX, -1.0f);
    EXPECT_FALSE(pad->pressedLeft);
    engine::Input::SetAxis("Joy1 Axis 1", 0.0f);
    engine::Input::SetAxis("Joy1 Axis 8", -1.0f);   // up raises the flag
    Steps(10);
    EXPECT_TRUE(car.control->flagOut);
}

TEST_F(RelayMoga, TheRightShoulderChangesTheViewOncePerPressAndStartPauses) {
    auto* camera = engine::GameObject::Create("Chase")->AddComponent<SoccerCamera>();
    Connect();
    HoldKey(KeyCode::JoystickButton10, 20);
    HoldKey(KeyCode::JoystickButton10, 5);
    EXPECT_EQ(camera->nextCalls, 2);
    EXPECT_TRUE(log.Has("Camer change sent"));
    const int pauses = session->pauseGameCalls;
    HoldKey(KeyCode::JoystickButton6, 3);
    EXPECT_EQ(session->pauseGameCalls, pauses + 1);
}

TEST_F(RelayMoga, WithoutARelayTheFrameStepReadsNothing) {
    auto* alone = engine::GameObject::Create("Alone")->AddComponent<::RelayMoga>();
    session->gameObject()->SetActive(false);   // the session's relay is gone
    RelayGUIInput::instance = nullptr;
    alone->connected = alone->mogaFound = true;
    Key(KeyCode::JoystickButton0, true);
    engine::Input::SetAxis("Joy1 Axis 6", 1.0f);
    Steps(3);
    EXPECT_FALSE(alone->pressedA);
    EXPECT_FALSE(alone->pressedR2);
    EXPECT_TRUE(engine::Input::padBackIsEscape());
}

} // namespace
