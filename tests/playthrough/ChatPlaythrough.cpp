// A returning player opens the channel chat from the garage's row (the inbox on its global-chat
// page), sends a line with Return, reads another player's line, looks at the country tab, mutes
// the other player and goes back: Escape closes the panel's open layer first, then the inbox.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <thread>

#include "GarageStartFixture.h"
#include "support/ChildProcess.h"
#include "content/ui/Theme.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "social/ChatManager.h"
#include "social/ChatRoom.h"
#include "social/ChatView.h"
#include "social/GroupsManager.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "multiplayer/GameRoomService.h"
#include "platform/RoomClient.h"
#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "ui/LanguageCode.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/MessageInput.h"
#include "ui/Translations.h"
#include "ui/UIInputDynamic.h"

namespace {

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
    static bool InboxSigned() {
        InboxManager* client = InboxManager::Current();
        return client && client->IsAlive() && InboxManager::authenticated();
    }
    // The garage's chat entry: the inbox opens on its global chat, the channel chat's panel.
    void OpenChat() {
        ASSERT_TRUE(NetUntil(&InboxSigned, 15.0)) << "the inbox client signs in";
        if (!Shown("ChatPanelButton")) {
            ASSERT_TRUE(ClickObject("NextEntriesButton"));
        }
        ASSERT_TRUE(StepUntil([] { return Shown("ChatPanelButton"); }, 3.0));
        RunSeconds(0.5);
        KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_entry.png");
        ASSERT_TRUE(ClickObject("ChatPanelButton"));
        ASSERT_TRUE(NetUntil([] {
            return InboxUIHandler::isVisible && Shown("GlobalChatRoom") && ChatRoom::Instance && ChatRoom::Instance->connected &&
                   Shown("Global_button");
        }));
        EXPECT_FALSE(Shown("InboxPage"));
        RunSeconds(0.3);   // the screen's fade
    }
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
    // The text of a label of the open dialog ("title", "body", "caption 0").
    static std::string DialogText(const std::string& part) {
        Message* dialog = Dialog();
        auto* t = dialog ? dialog->transform()->Find(part) : nullptr;
        auto* label = t ? t->gameObject()->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "";
    }
    void AnswerDialog() {
        ASSERT_TRUE(Dialog());
        ClickOn(Dialog()->Buttons[0]->gameObject());
        ASSERT_TRUE(StepUntil([] { return Dialog() == nullptr; }, 2.0));
    }
    static std::string Title() {
        auto* go = Live("currentChatLabel");
        auto* label = go ? go->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "";
    }
};

