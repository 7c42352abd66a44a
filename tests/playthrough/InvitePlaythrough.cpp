// A returning player opens the inbox from the garage's row and chooses its invite tab: the
// social network's login panel first, the share tab's button opens the share sheet and the
// stand-in counts the share under the page's link id; the tell-a-friend panel's invite button
// reaches the same tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "platform/ShareSheet.h"
#include "profile/GameData.h"
#include "engine/ui/UILabel.h"
#include "social/FacebookInviteUI.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "support/ChildProcess.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/Translations.h"

namespace {

// Fixture for the invite tab, reached from the garage's row or from the tell-a-friend panel. Like
// the inbox walks it needs a devserver with the inbox service, and its page checks are static
// functions without arguments, so they can be handed directly to StepUntil and NetUntil.
class InvitePlaythrough : public GarageStartFixture {
protected:
    // Runs before the game starts, so the game reads the settings of the new server and not those
    // of the one killed here.
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        // Each port is given as 0, so the real ones are known only from what the server writes to
        // serverSettingsFile.
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port", "0",
                                     "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
    }
    // Frames with the network's time to answer in between.
    bool NetUntil(const std::function<bool()>& done, double seconds = 10.0) {
        // A limit of 15.0 gives 450 turns of one frame and a 5 ms sleep. A slow machine takes
        // longer in real time but gets the same number of turns.
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            if (done()) return true;
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // True only for a client that exists, is alive and has been authenticated; each test waits for
    // this before it touches the inbox.
    static bool Signed() {
        InboxManager* client = InboxManager::Current();
        return client && client->IsAlive() && InboxManager::authenticated();
    }
    // True for the invite page with any of its inner tabs. InviteShown() also wants the login
    // panel, so it fits only where the social tab is the chosen one; the page remembers its last
    // tab, and after a change PageShown() is the right wait.
    static bool PageShown() { return InboxUIHandler::isVisible && Shown("InvitePage"); }
    static bool InviteShown() { return PageShown() && Shown("FacebookConnectPage"); }
};

// Follows one link through its whole life: the id is cut from the sheet's address, and the count
// is then looked up under that same id.
TEST_F(InvitePlaythrough, TheInboxsInviteTabSharesTheGamesLinkAndTheStandInCountsIt) {
    ASSERT_TRUE(NetUntil(&Signed, 15.0)) << "the inbox client signs in";
    // The row's pages, by its arrow, until the inbox's entry shows.
    for (int i = 0; i < 4 && !Shown("InboxButton"); ++i) {
        // At most four pages are turned. If the entry is on none of them, the click on InboxButton
        // after the loop fails.
        ASSERT_TRUE(ClickObject("NextEntriesButton"));
        RunSeconds(0.5);
    }
    ASSERT_TRUE(ClickObject("InboxButton"));
    ASSERT_TRUE(StepUntil([] { return InboxUIHandler::isVisible && Shown("GlobalChatRoom"); }, 5.0));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("invite_button"));
    ASSERT_TRUE(StepUntil(&InviteShown, 3.0)) << "not logged in to the social network: its login panel";
    // The tab must replace the chat the inbox opened on, not lie over it.
    EXPECT_FALSE(Shown("GlobalChatRoom"));
    RunSeconds(0.5);
    // One frame serves the kept shot, the golden comparison and the ink check, so all three judge
    // the same picture.
    engine::Picture frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_page.png");
    ExpectGolden(frame, "tests/playthrough/golden/invite_page.png");
    // If the text is not on screen, value_or passes an empty rectangle instead of dereferencing an
    // empty optional.
    EXPECT_TRUE(RectHasInk(frame, ObjectRect("FacebookConnectPageText").value_or(PixelRect{}), kTextInk));

