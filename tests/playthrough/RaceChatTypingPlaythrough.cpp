// A player in a free-roam online room types a line into the race chat: the driving keys typed
// there (the arrows, Space, W, A, S, D) are the field's, not the car's; once the field lets go
// the up arrow drives the car again.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "GarageStartFixture.h"
#include "car/input/RelayGUIInput.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UICamera.h"
#include "multiplayer/GameRoomService.h"
#include "platform/RoomClient.h"
#include "session/GameSession.h"
#include "social/ChatRoom.h"
#include "social/HangoutChat.h"
#include "support/ChildProcess.h"
#include "ui/UIInputDynamic.h"

namespace {

using engine::KeyCode;

class RaceChatTypingPlaythrough : public GarageStartFixture {
protected:
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port", "0",
                                     "--chat-port", "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("chat listening on 127.0.0.1:").empty());
    }
    void TearDown() override {
        engine::RenderSystem::SetEnabled(true);
        GarageStartFixture::TearDown();
    }
    bool NetUntil(const std::function<bool()>& done, double seconds = 15.0) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            if (done()) return true;
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    static platform::RoomClient& Client() { return GameRoomService::Client(); }
    static std::string RoomTrack() { return PropertyOr<std::string>(Client().RoomProperties(), "gameTrack", ""); }
    static float CarSpeed() {
        auto* car = GameSession::Instance ? GameSession::Instance->PlayerCar() : nullptr;
        auto* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
        return body ? body->velocity().magnitude() : -1.0f;
    }
    static bool Driving() {
        const RelayGUIInput* relay = RelayGUIInput::instance.get();
        return relay && (relay->steerValue != 0.0f || relay->forwardValue != 0.0f || relay->reverseValue != 0.0f ||
                         relay->handbrakeValue != 0.0f);
    }
    static std::string Typed() {
        auto* go = Live("userInput");
        auto* input = go ? go->GetComponent<UIInputDynamic>() : nullptr;
        return input ? input->text() : "";
    }
    // Each key held down with its letter typed, as a keyboard gives both.
    void TypeKeys(const std::vector<std::pair<KeyCode, std::string>>& keys) {
        for (const auto& [key, text] : keys) {
            Hold(key);
            if (!text.empty()) engine::Input::AddInputString(text);
            bool drove = false;
            for (int i = 0; i < 6; ++i) {
                Step(1);
                drove = drove || Driving();
            }
            EXPECT_FALSE(drove) << engine::KeyCodeName(key) << " drove the car while typing";
            Release(key);
            Step(1);
        }
    }
};

TEST_F(RaceChatTypingPlaythrough, KeysTypedIntoTheRaceChatDoNotDriveTheCar) {
    ASSERT_TRUE(ClickObject("FreePlayButton"));
    engine::RenderSystem::SetEnabled(false);   // nothing reads a picture until the race is on
    ASSERT_TRUE(StepUntil([] { return Client().InRoom() && !RoomTrack().empty() && ActiveScene() == RoomTrack(); }, 60.0))
        << ActiveScene();
    ASSERT_TRUE(NetUntil([] { return HangoutChat::instance && ChatRoom::Instance && ChatRoom::Instance->connected; }, 60.0));
    engine::RenderSystem::SetEnabled(true);
    ASSERT_TRUE(StepUntil([] { return RelayGUIInput::instance && RelayGUIInput::instance->enableControls(); }, 20.0));
    RunSeconds(1.0);
    ASSERT_GE(CarSpeed(), 0.0f);
    ASSERT_LT(CarSpeed(), 0.5f) << "the car stands at the start";

    // Typed into the field, the keys are the line's letters and the car stays where it is.
    ASSERT_TRUE(ClickObject("userInput"));
    ASSERT_TRUE(engine::UICamera::inputHasFocus());
    TypeKeys({{KeyCode::W, "w"}, {KeyCode::A, "a"}, {KeyCode::S, "s"}, {KeyCode::D, "d"}, {KeyCode::Space, " "},
              {KeyCode::UpArrow, ""}, {KeyCode::LeftArrow, ""}, {KeyCode::RightArrow, ""}, {KeyCode::DownArrow, ""}});
    EXPECT_EQ(Typed(), "wasd ");
    Hold(KeyCode::UpArrow);
    RunSeconds(1.0);
    EXPECT_FALSE(Driving());
    EXPECT_LT(CarSpeed(), 0.5f) << "holding the up arrow in the chat drove the car";
    Release(KeyCode::UpArrow);
    Step(2);

    // Out of the field, the up arrow drives again.
    Click(kWidth / 2, kHeight / 3);   // on the road, away from the chat and the buttons
    Step(2);
    ASSERT_FALSE(engine::UICamera::inputHasFocus());
    Hold(KeyCode::UpArrow);
    EXPECT_TRUE(StepUntil([] { return Driving() && CarSpeed() > 1.0f; }, 5.0)) << CarSpeed();
    Release(KeyCode::UpArrow);
    Step(2);
}

} // namespace
