// A returning player opens the inbox from the garage's row: the global chat (the channel chat's
// panel) first, then the news tab with the stand-in's welcome item and its picture, its details,
// back to the list and out to the garage again; by keyboard alone the same walk reaches the
// details.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "GarageStartFixture.h"
#include "content/ui/Theme.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/KeyCode.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "social/NewsDetails.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/MessageInput.h"
#include "support/ChildProcess.h"

namespace {

// The welcome item's small picture: green at its top row (tools/devserver/InboxNews.cpp).
constexpr Rgb kWelcomeIconInk{40, 200, 90};

// Fixture for walks through the inbox: it swaps the fixture's devserver for one with the inbox
// service before the game starts. The static helpers look objects up by name on every call and
// return false or an empty string when something is missing, so they can serve as wait conditions
// while a page is still coming up.
class InboxPlaythrough : public GarageStartFixture {
protected:
    // The new server gets the same data folder and writes its settings to serverSettingsFile, from
    // which the socialpeer process also learns where to connect. The old server is stopped first,
    // since both use that folder and that file.
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port", "0",
                                     "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        // WaitForLine gives an empty string when the line does not come, so the start fails here
        // and not later in some sign-in wait.
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
    }
    // Frames with the network's time to answer in between.
    bool NetUntil(const std::function<bool()>& done, double seconds = 10.0) {
        // Time is counted as 30 turns a second: the default 10.0 gives up to 300 turns, each one
        // frame and 5 ms of real sleep. The sleep matters because the answers come from another
        // process, which frames alone do not wait for.
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            if (done()) return true;
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more look after the last turn, so that a condition met by the final frame still
        // counts.
        return done();
    }
    // Current() may be null before the client exists, so the pointer is tested before IsAlive(). A
    // living client is not enough; it must also have been authenticated.
    static bool Signed() {
        InboxManager* client = InboxManager::Current();
        return client && client->IsAlive() && InboxManager::authenticated();
    }
    static std::string Text(const std::string& name) {
        auto* go = Live(name);
        auto* label = go ? go->GetComponent<engine::UILabel>() : nullptr;
        // A missing object, a missing label and an empty text all read as an empty string. A
        // comparison with real words fails for each of them, but a check for emptiness could not
        // tell them apart.
        return label ? label->text() : "";
    }
    // Shared opening of the three tests; it ends with the inbox visible on the global chat. A
    // failed ASSERT returns only from this helper, so each test has to look at HasFatalFailure()
    // right after the call.
    void OpenInbox() {
        ASSERT_TRUE(NetUntil(&Signed, 15.0)) << "the inbox client signs in";
        // The row pages forward until the entry is on screen.
        for (int page = 0; page < 4 && !Shown("InboxButton"); ++page) {
            // The result of the one-second wait below is ignored on purpose: a page without the
            // entry just lets it run out, and the loop turns to the next one. The assertion after
            // the loop decides whether the entry was found.
            ASSERT_TRUE(ClickObject("NextEntriesButton"));
            StepUntil([] { return Shown("InboxButton"); }, 1.0);
        }
        ASSERT_TRUE(StepUntil([] { return Shown("InboxButton"); }, 3.0));
        RunSeconds(0.5);
        ASSERT_TRUE(ClickObject("InboxButton"));
        ASSERT_TRUE(StepUntil([] { return InboxUIHandler::isVisible && Shown("GlobalChatRoom"); }, 5.0));
        RunSeconds(0.5);
    }
    // Reads the subject through the first row's own child, so a subject label elsewhere on the
    // screen cannot be taken for it.
    static std::string RowSubject() {
        auto* row = Live("NewsItem1");
        auto* t = row ? row->transform()->Find("newsRowSubject") : nullptr;
        auto* label = t ? t->gameObject()->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "";
    }
    static bool WelcomeListed() { return Shown("NewsItem1") && RowSubject() == "Welcome to your inbox"; }
    // Looks at the client's data and not at the screen. The empty() test must stay before front(),
    // which is undefined on an empty list.
    static bool IconFetched() {
        InboxManager* client = InboxManager::Current();
        return client && !client->latestNews->empty() && client->latestNews->front()->imageDownloaded;
    }
};