    ASSERT_TRUE(ClickObject("ShareTabButton"));
    // The login panel has to go as well: sharing the link works without the social login.
    ASSERT_TRUE(StepUntil([] { return Shown("ShareDetail") && !Shown("FacebookConnectPage"); }, 2.0));
    KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_share.png");
    ASSERT_TRUE(ClickObject("GeneralShareButton"));
    ASSERT_TRUE(platform::ShareSheet::IsShown());
    const std::string link = platform::ShareSheet::Current().url;
    const std::string prefix = ConfigFile::InAppVerificationServer() + "brimhaltinvitation.jsp?linkId=";
    // rfind with position 0 asks whether the link starts with the prefix. It is an ASSERT because
    // the substr below throws when the link is shorter than the prefix.
    ASSERT_EQ(link.rfind(prefix, 0), 0u) << link;
    const std::string id = link.substr(prefix.size());
    EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(platform::ShareSheet::Current().text, "Hey ... Play brimhalt");
    RunSeconds(0.3);
    KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_sheet.png");

    // Stands for the player's choice in the sheet; the game then gets its result as it would from
    // a real one.
    platform::ShareSheet::Choose("Mail");
    RunSeconds(0.3);
    EXPECT_EQ(log.CountContaining("Share result: Shared, selected app: Mail"), 1);
    ASSERT_TRUE(StepUntil([&] {
        // The count comes by way of the server, so every turn asks for a profile upload and then
        // looks again. Exactly 1 is wanted: a share counted twice would never satisfy the wait.
        UploadProfileWhenIdle();
        return GameData::Current()->share_clicked[id] == 1;
    }, 20.0));
    EXPECT_TRUE(DevserverRequested("PostGameData"));
    EXPECT_TRUE(Shown("ShareDetail")) << "the page stays";
}

