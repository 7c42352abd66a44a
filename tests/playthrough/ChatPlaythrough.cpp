// A returning player opens the channel chat from the garage's row, sends a line with Return,
// reads another player's line, looks at the country tab, mutes the other player and goes back.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <thread>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "engine/KeyCode.h"
#include "engine/ui/UILabel.h"
#include "platform/ChatServiceClient.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/ChatRoom.h"
#include "social/ChatView.h"
#include "ui/UIInputDynamic.h"

namespace {

// Another player on the chat service, driven from the test.
struct ChatNeighbour : platform::ChatListener {
    platform::ChatClient client;
    bool connected = false;
    explicit ChatNeighbour(const std::string& host) : client(*this, host) {
        client.RegisterType(1, [](const platform::ChatObject& o) { return static_cast<const MessageClass&>(o).Serialize(); },
                            [](std::vector<std::uint8_t> b) { return chatpayload::Decode(1, std::move(b)); });
    }
    void OnChatLog(platform::ChatLogLevel, const std::string&) override {}
    void OnChatDisconnected() override {}
    void OnChatServiceConnected() override { connected = true; }
    void OnChatServiceStateChange(platform::ChatState) override {}
    void OnChannelMessages(const std::string&, const std::vector<std::string>&, const std::vector<platform::ChatObjectPtr>&) override {}
    void OnPrivateChatMessage(const std::string&, const platform::ChatObjectPtr&, const std::string&) override {}
    void OnChannelsSubscribed(const std::vector<std::string>&, const std::vector<bool>&) override {}
    void OnChannelsUnsubscribed(const std::vector<std::string>&) override {}
    void OnUserStatus(const std::string&, int, bool, const std::string&) override {}
};

class ChatPlaythrough : public GarageStartFixture {
protected:
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port", "0",
                                     "--chat-port", "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("chat listening on 127.0.0.1:").empty());
    }
    // Frames with the network's time to answer in between.
    bool NetUntil(const std::function<bool()>& done, double seconds = 10.0) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            if (done()) return true;
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    void OpenChat() {
        if (!Shown("ChatPanelButton")) ASSERT_TRUE(ClickObject("NextEntriesButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("ChatPanelButton"); }, 3.0));
        ASSERT_TRUE(ClickObject("ChatPanelButton"));
        ASSERT_TRUE(NetUntil([] { return ChatRoom::Instance && ChatRoom::Instance->connected && Shown("Global_button"); }));
    }
    static std::string RowText(int row) {
        auto* go = Live("ChatIcon" + std::to_string(row));
        auto* label = go ? go->transform()->Find("Message")->gameObject()->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "";
    }
    static std::string Title() {
        auto* go = Live("Title");
        auto* label = go ? go->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "";
    }
};

TEST_F(ChatPlaythrough, TheGarageEntryOpensTheGlobalChatWhereLinesGoAndComeAndMutingHidesThem) {
    OpenChat();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Title(), "Global Chat Room");

    // A line typed and sent with Return comes back on top, in the colour of the player's own.
    ASSERT_TRUE(ClickObject("userInput"));
    Type("hello from the garage");
    Press(engine::KeyCode::Return);
    ASSERT_TRUE(NetUntil([] { return RowText(0) == "hello from the garage"; })) << RowText(0);
    Step(2);
    const auto own = ObjectRect("ChatIcon0");
    ASSERT_TRUE(own);
    EXPECT_TRUE(RectHasInk(Frame(), *own, ToRgb(ChatView::instance->msgOutColor), 30));

    // Another player's line arrives below the newest... on top, with the player's own below it.
    ChatNeighbour other(ConfigFile::ChatServiceHost());
    ASSERT_TRUE(other.client.Connect("app", "2.0", "neighbour"));
    ASSERT_TRUE(NetUntil([&] {
        other.client.Service();
        return other.connected;
    }));
    ChatMessage line;
    line.SenderId = std::string("neighbour");
    line.SenderName = std::string("Neighbour");
    line.Message = std::string("hi, nice car");
    line.Time = std::string("0");
    ASSERT_TRUE(other.client.PublishMessage("Global", line));
    ASSERT_TRUE(NetUntil([] { return RowText(0) == "hi, nice car"; })) << RowText(0);
    EXPECT_EQ(RowText(1), "hello from the garage");
    Step(2);
    ExpectGolden(Frame(), "tests/playthrough/golden/chat_panel.png");

    // The country tab.
    ASSERT_TRUE(ClickObject("Local_button"));
    ASSERT_TRUE(NetUntil([] { return Title() == "Country Chat Room"; }));
    ASSERT_TRUE(ClickObject("Global_button"));
    ASSERT_TRUE(NetUntil([] { return Title() == "Global Chat Room" && RowText(0) == "hi, nice car"; }));

    // Mute mode offers the other player's mute button; its confirmation hides their lines.
    EXPECT_FALSE(Shown("MuteButton0"));
    ASSERT_TRUE(ClickObject("MuteModeButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("MuteButton0"); }, 2.0));
    EXPECT_FALSE(Shown("MuteButton1"));   // the player's own line offers none
    ASSERT_TRUE(ClickObject("MuteButton0"));
    ASSERT_TRUE(StepUntil([] { return Shown("MuteYes"); }, 2.0));
    ASSERT_TRUE(ClickObject("MuteYes"));
    ASSERT_TRUE(StepUntil([] { return RowText(0) == "hello from the garage"; }, 3.0)) << RowText(0);
    EXPECT_FALSE(Shown("ChatIcon1"));

    // Escape is back in the garage.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("Global_button"); }, 3.0));
    EXPECT_TRUE(Shown("GarageGUI"));
    other.client.Disconnect();
}

} // namespace