// The long mouse walk. Its parts depend on each other: the news tab must be left by Escape before
// the settings are opened, and the settings tab must be the last one used when the chat entry is
// tried at the end.
TEST_F(InboxPlaythrough, TheRowsInboxOpensOnTheGlobalChatAndItsNewsTabShowsTheWelcomeItemAndItsDetails) {
    OpenInbox();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(Shown("NewsPage"));
    // The global chat is the channel chat's whole panel, drawn under the tab bar.
    for (const char* part : {"currentChatLabel", "Global_button", "Local_button", "MuteModeButton", "GroupsButton", "userInput", "sendButton"})
        EXPECT_TRUE(Shown(part)) << part;
    // ObjectRect gives an optional, so both rectangles are asserted before they are dereferenced.
    const auto title = ObjectRect("currentChatLabel"), tabs = ObjectRect("global_chat_button");
    ASSERT_TRUE(title && tabs);
    // Screen y grows downward: with tabs at y 10 and height 40, the title has to start below 50.
    EXPECT_GT(title->y, tabs->y + tabs->h) << "the panel stands under the tab bar";
    EXPECT_TRUE(RectHasInk(Frame(), *title, ToRgb(content::theme::Colours::kText), 40));
    EXPECT_FALSE(Shown("SmallChatButton")) << "the garage has no small chat to go back to";

    ASSERT_TRUE(ClickObject("news_button"));
    // The subject can be listed before its picture has been downloaded, so both are awaited;
    // otherwise the colour check below could look at a row without its picture.
    ASSERT_TRUE(NetUntil([] { return WelcomeListed() && IconFetched(); })) << RowSubject();
    Step(2);
    const auto row = ObjectRect("ViewButton1");
    ASSERT_TRUE(row);
    // The row's height comes from its view button, but the searched area runs from the screen's
    // left edge to its middle, so the test need not know where exactly the picture sits.
    EXPECT_TRUE(RectHasInk(Frame(), {0, row->y, kWidth / 2, row->h}, kWelcomeIconInk, 30)) << "the item's picture is on its row";
    KeepShot(Frame(), "BRIMHALT_KEEP_INBOX_SHOTS", "/tmp/inbox_news.png");

    ASSERT_TRUE(ClickObject("ViewButton1"));
    // The visible page alone is not enough: the wait also needs more than 600 characters of body,
    // so that the shot compared with the golden picture has its text.
    ASSERT_TRUE(NetUntil([] { return Shown("NewsDetails") && Text("newsBody").size() > 600; }));
    RunSeconds(1.0);   // the large picture comes
    EXPECT_EQ(Text("newsSubject"), "Welcome to your inbox");
    EXPECT_EQ(Text("newsTime"), "January 01, 2025");
    EXPECT_TRUE(Shown("NewsLinkButton"));
    KeepShot(Frame(), "BRIMHALT_KEEP_INBOX_SHOTS", "/tmp/inbox_details.png");
    ExpectGolden(Frame(), "tests/playthrough/golden/inbox_news_details.png");

    // Escape: the list again, then the garage.
    Press(engine::KeyCode::Escape);
    // Both halves count: the first Escape closes only the details and must leave the inbox open on
    // its list.
    ASSERT_TRUE(StepUntil([] { return Shown("NewsPage") && !Shown("NewsDetails"); }, 2.0));

    // The settings: the sound changes with its arrows and is heard once.
    ASSERT_TRUE(ClickObject("settings_button"));
    ASSERT_TRUE(StepUntil([] { return Shown("SoundItem0"); }, 2.0));
    auto* source = Live("Sounds")->GetComponent<engine::AudioSource>();
    // Checked before the arrow is clicked, because a sound started by opening the page would also
    // satisfy the isPlaying() check that follows.
    EXPECT_FALSE(source->isPlaying()) << "opening the page plays nothing";
    ASSERT_TRUE(ClickObject("SoundNext"));
    // Only two frames pass before the source is asked, as isPlaying() is true just while the clip
    // lasts.
    Step(2);
    EXPECT_TRUE(Shown("SoundItem1"));
    EXPECT_TRUE(source->isPlaying());
    // One click has to reach three places: the row on screen, the stored preference and the clip
    // held by the running inbox client. The last is checked so that the new sound applies without
    // a restart.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("InboxNotificationSound", ""), "Chime2");
    ASSERT_TRUE(InboxManager::Current()->notifClip);
    EXPECT_EQ(InboxManager::Current()->notifClip->name(), "Chime2");
    KeepShot(Frame(), "BRIMHALT_KEEP_INBOX_SHOTS", "/tmp/inbox_settings.png");

    Press(engine::KeyCode::Escape);
    // From a tab's own page one Escape closes the whole inbox, unlike the details above, which
    // needed an Escape of their own.
    ASSERT_TRUE(StepUntil([] { return !InboxUIHandler::isVisible; }, 2.0));
    EXPECT_FALSE(Shown("NewsPage"));
    EXPECT_TRUE(Shown("GarageGUI"));

    // The row's chat entry opens it on the global chat, whichever tab was chosen last.
    for (int page = 0; page < 4 && !Shown("ChatPanelButton"); ++page) {
        // OpenInbox() paged the row forward, so the chat entry is looked for in the other
        // direction, again with a wait that may run out.
        ASSERT_TRUE(ClickObject("PreviousEntriesButton"));
        StepUntil([] { return Shown("ChatPanelButton"); }, 1.0);
    }
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("ChatPanelButton"));
    ASSERT_TRUE(StepUntil([] { return InboxUIHandler::isVisible && Shown("GlobalChatRoom"); }, 5.0));
    // Settings was the tab in use when the inbox was closed, so this shows that the chat entry
    // overrides the remembered tab.
    EXPECT_FALSE(Shown("SettingsPage"));
    EXPECT_TRUE(Shown("Global_button"));
}

