// A player in a free-roam online room finds the room's chat on the race screen: small at the
// side, it joins the room's channel with the join notice, shows another player's line said on
// that channel, sends a typed line with Return, and opens large and back with its corner button.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "GarageStartFixture.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/GameRoomService.h"
#include "platform/RoomClient.h"
#include "social/ChatIcon.h"
#include "social/ChatManager.h"
#include "social/ChatRoom.h"
#include "social/HangoutChat.h"
#include "social/ChatMessages.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "support/ChildProcess.h"

namespace {

class HangoutChatPlaythrough : public GarageStartFixture {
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
    // Frames with the network's time to answer in between.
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
    static std::string RowText(int row) {
        auto* go = Live("ChatIcon" + std::to_string(row));
        auto* label = go ? go->transform()->Find("Message")->gameObject()->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "";
    }
    static Message* Dialog() {
        for (auto* g : engine::AllGameObjects(false))
            if (auto* m = g->GetComponent<Message>(); m && !g->destroyPending() && g->activeInHierarchy()) return m;
        return nullptr;
    }
    void AnswerDialog() {
        ASSERT_TRUE(StepUntil([] { return Dialog() != nullptr; }, 2.0));
        Step(2);
        ClickOn(Dialog()->Buttons[0]->gameObject());
        ASSERT_TRUE(StepUntil([] { return Dialog() == nullptr; }, 2.0));
    }
    // The invitations the player's chat holds for the room, to that receiver.
    static int InvitationsTo(const std::string& room, const std::string& receiver) {
        int n = 0;
        if (!ChatManager::Instance || !ChatManager::Instance->chatMsgs.count(room)) return 0;
        for (const auto& m : ChatManager::Instance->chatMsgs[room])
            if (auto* v2 = dynamic_cast<const ChatMessageV2*>(m.get()); v2 && v2->GetIsLoaded() && v2->ReceiverId.value_or("") == receiver) ++n;
        return n;
    }
    static std::string ChatIcon0Sender(int row) {
        auto* go = Live("ChatIcon" + std::to_string(row));
        auto* icon = go ? go->GetComponent<ChatIcon>() : nullptr;
        return icon ? icon->senderId : "";
    }
    static bool AnyRowSays(const std::string& text) {
        for (int i = 0; i < 8; ++i)
            if (Shown("ChatIcon" + std::to_string(i)) && RowText(i).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(HangoutChatPlaythrough, TheRoomsChatJoinsItsChannelAndOpensLarge) {
    ASSERT_TRUE(ClickObject("FreePlayButton"));
    engine::RenderSystem::SetEnabled(false);   // nothing reads a picture until the race is on
    ASSERT_TRUE(StepUntil([] { return Client().InRoom() && !RoomTrack().empty() && ActiveScene() == RoomTrack(); }, 60.0))
        << ActiveScene();
    const std::string roomName = GameRoomService::CurrentRoomName();
    ASSERT_FALSE(roomName.empty());

    // The online start shows the race chat, small, on the room's channel with the join notice.
    ASSERT_TRUE(NetUntil([&] {
        return HangoutChat::instance && ChatRoom::Instance && ChatRoom::Instance->connected &&
               ChatRoom::Instance->selectedChannelName == roomName;
    }, 60.0));
    engine::RenderSystem::SetEnabled(true);
    EXPECT_FALSE(HangoutChat::instance->IsBig());
    EXPECT_TRUE(ChatRoom::Instance->InGame);
    ASSERT_TRUE(NetUntil([] { return AnyRowSays("has joined the room!"); })) << RowText(0);
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/hangout_small.png");
    const auto small = ObjectRect("ChatIcon0");
    ASSERT_TRUE(small);
    EXPECT_LT(small->x + small->w, kWidth / 2) << "the small chat stands at the left side";

    // Another player's line on the room's channel comes on top.
    ChildProcess peer;
    ASSERT_TRUE(peer.Start({ChildProcess::BuiltTool("socialpeer"), "--servers", serverSettingsFile, "--name", "Roamer",
                            "--channel", roomName, "--chat-line", "see you at the ramp", "--limit", "30"}));
    ASSERT_TRUE(NetUntil([] { return RowText(0) == "see you at the ramp"; }, 30.0)) << RowText(0);

    // The corner button opens the chat large, where a line typed and sent with Return comes back.
    ASSERT_TRUE(ClickObject("ChatSizeButton"));
    ASSERT_TRUE(StepUntil([] { return HangoutChat::instance->IsBig(); }, 2.0));
    Step(2);
    const auto big = ObjectRect("ChatIcon0");
    ASSERT_TRUE(big);
    EXPECT_GT(big->w, small->w * 3 / 2);
    ASSERT_TRUE(ClickObject("userInput"));
    Type("on my way");
    Type("\r");
    ASSERT_TRUE(NetUntil([] { return RowText(0) == "on my way"; })) << RowText(0);
    EXPECT_EQ(RowText(1), "see you at the ramp");
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/hangout_big.png");

    // In a room the invite mode is offered: explained once, then the other's line invites them.
    ASSERT_TRUE(ClickObject("InviteModeButton"));
    AnswerDialog();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Shown("InviteButton1"); }, 2.0));
    EXPECT_FALSE(Shown("InviteButton0"));   // the player's own line
    const std::string roamer = ChatIcon0Sender(1);
    ASSERT_TRUE(ClickObject("InviteButton1"));
    AnswerDialog();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(NetUntil([&] { return InvitationsTo(roomName, roamer) == 1; })) << roamer;
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/hangout_invited.png");

    // And back to the side.
    ASSERT_TRUE(ClickObject("ChatSizeButton"));
    ASSERT_TRUE(StepUntil([] { return !HangoutChat::instance->IsBig(); }, 2.0));

    // A pause hides the chat; resuming brings it back.
    ASSERT_TRUE(ClickObject("Pause Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("Resume Button"); }, 2.0));
    EXPECT_FALSE(Shown("HangoutChat"));
    ASSERT_TRUE(ClickObject("Resume Button"));
    Step(2);
    EXPECT_TRUE(Shown("HangoutChat"));
    EXPECT_EQ(peer.Wait(30.0), 0);
}

} // namespace