TEST_F(ChatPlaythrough, TheGarageEntryOpensTheGlobalChatWhereLinesGoAndComeAndMutingHidesThem) {
    ASSERT_TRUE(ChatManager::Instance);
    OpenChat();
    if (HasFatalFailure()) return;
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_open.png");
    EXPECT_EQ(Title(), "Global Chat Room");

    // A line typed and sent with Return comes back on top, in the colour of the player's own.
    ASSERT_TRUE(ClickObject("userInput"));
    Type("hello from the garage");
    Type("\r");   // Return, as the desktop types it
    ASSERT_TRUE(NetUntil([] { return RowText(0) == "hello from the garage"; })) << RowText(0);
    Step(2);
    const auto own = ObjectRect("ChatIcon0");
    ASSERT_TRUE(own);
    EXPECT_TRUE(RectHasInk(Frame(), *own, ToRgb(ChatView::instance->msgOutColor), 30));

    // Another player's line, said by the socialpeer program, comes on top.
    ChildProcess peer;
    ASSERT_TRUE(peer.Start({ChildProcess::BuiltTool("socialpeer"), "--servers", serverSettingsFile, "--name", "Neighbour",
                            "--chat-line", "hi, nice car", "--limit", "20"}));
    ASSERT_TRUE(NetUntil([] { return RowText(0) == "hi, nice car"; })) << RowText(0);
    EXPECT_EQ(RowText(1), "hello from the garage");
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_lines.png");
    ExpectGolden(Frame(), "tests/playthrough/golden/chat_panel.png");

    // The country tab.
    ASSERT_TRUE(ClickObject("Local_button"));
    ASSERT_TRUE(NetUntil([] { return Title() == "Country Chat Room"; }));
    ASSERT_TRUE(ClickObject("Global_button"));
    ASSERT_TRUE(NetUntil([] { return Title() == "Global Chat Room" && RowText(0) == "hi, nice car"; }));

    // Mute mode offers the other player's mute button; its confirmation hides their lines.
    EXPECT_FALSE(Shown("MuteButton0"));
    ASSERT_TRUE(ClickObject("MuteModeButton"));
    // The first use explains the mode once.
    ASSERT_TRUE(StepUntil([] { return Dialog() != nullptr; }, 2.0));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_mute_hint.png");
    ClickOn(Dialog()->Buttons[0]->gameObject());
    ASSERT_TRUE(StepUntil([] { return Dialog() == nullptr; }, 2.0));
    ASSERT_TRUE(StepUntil([] { return Shown("MuteButton0"); }, 2.0));
    EXPECT_FALSE(Shown("MuteButton1"));   // the player's own line offers none
    EXPECT_TRUE(Shown("ReportButton0"));
    EXPECT_FALSE(Shown("ReportButton1"));
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_mute_mode.png");

    // The report button asks first; its OK sends the channel's lines to the club service.
    ASSERT_TRUE(ClickObject("ReportButton0"));
    ASSERT_TRUE(StepUntil([] { return Dialog() != nullptr; }, 2.0));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_report.png");
    ASSERT_FALSE(Dialog()->Buttons.empty());
    ClickOn(Dialog()->Buttons[0]->gameObject());
    ASSERT_TRUE(NetUntil([&] { return DevserverRequested("user_report.jsp"); }));
    // The service's thanks, dismissed.
    ASSERT_TRUE(NetUntil([] { return Dialog() != nullptr; }));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_reported.png");
    ClickOn(Dialog()->Buttons[0]->gameObject());
    ASSERT_TRUE(StepUntil([] { return Dialog() == nullptr; }, 2.0));
    ASSERT_TRUE(StepUntil([] { return Shown("MuteButton0"); }, 3.0));
    // Escape answers the confirmation as its No; the inbox stays.
    ASSERT_TRUE(ClickObject("MuteButton0"));
    ASSERT_TRUE(StepUntil([] { return Shown("MuteYes"); }, 2.0));
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("MuteYes"); }, 2.0));
    Step(2);
    EXPECT_TRUE(InboxUIHandler::isVisible);
    EXPECT_TRUE(Shown("GlobalChatRoom"));
    EXPECT_EQ(RowText(0), "hi, nice car");
    ASSERT_TRUE(ClickObject("MuteButton0"));
    ASSERT_TRUE(StepUntil([] { return Shown("MuteYes"); }, 2.0));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_mute_confirm.png");
    const auto confirm = ObjectRect("MuteConfirm");
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(RectHasInk(Frame(), *confirm, ToRgb(content::theme::Colours::kText), 40)) << "its question is drawn";
    ASSERT_TRUE(ClickObject("MuteYes"));
    ASSERT_TRUE(StepUntil([] { return RowText(0) == "hello from the garage"; }, 3.0)) << RowText(0);
    EXPECT_FALSE(Shown("ChatIcon1"));

    // Escape is back in the garage.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("Global_button"); }, 3.0));
    EXPECT_FALSE(InboxUIHandler::isVisible);
    EXPECT_TRUE(Shown("GarageGUI"));
    EXPECT_EQ(peer.Wait(20.0), 0);
    const auto& said = peer.Lines();
    // Its own line came back under its chat id (the name with the bundle's suffix).
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& l) {
        return l.rfind("chat Global Neighbour", 0) == 0 && l.ends_with(" hi, nice car");
    })) << (said.empty() ? "" : said.back());
}