// OpenInbox() still uses clicks; from there on only keys are pressed.
TEST_F(InboxPlaythrough, ByKeyboardAloneTheNewsDetailsOpen) {
    OpenInbox();
    if (HasFatalFailure()) return;
    // Tab walks the tab bar from the global chat's tab to the news tab; Return presses.
    for (int i = 0; i < 5; ++i) Press(engine::KeyCode::Tab);
    // The five Tabs above are a fixed count, so adding, removing or reordering tabs in the bar
    // means changing it. A wrong count shows at the wait for the welcome item, since Return then
    // opens another tab.
    Step(2);
    Press(engine::KeyCode::Return);
    ASSERT_TRUE(NetUntil(&WelcomeListed)) << "the news tab";
    // On to the first row's view button.
    for (int i = 0; i < 8 && !Shown("NewsDetails"); ++i) {
        // selected() can be null while nothing has the focus, hence the test before name(). The
        // look comes before each Tab, so the button has to be reached within seven of them.
        if (engine::UIKeyNavigation::selected() && engine::UIKeyNavigation::selected()->name() == "ViewButton1") {
            Press(engine::KeyCode::Return);
            break;
        }
        Press(engine::KeyCode::Tab);
        Step(1);
    }
    // If the button never got the focus, the loop ends without a Return and this wait fails.
    ASSERT_TRUE(StepUntil([] { return Shown("NewsDetails"); }, 2.0));
}

