// A returning player opens the inbox from the garage's row and chooses its invite tab: the
// social network's login panel first, the share tab's button opens the share sheet and the
// stand-in counts the share under the page's link id; the tell-a-friend panel's invite button
// reaches the same tab.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "platform/ShareSheet.h"
#include "profile/GameData.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "support/ChildProcess.h"

namespace {

class InvitePlaythrough : public GarageStartFixture {
protected:
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port", "0",
                                     "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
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
    static bool Signed() {
        InboxManager* client = InboxManager::Current();
        return client && client->IsAlive() && InboxManager::authenticated();
    }
    static bool InviteShown() { return InboxUIHandler::isVisible && Shown("InvitePage") && Shown("FacebookConnectPage"); }
};

TEST_F(InvitePlaythrough, TheInboxsInviteTabSharesTheGamesLinkAndTheStandInCountsIt) {
    ASSERT_TRUE(NetUntil(&Signed, 15.0)) << "the inbox client signs in";
    // The row's pages, by its arrow, until the inbox's entry shows.
    for (int i = 0; i < 4 && !Shown("InboxButton"); ++i) {
        ASSERT_TRUE(ClickObject("NextEntriesButton"));
        RunSeconds(0.5);
    }
    ASSERT_TRUE(ClickObject("InboxButton"));
    ASSERT_TRUE(StepUntil([] { return InboxUIHandler::isVisible && Shown("GlobalChatRoom"); }, 5.0));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("invite_button"));
    ASSERT_TRUE(StepUntil(&InviteShown, 3.0)) << "not logged in to the social network: its login panel";
    EXPECT_FALSE(Shown("GlobalChatRoom"));
    RunSeconds(0.5);
    engine::Picture frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_page.png");
    ExpectGolden(frame, "tests/playthrough/golden/invite_page.png");
    EXPECT_TRUE(RectHasInk(frame, ObjectRect("FacebookConnectPageText").value_or(PixelRect{}), kTextInk));

    ASSERT_TRUE(ClickObject("ShareTabButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("ShareDetail") && !Shown("FacebookConnectPage"); }, 2.0));
    KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_share.png");
    ASSERT_TRUE(ClickObject("GeneralShareButton"));
    ASSERT_TRUE(platform::ShareSheet::IsShown());
    const std::string link = platform::ShareSheet::Current().url;
    const std::string prefix = ConfigFile::InAppVerificationServer() + "brimhaltinvitation.jsp?linkId=";
    ASSERT_EQ(link.rfind(prefix, 0), 0u) << link;
    const std::string id = link.substr(prefix.size());
    EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(platform::ShareSheet::Current().text, "Hey ... Play brimhalt");
    RunSeconds(0.3);
    KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_sheet.png");

    platform::ShareSheet::Choose("Mail");
    RunSeconds(0.3);
    EXPECT_EQ(log.CountContaining("Share result: Shared, selected app: Mail"), 1);
    ASSERT_TRUE(StepUntil([&] {
        if (!engine::GameObject::Find("uploader")) GameData::ForceUpload();
        return GameData::Current()->share_clicked[id] == 1;
    }, 20.0));
    EXPECT_TRUE(DevserverRequested("PostGameData"));
    EXPECT_TRUE(Shown("ShareDetail")) << "the page stays";
}

TEST_F(InvitePlaythrough, TheTellAFriendPanelsInviteButtonOpensTheInboxOnItsInviteTab) {
    ASSERT_TRUE(NetUntil(&Signed, 15.0)) << "the inbox client signs in";
    ASSERT_TRUE(ClickObject("TellAFriendButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("TellAFriend"); }, 2.0));
    RunSeconds(0.5);
    KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_tell_panel.png");
    ASSERT_TRUE(ClickObject("InviteFriendsButton"));
    ASSERT_TRUE(StepUntil(&InviteShown, 5.0));
    EXPECT_FALSE(Shown("GlobalChatRoom"));
    RunSeconds(0.5);
    KeepShot(Frame(), "BRIMHALT_KEEP_INVITE_SHOTS", "/tmp/invite_from_panel.png");
}

} // namespace