TEST_F(ChatPlaythrough, TheGroupsDrawerMakesAGroupThatIsThereAtTheNextOpening) {
    OpenChat();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickObject("GroupsButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("FriendsTableTitle") && Shown("CreateGroupButton"); }, 2.0));
    ASSERT_TRUE(ClickObject("CreateGroupButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("CreateGroupOk"); }, 2.0));
    // An empty name makes nothing and the dialog stays.
    ASSERT_TRUE(ClickObject("CreateGroupOk"));
    Step(2);
    EXPECT_TRUE(Shown("CreateGroupOk"));
    ASSERT_TRUE(ClickObject("GroupName"));
    Type("Crew");
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_new_group.png");
    Type("\r");
    const std::string id = ConfigFile::UserId() + "_Crew";
    ASSERT_TRUE(StepUntil([&] { return !Shown("CreateGroupOk") && Shown(id); }, 2.0));
    ASSERT_TRUE(GroupsManager::Instance);
    const Group* crew = GroupsManager::Instance->GetGroupByName("Crew");
    ASSERT_TRUE(crew);
    EXPECT_EQ(crew->Owner.value_or(""), ConfigFile::UserId());
    EXPECT_EQ(crew->Members, std::vector<std::string>{ConfigFile::UserId()});
    EXPECT_EQ(crew->MaxLimit, 5);
    ASSERT_TRUE(ClickObject(id));   // selected
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_groups.png");
    const auto row = ObjectRect(id);
    ASSERT_TRUE(row);
    EXPECT_TRUE(RectHasInk(Frame(), *row, ToRgb(content::theme::Colours::kSelection), 30));

    // Escape closes the new-group dialog, then the drawer, then the inbox; the list was kept
    // and comes back.
    ASSERT_TRUE(ClickObject("CreateGroupButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("CreateGroupOk"); }, 2.0));
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("CreateGroupOk"); }, 2.0));
    Step(2);
    EXPECT_TRUE(Shown("CreateGroupButton"));
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("CreateGroupButton"); }, 2.0));
    Step(2);
    EXPECT_TRUE(Shown("Global_button"));
    EXPECT_TRUE(InboxUIHandler::isVisible);
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("Global_button"); }, 3.0));
    EXPECT_FALSE(InboxUIHandler::isVisible);
    EXPECT_NE(PlayerPrefsWrapper::GetString("MyGroups", "").find("Crew"), std::string::npos);
    OpenChat();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickObject("GroupsButton"));
    EXPECT_TRUE(StepUntil([&] { return Shown(id); }, 2.0));
}

TEST_F(ChatPlaythrough, ThePanelSpeaksArabicAndSpanish) {
    OpenChat();
    if (HasFatalFailure()) return;
    for (LanguageCode code : {LanguageCode::AR, LanguageCode::ES}) {
        Translations::SetCurrentLanguage(code);
        Step(2);
        const std::string title = Translations::Get("Global Chat Room", code);
        EXPECT_NE(title, "Global Chat Room");
        EXPECT_EQ(Title(), title);
        auto* send = Live("sendButton")->transform()->Find("Label");
        ASSERT_TRUE(send);
        EXPECT_EQ(send->gameObject()->GetComponent<engine::UILabel>()->text(), Translations::Get("chat_Send", code));
        KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", code == LanguageCode::AR ? "/tmp/chat_arabic.png" : "/tmp/chat_spanish.png");
    }
    Translations::SetCurrentLanguage(LanguageCode::EN);
}

TEST_F(ChatPlaythrough, TheMuteHintTheReportAndItsThanksSpeakArabic) {
    Translations::SetCurrentLanguage(LanguageCode::AR);
    OpenChat();
    if (HasFatalFailure()) return;
    ChildProcess peer;
    ASSERT_TRUE(peer.Start({ChildProcess::BuiltTool("socialpeer"), "--servers", serverSettingsFile, "--name", "Neighbour",
                            "--chat-line", "marhaba", "--limit", "20"}));
    ASSERT_TRUE(NetUntil([] { return RowText(0) == "marhaba"; })) << RowText(0);
    const auto ar = [](const std::string& key) { return Translations::Get(key, LanguageCode::AR); };

    // The first use of mute mode: its hint's title and what it does.
    ASSERT_TRUE(ClickObject("MuteModeButton"));
    ASSERT_TRUE(StepUntil([] { return Dialog() != nullptr; }, 2.0));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_mute_hint_ar.png");
    EXPECT_EQ(DialogText("title"), ar("HowToUseMute"));
    EXPECT_EQ(DialogText("body"), ar("HowToUseMute_Body"));
    EXPECT_NE(DialogText("body"), Translations::Get("HowToUseMute_Body", LanguageCode::EN));
    AnswerDialog();
    if (HasFatalFailure()) return;

    // The report asks with what it sends; the service's thanks come under a translated title.
    ASSERT_TRUE(StepUntil([] { return Shown("ReportButton0"); }, 2.0));
    ASSERT_TRUE(ClickObject("ReportButton0"));
    ASSERT_TRUE(StepUntil([] { return Dialog() != nullptr; }, 2.0));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_report_ar.png");
    EXPECT_EQ(DialogText("title"), ar("ReportPlayer"));
    EXPECT_EQ(DialogText("body"), ar("ReportPlayer_Body"));
    ClickOn(Dialog()->Buttons[0]->gameObject());
    ASSERT_TRUE(NetUntil([&] { return DevserverRequested("user_report.jsp"); }));
    ASSERT_TRUE(NetUntil([] { return Dialog() != nullptr; }));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_reported_ar.png");
    EXPECT_EQ(DialogText("title"), ar("OKMessage"));
    EXPECT_NE(DialogText("title"), "OKMessage");
    EXPECT_EQ(DialogText("caption 0"), ar("Thank you, your report was sent"));
    AnswerDialog();
    Translations::SetCurrentLanguage(LanguageCode::EN);
    EXPECT_EQ(peer.Wait(20.0), 0);
}

