// The record button of the HUD: shown by mode, its idle look, and the counter of a recording.
#include <gtest/gtest.h>

#include <memory>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "race_view/hud/EveryplayManager.h"
#include "support/EngineFixture.h"

namespace {

// Tests the HUD's record button on a small object tree built by hand. The visibility tests set
// EveryplayManager's static switches first and build or reactivate the button afterwards, since
// activation is when it decides whether to stay. The others call its click handler and recording
// callbacks directly and read the result from the label, the sprite and the captured log. Online
// cases also need a room hub and a connected client.
class RecordingButton : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
    }
    void TearDown() override {
        // The switches are static and outlive a test, so they go back to true for the next one.
        EveryplayManager::EnableEveryplay = EveryplayManager::EnableInSolo = EveryplayManager::EnableInMultiplayer = true;
        // The static game pointer is cleared before the client it refers to is destroyed, and the
        // client goes before the hub whose connector it was built from.
        platform::RoomClient::SetGame(nullptr);
        client.reset();
        hub.reset();
        EngineFixture::TearDown();
    }
    EveryplayManager* MakeButton() {
        button = engine::GameObject::Create("EveryPlay Button");
        // Kept inactive while it is put together, so Label and Image are set before the button is
        // first activated.
        button->SetActive(false);
        auto* front = button->AddComponent<EveryplayManager>();
        auto* label = engine::GameObject::Create("Label");
        label->transform()->SetParent(button->transform(), false);
        front->Label = label->AddComponent<engine::UILabel>();
        front->Image = button->AddComponent<engine::UISprite>();
        button->SetActive(true);
        RunFrames(1);
        return front;
    }
    void GoOnline() {
        hub = std::make_unique<platform::RoomHub>();
        client = std::make_unique<platform::RoomClient>(hub->Connector());
        client->ConnectToRegion("eu");
        for (int i = 0; i < 4; ++i) client->Service();
        platform::RoomClient::SetGame(client.get());
        ASSERT_TRUE(client->IsConnected());
    }
    engine::GameObject* button = nullptr;
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> client;
};

TEST_F(RecordingButton, ShownByModeSwitch) {
    struct Case { bool online, solo, multi, shown; };
    // Each mode obeys its own switch: offline with solo off and multi on stays hidden. The offline
    // cases come first because the client, once connected, lasts until TearDown.
    for (const Case& c : {Case{false, true, false, true}, Case{false, false, true, false},
                          Case{true, false, true, true}, Case{true, true, false, false}}) {
        if (c.online && !client) GoOnline();
        EveryplayManager::EnableInSolo = c.solo;
        EveryplayManager::EnableInMultiplayer = c.multi;
        MakeButton();
        EXPECT_EQ(button->activeSelf(), c.shown) << "online " << c.online << " solo " << c.solo;
        engine::DestroyImmediate(button);
    }
}

TEST_F(RecordingButton, ActivationHidesItWhenRecordingIsOffElseShowsRedRec) {
    EveryplayManager* front = MakeButton();
    ASSERT_TRUE(button->activeSelf());
    EXPECT_EQ(front->Label->text(), "REC");
    EXPECT_EQ(front->Label->color().g, 0.0f);
    EXPECT_EQ(front->Label->color().r, 1.0f);

    EveryplayManager::EnableEveryplay = false;
    // Only an activation reads the switch here, hence off and on again; the button is inactive
    // straight after SetActive(true), with no frame run.
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(RecordingButton, IdleClickOnlyLogs) {
    EveryplayManager* front = MakeButton();
    button->SendMessage("OnClick");
    EXPECT_TRUE(log.Has("Clicked"));
    EXPECT_TRUE(log.Has("Calling start recording from everyplay : Everyplay.StartRecording()"));
    // A click does not set the recording state; the counter test gets there through
    // RecordingStarted().
    EXPECT_FALSE(front->isRecording);
    EXPECT_EQ(front->Label->text(), "REC");

    EveryplayManager::EnableEveryplay = false;
    log.Clear();
    front->OnClick();
    EXPECT_TRUE(log.Has("Clicked"));
    EXPECT_FALSE(log.Contains("Everyplay.StartRecording"));
}

TEST_F(RecordingButton, CounterTicksOnTheRealClockAndStopsAtTheLimit) {
    EveryplayManager* front = MakeButton();
    front->RecordingStarted();
    EXPECT_EQ(front->Image->spriteName(), "Recordingicon");
    EXPECT_EQ(front->Label->color().g, 1.0f);
    RunFrames(1, 5.0);   // a 5 s gap is one tick
    EXPECT_EQ(front->totalSeconds, 1.0f);
    EXPECT_EQ(front->Label->text(), "0:1");
    // From 1 to 180 takes 179 more ticks at one per 1.01 s frame; the bound of 200 ends the loop
    // even if the counter never stops.
    for (int i = 0; i < 200 && front->isRecording; ++i) RunFrames(1, 1.01);
    EXPECT_FALSE(front->isRecording);
    EXPECT_EQ(front->totalSeconds, 180.0f);
    EXPECT_EQ(front->Label->text(), "3:0");
    // Minutes and seconds are not padded: 125 s is 2 min 5 s, so "2:5".
    EXPECT_EQ(EveryplayManager::CounterText(125.0f), "2:5");

    front->RecordingStopped();
    EXPECT_EQ(front->Image->spriteName(), "Recordicon");
    EXPECT_EQ(front->Label->text(), "REC");
    front->FileReady("/tmp/a.mp4");
    front->CheckFaceCamRecordingPermission(false);
    EXPECT_TRUE(log.Has("======== file path /tmp/a.mp4"));
    EXPECT_TRUE(log.Has("Microphone access was DENIED"));
}

} // namespace
