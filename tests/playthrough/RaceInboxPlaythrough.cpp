// A player in a free-roam online room opens the inbox from the race: the HUD's inbox button
// draws it over the race, Escape closes it and the race goes on; the race chat's big-chat
// button opens it on its global chat (a banned player gets the ban dialog instead), and its
// small-chat button brings the race chat back.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "GarageStartFixture.h"
#include "content/ui/Theme.h"
#include "engine/KeyCode.h"
#include "engine/WallClock.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/GameRoomService.h"
#include "platform/RoomClient.h"
#include "session/GameSession.h"
#include "social/HangoutChat.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "startup/PlayerConfig.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "support/ChildProcess.h"

namespace {

class RaceInboxPlaythrough : public GarageStartFixture {
protected:
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port", "0",
                                     "--chat-port", "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("chat listening on 127.0.0.1:").empty());
    }
    void TearDown() override {
        PlayerConfig::isBanned = false;
        PlayerConfig::timeRemaining = 0;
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
    static bool Signed() {
        InboxManager* client = InboxManager::Current();
        return client && client->IsAlive() && InboxManager::authenticated();
    }
    static Message* Dialog() {
        for (auto* g : engine::AllGameObjects(false))
            if (auto* m = g->GetComponent<Message>(); m && !g->destroyPending() && g->activeInHierarchy()) return m;
        return nullptr;
    }
    // The inbox's global chat is on the frame: its small-chat button's words over the panel.
    bool GlobalChatDrawn() {
        const auto small = ObjectRect("SmallChatButton");
        return small && RectHasInk(Frame(), *small, ToRgb(content::theme::Colours::kText), 40) &&
               RectHasInk(Frame(), {kWidth / 4, kHeight / 2, kWidth / 2, 40}, ToRgb(content::theme::Colours::kPanel), 30, 200);
    }
};

TEST_F(RaceInboxPlaythrough, TheHudsInboxButtonAndTheRaceChatsBigChatOpenTheInboxOverTheRace) {
    ASSERT_TRUE(ClickObject("FreePlayButton"));
    engine::RenderSystem::SetEnabled(false);   // nothing reads a picture until the race is on
    ASSERT_TRUE(StepUntil([] { return Client().InRoom() && !RoomTrack().empty() && ActiveScene() == RoomTrack(); }, 60.0))
        << ActiveScene();
    ASSERT_TRUE(NetUntil([] { return HangoutChat::instance && Shown("HangoutChat") && Shown("inboxButton") && Signed(); }, 60.0));
    engine::RenderSystem::SetEnabled(true);
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_INBOX_SHOTS", "/tmp/race_inbox_hud.png");
    EXPECT_FALSE(GlobalChatDrawn());

    // The HUD's button draws the inbox over the race.
    ASSERT_TRUE(ClickObject("inboxButton"));
    ASSERT_TRUE(StepUntil([] { return InboxUIHandler::isVisible && Shown("GlobalChatRoom"); }, 5.0));
    RunSeconds(0.5);
    EXPECT_TRUE(GlobalChatDrawn());
    KeepShot(Frame(), "BRIMHALT_KEEP_INBOX_SHOTS", "/tmp/race_inbox_open.png");

    // Escape closes it; the race was never paused.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !InboxUIHandler::isVisible; }, 2.0));
    Step(2);
    EXPECT_FALSE(GlobalChatDrawn());
    EXPECT_FALSE(Shown("Resume Button"));
    EXPECT_EQ(GameSession::timeScale(), 1.0f);
    EXPECT_TRUE(ActiveScene() == RoomTrack() && Client().InRoom());
    EXPECT_TRUE(Shown("HangoutChat"));

    // Banned, the race chat's big-chat button shows only the ban dialog.
    PlayerConfig::isBanned = true;
    PlayerConfig::timeRemaining = 2 * 86400000LL + 60000;
    PlayerConfig::startTime = engine::WallClock::Now();
    ASSERT_TRUE(ClickObject("OpenBigChatButton"));
    ASSERT_TRUE(StepUntil([] { return Dialog() != nullptr; }, 2.0));
    Step(2);
    EXPECT_FALSE(InboxUIHandler::isVisible);
    EXPECT_TRUE(Shown("HangoutChat"));
    ClickOn(Dialog()->Buttons[0]->gameObject());
    ASSERT_TRUE(StepUntil([] { return Dialog() == nullptr; }, 2.0));
    PlayerConfig::isBanned = false;

    // Otherwise the race chat steps aside for the inbox's global chat ...
    ASSERT_TRUE(ClickObject("OpenBigChatButton"));
    ASSERT_TRUE(StepUntil([] { return InboxUIHandler::isVisible && Shown("GlobalChatRoom"); }, 5.0));
    RunSeconds(0.5);
    EXPECT_FALSE(Shown("HangoutChat"));
    EXPECT_TRUE(GlobalChatDrawn());
    KeepShot(Frame(), "BRIMHALT_KEEP_INBOX_SHOTS", "/tmp/race_inbox_big_chat.png");

    // ... and its small-chat button closes the inbox: the race chat is back.
    ASSERT_TRUE(ClickObject("SmallChatButton"));
    ASSERT_TRUE(StepUntil([] { return !InboxUIHandler::isVisible && Shown("HangoutChat"); }, 3.0));
    Step(2);
    EXPECT_FALSE(GlobalChatDrawn());
}

} // namespace