// Whether the peer printed a line starting with that text.
bool Printed(ChildProcess& peer, const std::string& start) {
    peer.Drain();
    const auto& lines = peer.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST_F(ChatPlaythrough, AChatRowsMessageAndChallengeReachTheOtherPlayersInbox) {
    // The other player: in the inbox (answering every message) and saying a line on the chat.
    ChildProcess inbox;
    ASSERT_TRUE(inbox.Start({ChildProcess::BuiltTool("socialpeer"), "--servers", serverSettingsFile, "--name", "Rival", "--reply",
                             "see you on track", "--limit", "90"}));
    ChildProcess chat;
    ASSERT_TRUE(chat.Start({ChildProcess::BuiltTool("socialpeer"), "--servers", serverSettingsFile, "--name", "Rival",
                            "--chat-line", "anyone up for a race?", "--limit", "20"}));
    OpenChat();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(NetUntil([] { return RowText(0) == "anyone up for a race?"; }, 15.0)) << RowText(0);
    ASSERT_TRUE(NetUntil([&] {
        for (const auto& l : DevserverLog())
            if (l.find("inbox: Rival logged in") != std::string::npos) return true;
        return false;
    }, 15.0));

    // Message mode (the panel's first): the row's envelope opens the private message.
    ASSERT_TRUE(StepUntil([] { return Shown("PMButton0"); }, 2.0));
    ASSERT_TRUE(ClickObject("PMButton0"));
    ASSERT_TRUE(StepUntil([] { return Dialog() != nullptr && !Dialog()->Inputs.empty(); }, 2.0));
    RunSeconds(0.4);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_pm.png");
    ClickOn(Dialog()->Inputs.front()->gameObject());
    Type("good race yesterday");
    Step(2);
    ClickOn(Dialog()->Buttons.front()->gameObject());
    ASSERT_TRUE(StepUntil([] { return Dialog() == nullptr; }, 2.0));
    EXPECT_TRUE(NetUntil([&] { return Printed(inbox, "message " + ConfigFile::UserId() + " good race yesterday"); }, 15.0));

    // Challenge mode: explained once, then the row's trophy asks, and its OK opens a password
    // room and invites the other player to it through the inbox.
    ASSERT_TRUE(ClickObject("ChallengeModeButton"));
    ASSERT_TRUE(StepUntil([] { return Dialog() != nullptr; }, 2.0));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_challenge_hint.png");
    AnswerDialog();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Shown("ChallengeButton0"); }, 2.0));
    EXPECT_FALSE(Shown("PMButton0"));
    ASSERT_TRUE(ClickObject("ChallengeButton0"));
    ASSERT_TRUE(StepUntil([] { return Dialog() != nullptr; }, 2.0));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_challenge.png");
    ClickOn(Dialog()->Buttons.front()->gameObject());
    ASSERT_TRUE(NetUntil([] { return GameRoomService::Client().InRoom(); }, 30.0));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_CHAT_SHOTS", "/tmp/chat_challenge_room.png");
    EXPECT_TRUE(NetUntil([&] { return Printed(inbox, "invitation " + ConfigFile::UserId() + " "); }, 15.0));
    inbox.Kill(SIGTERM);
    EXPECT_EQ(chat.Wait(20.0), 0);
}

} // namespace