// Here the other player is a real second process connected to the same devserver, so a message
// goes the whole way out and its answer the whole way back.
TEST_F(InboxPlaythrough, AFoundPlayerGetsAPrivateMessageAndTheAnswerIsInTheConversationsAndTheChat) {
    ChildProcess bob;
    // This can start only after BeforeStart() has the server running, because the settings file
    // tells the process where to sign in.
    ASSERT_TRUE(bob.Start({ChildProcess::BuiltTool("socialpeer"), "--servers", serverSettingsFile, "--name", "bob", "--reply", "pong",
                           "--limit", "60"}));
    OpenInbox();
    if (HasFatalFailure()) return;
    // bob signs in to the stand-in's inbox before the search.
    ASSERT_TRUE(NetUntil([&] {
        // The log is fetched again on each turn, so it does not matter whether bob signed in
        // before or during this wait.
        for (const auto& l : DevserverLog())
            if (l.find("inbox: bob logged in") != std::string::npos) return true;
        return false;
    }, 15.0));

    ASSERT_TRUE(ClickObject("requests_button"));
    ASSERT_TRUE(StepUntil([] { return Shown("SearchInput"); }, 2.0));
    // The click gives the input the focus; Type() sends its characters to whatever holds it.
    ASSERT_TRUE(ClickObject("SearchInput"));
    Type("bob");
    ASSERT_TRUE(ClickObject("SearchButton"));
    ASSERT_TRUE(NetUntil([] { return Shown("SearchItem1"); }, 10.0));
    auto* found = Live("SearchItem1")->transform()->Find("inboxName")->gameObject()->GetComponent<engine::UILabel>();
    EXPECT_EQ(found->text(), "bob");
    KeepShot(Frame(), "BRIMHALT_KEEP_INBOX_SHOTS", "/tmp/inbox_search.png");

    // A private message from the row's dialog.
    ASSERT_TRUE(ClickObject("SearchMessage1"));
    // Filled in by the wait below through the reference capture and used after it, so it must
    // outlive the lambda.
    Message* dialog = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        // Only an active message with an input field qualifies, which leaves out plain notices. If
        // several fit, the last one found is taken.
        for (auto* m : engine::FindObjectsOfType<Message>())
            if (!m->Inputs.empty() && m->gameObject()->activeInHierarchy()) dialog = m;
        return dialog != nullptr;
    }, 5.0));
    RunSeconds(0.4);
    ClickOn(dialog->Inputs.front()->gameObject());
    Type("ping");
    Step(2);
    // The dialog's first button has to be the one that sends: the ping that bob is checked for at
    // the end leaves by this click.
    ClickOn(dialog->Buttons.front()->gameObject());
    RunSeconds(0.3);

    // bob's answer: in the conversations, then in the private chat.
    ASSERT_TRUE(ClickObject("inbox_button"));
    // The conversation's row shows its latest message, so the wait is for the answer and not for
    // the player's own ping. Each lookup may still be null while the list is being filled.
    ASSERT_TRUE(NetUntil([] {
        auto* row = Live("InboxItem1");
        auto* t = row && row->activeInHierarchy() ? row->transform()->Find("shortMsg") : nullptr;
        return t && t->gameObject()->GetComponent<engine::UILabel>()->text() == "pong";
    }, 15.0));
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_INBOX_SHOTS", "/tmp/inbox_conversations.png");
    ExpectGolden(Frame(), "tests/playthrough/golden/inbox_conversations.png", 24, 0.03);

    ASSERT_TRUE(ClickObject("InboxItem1_Chat"));
    ASSERT_TRUE(StepUntil([] { return Shown("InboxChatRoom"); }, 2.0));
    Step(2);
    bool pong = false;
    // The answer may stand on any of line0 to line7. Text() gives an empty string for a line that
    // is not there, so a short chat does no harm.
    for (int i = 0; i < 8; ++i) pong = pong || Text("line" + std::to_string(i)).find("pong") != std::string::npos;
    EXPECT_TRUE(pong);
    EXPECT_EQ(Text("chatNameLabel"), "bob");
    KeepShot(Frame(), "BRIMHALT_KEEP_INBOX_SHOTS", "/tmp/inbox_chat.png");
    ExpectGolden(Frame(), "tests/playthrough/golden/inbox_private_chat.png", 24, 0.03);

    // Escape closes the chat, then the screen.
    Press(engine::KeyCode::Escape);
    // The private chat lies over the conversations, so the first Escape must bring InboxPage back
    // and only the second closes the inbox.
    ASSERT_TRUE(StepUntil([] { return !Shown("InboxChatRoom") && Shown("InboxPage"); }, 2.0));
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !InboxUIHandler::isVisible; }, 2.0));
    // bob's output is drained before he is stopped, and his lines are read after that.
    bob.Drain();
    bob.Kill(SIGTERM);
    bool heard = false;
    // rfind with position 0 works as a starts-with test. Whatever stands between the first word
    // and the final ping is left open, so a line like "message x ping" counts.
    for (const auto& l : bob.Lines()) heard = heard || (l.rfind("message ", 0) == 0 && l.ends_with(" ping"));
    EXPECT_TRUE(heard) << "bob printed the message he got";
}

} // namespace