// Comes in by the other door, and then checks that showing the page again is not taken for a new
// click on its e-mail tab.
TEST_F(InvitePlaythrough, TheTellAFriendPanelsInviteButtonOpensTheInboxOnItsInviteTab) {
    ASSERT_TRUE(NetUntil(&Signed, 15.0)) << "the inbox client signs in";
    ASSERT_TRUE(ClickObject("TellAFriendButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("TellAFriend"); }, 2.0));
    RunSeconds(0.5);
    KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_tell_panel.png");
    ASSERT_TRUE(ClickObject("InviteFriendsButton"));
    ASSERT_TRUE(StepUntil(&InviteShown, 5.0));
    // The button must lead straight to the invite tab, although the row's inbox entry opens on the
    // global chat.
    EXPECT_FALSE(Shown("GlobalChatRoom"));
    RunSeconds(0.5);
    KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_from_panel.png");

    // The e-mail tab opens the mail at once; the page shown again later does not open it again.
    ASSERT_TRUE(ClickObject("EmailTabButton"));
    // No frame is stepped between the click and this check, so the sheet has to open within the
    // click itself.
    ASSERT_TRUE(platform::ShareSheet::IsShown());
    EXPECT_EQ(platform::ShareSheet::Current().emailSubject, "Play Brimhalt");
    EXPECT_NE(platform::ShareSheet::Current().text.find("brimhaltinvitation.jsp?linkId="), std::string::npos);
    platform::ShareSheet::Choose("Cancel");
    RunSeconds(0.3);
    // A cancelled sheet is logged too, with nothing after "selected app: ".
    EXPECT_EQ(log.CountContaining("Share result: NotShared, selected app: "), 1);
    ASSERT_TRUE(ClickObject("InboxCloseButton"));
    ASSERT_TRUE(StepUntil([] { return !InboxUIHandler::isVisible; }, 3.0));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("InviteFriendsButton"));
    // PageShown() and not InviteShown(): the e-mail tab was chosen last, so the login panel need
    // not be there.
    ASSERT_TRUE(StepUntil(&PageShown, 5.0));
    RunSeconds(0.5);
    EXPECT_FALSE(platform::ShareSheet::IsShown());
    // The one entry is the cancelled mail from before. A second would mean that the page had
    // opened the sheet again, even if it were closed by now.
    EXPECT_EQ(platform::ShareSheet::shared().size(), 1u);
}

// The social tab: the login from the page, the invite list of the stand-in's people a page at a
// time, the search narrowing it, and the player's own photo over the page.
TEST_F(InvitePlaythrough, TheSocialTabLogsInListsTheInvitablePeopleAndTheSearchNarrowsThem) {
    ASSERT_TRUE(NetUntil(&Signed, 15.0)) << "the inbox client signs in";
    ASSERT_TRUE(ClickObject("TellAFriendButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("TellAFriend"); }, 2.0));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("InviteFriendsButton"));
    ASSERT_TRUE(StepUntil(&InviteShown, 5.0));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("FacebookConnectButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("SocialLogInButton"); }, 5.0)) << "the login prompt";
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("SocialLogInButton"));
    // Set inside the wait and used to the end of the test, so the lambda captures it by reference.
    FacebookInviteUI* list = nullptr;
    ASSERT_TRUE(NetUntil([&] {
        auto* go = Live("FacebookInvitePage");
        list = go ? go->GetComponent<FacebookInviteUI>() : nullptr;
        // The 40 people at 15 a page make pages of 15, 15 and 10, hence "1 / 3". The label is
        // tested for null because the page can be active before its parts are set, and waiting for
        // its text shows that the people have arrived.
        return list && go->activeInHierarchy() && list->pageLabel && list->pageLabel->text() == "1 / 3";
    })) << "15 of the 40 invitable people a page";
    EXPECT_FALSE(Shown("FacebookConnectPage"));
    EXPECT_TRUE(NetUntil([] { return Shown("facebookFace"); })) << "the player's photo";
    RunSeconds(1.0);
    KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_list.png");

    // A part of the first person's name, in capitals: the list keeps the names that hold it.
    const std::string name = list->invitableFriends.front()->FBName;
    std::string typed = name.substr(0, std::min<std::size_t>(name.size(), 4));
    // A name beginning "Marten" is typed as "MART", so a search that minds capitals finds nothing.
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(ClickObject("InviteSearchInput"));
    Type(typed);
    Step(2);
    int rows = 0;
    // && binds tighter than ?:, so this adds 1 for a row that exists and is active, and 0 for a
    // null or hidden one.
    for (auto& row : list->friendsUI) rows += row && row->gameObject()->activeInHierarchy() ? 1 : 0;
    EXPECT_GE(rows, 1);
    // A full page has 15 rows, so anything from 1 to 14 shows that the search found someone and
    // left others out.
    EXPECT_LT(rows, 15) << typed;
    RunSeconds(0.3);
    KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_search.png");
}

// By keyboard alone, in Arabic and in Spanish: Tab walks the inbox's tabs to the invite tab,
// Return opens it, and its panels read in the language (looked at on the kept shots).
TEST_F(InvitePlaythrough, TheKeyboardReachesTheInviteTabAndItReadsInArabicAndSpanish) {
    ASSERT_TRUE(NetUntil(&Signed, 15.0)) << "the inbox client signs in";
    const struct {
        LanguageCode language;
        const char* name;
    } languages[] = {{LanguageCode::AR, "ar"}, {LanguageCode::ES, "es"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.name);
        Translations::SetCurrentLanguage(l.language);
        Step(2);
        ASSERT_TRUE(ClickObject("TellAFriendButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("TellAFriend"); }, 2.0));
        RunSeconds(0.3);
        ASSERT_TRUE(ClickObject("InviteFriendsButton"));
        // The result is kept and asserted only after the shot, so a failed opening leaves a
        // picture of what was on screen.
        const bool opened = StepUntil(&PageShown, 5.0);
        KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", std::string("/tmp/invite_open_") + l.name + ".png");
        ASSERT_TRUE(opened);
        RunSeconds(0.5);
        // Only the second round can check this: the Arabic round before it ended on the WhatsApp
        // tab.
        if (l.language == LanguageCode::ES) {
            EXPECT_TRUE(Shown("WhatsupDetail")) << "the tab chosen last comes back";
        }
        // The page may come back on another inner tab, so the social tab is chosen explicitly
        // before its login panel is awaited.
        ASSERT_TRUE(ClickObject("FacebookTabButton"));
        ASSERT_TRUE(StepUntil(&InviteShown, 2.0));
        RunSeconds(0.3);
        KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", std::string("/tmp/invite_") + l.name + ".png");
        // The English sentence is the thing to rule out. The test does not hold the translated
        // words, so it shows only that the text was changed.
        EXPECT_NE(LabelText("FacebookConnectPageText"), "Log in to the social network to pick the friends you want to invite.");
        ASSERT_TRUE(ClickObject("WhatsappTabButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("WhatsupDetail"); }, 2.0));
        RunSeconds(0.3);
        KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", std::string("/tmp/invite_whatsapp_") + l.name + ".png");
        // WhatsApp is not on this machine: its dialog, and nothing shared.
        ASSERT_TRUE(ClickObject("WhatsupShareButton"));
        RunSeconds(0.5);
        EXPECT_FALSE(platform::ShareSheet::IsShown());
        KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", std::string("/tmp/invite_nowhatsapp_") + l.name + ".png");
        Message* dialog = nullptr;
        // The dialog is found by the end of its object's name, which stays English in both rounds,
        // while the title read below must be translated.
        for (auto* m : engine::FindObjectsOfType<Message>())
            if (m->gameObject()->activeInHierarchy() && m->gameObject()->name().ends_with("Whatsapp not found")) dialog = m;
        ASSERT_NE(dialog, nullptr) << "its dialog";
        EXPECT_NE(LabelText(dialog->transform()->Find("title")->gameObject()), "Whatsapp not found") << "in the language";
        ASSERT_FALSE(dialog->Buttons.empty());
        // The dialog has to be closed before InboxCloseButton is clicked underneath it.
        ClickOn(dialog->Buttons.front()->gameObject());
        RunSeconds(0.5);
        ASSERT_TRUE(ClickObject("InboxCloseButton"));
        ASSERT_TRUE(StepUntil([] { return !InboxUIHandler::isVisible; }, 3.0));
        RunSeconds(0.3);
        ASSERT_TRUE(ClickObject("TellAFriendButton"));   // the panel closes again
        RunSeconds(0.3);
    }
    // Back to English for the rest of the walk, with two frames for the labels to follow.
    Translations::SetCurrentLanguage(LanguageCode::EN);
    Step(2);

    // The inbox's tab row by keyboard: Tab to the invite tab, Return.
    for (int i = 0; i < 4 && !Shown("InboxButton"); ++i) {
        ASSERT_TRUE(ClickObject("NextEntriesButton"));
        RunSeconds(0.5);
    }
    ASSERT_TRUE(ClickObject("InboxButton"));
    // The invite tab was in use when the inbox was last closed, so the row's entry comes back to
    // it and not to the global chat as in the first test.
    ASSERT_TRUE(StepUntil(&PageShown, 5.0)) << "the inbox opens on the tab chosen last";
    RunSeconds(0.5);
    // Moves away from the invite tab first; otherwise the Return at the end would prove nothing,
    // as the page would already be open.
    ASSERT_TRUE(ClickObject("global_chat_button"));
    ASSERT_TRUE(StepUntil([] { return Shown("GlobalChatRoom") && !Shown("InvitePage"); }, 2.0));
    // The focus can be nowhere, so selected() is tested before its name is read.
    auto onInvite = [] {
        auto* go = engine::UIKeyNavigation::selected();
        return go && go->name() == "invite_button";
    };
    // The focus is looked at before each Tab, so the walk stops on the button and does not run
    // past it. The assertion after the loop covers the twelfth and last Tab.
    for (int i = 0; i < 12 && !onInvite(); ++i) {
        Press(engine::KeyCode::Tab);
        Step(1);
    }
    ASSERT_TRUE(onInvite());
    Press(engine::KeyCode::Return);
    // The inner tab is remembered as well: the Spanish round left the page on WhatsApp.
    ASSERT_TRUE(StepUntil([] { return PageShown() && Shown("WhatsupDetail"); }, 3.0));
}

} // namespace
