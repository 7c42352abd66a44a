// The club rooms screen as a player meets it: the garage's entry opens the join page; the
// player founds a private club and lands on its page; another player's join request shows on
// the requests tab's badge, is accepted and the new member shows at home; the play tab lists
// the club's rooms and its create buttons lead to the room creation page.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "devserver/HttpPost.h"
#include "devserver/InboxPeer.h"
#include "engine/AtomicFile.h"
#include "engine/Transform.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/PropertyTable.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "social/DriftClubManager.h"
#include "social/InboxManager.h"
#include "social/InviteItem.h"
#include "social/MemberItem.h"
#include "social/RequestItem.h"
#include "ui/GuiManager.h"

namespace {

class ClubRoomsPlaythrough : public GarageStartFixture {
protected:
    int imPort = 0;

    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
        std::string text;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(serverSettingsFile, text));
        imPort = nlohmann::json::parse(text)["im_ports"][0];
    }
    static int StandInPort() {
        const std::string url = ConfigFile::InAppVerificationServer();   // http://127.0.0.1:PORT/...
        const auto colon = url.find(':', url.find("//"));
        return colon == std::string::npos ? 0 : std::stoi(url.substr(colon + 1));
    }
    static nlohmann::json Post(const std::string& page, const std::vector<std::pair<std::string, std::string>>& fields) {
        const auto reply = HttpPost(StandInPort(), "/BrimhaltIAP/" + page, FormEncode(fields));
        EXPECT_TRUE(reply && reply->status == 200) << page;
        return nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
    }
    static DriftClubManager* Clubs() { return DriftClubManager::instance(); }
    static void Keep(const std::string& name) {
        KeepShot(Frame(), "BRIMHALT_CLUB_ROOMS_SHOTS", "/tmp/club_rooms_shots/" + name + ".png");
    }
    void OpenClubRooms() {
        // The row pages forward until the entry is on screen.
        for (int page = 0; page < 4 && !Shown("ClubRoomsButton"); ++page) {
            ASSERT_TRUE(ClickObject("NextEntriesButton"));
            StepUntil([] { return Shown("ClubRoomsButton"); }, 1.0);
        }
        ASSERT_TRUE(StepUntil([] { return Shown("ClubRoomsButton"); }, 3.0));
        RunSeconds(0.5);   // the page slides in
        ASSERT_TRUE(ClickObject("ClubRoomsButton"));
    }
    // The OK of the dialog up now.
    void Confirm() {
        ASSERT_TRUE(StepUntil([] { return GuiManager::lastMsg.get() != nullptr; }, 10.0));
        engine::Ref<engine::GameObject> dialog = GuiManager::lastMsg;
        auto* ok = dialog->transform()->Find("button 0");
        ASSERT_TRUE(ok);
        ClickOn(ok->gameObject());
        ASSERT_TRUE(StepUntil([dialog] { return !dialog; }, 5.0));
    }
    // The requests tab's badge is up.
    static bool BadgeShown() {
        auto* badge = Live("RequestsBadge");
        auto* notif = badge ? badge->transform()->Find("notif") : nullptr;
        return notif && notif->gameObject()->activeInHierarchy();
    }
    template <class Row>
    static Row* RowNamed(const std::string& list, const std::string& name) {
        auto* go = Live(list);
        if (!go) return nullptr;
        for (auto* row : go->GetComponentsInChildren<Row>(true)) {
            auto* label = row->name.get();
            if (label && label->text() == name && row->gameObject()->activeInHierarchy() &&
                row->transform()->localScale().y > 0.0f)
                return row;
        }
        return nullptr;
    }
};

TEST_F(ClubRoomsPlaythrough, FoundAClubAcceptARequestAndOpenTheClubRoomsCreatePage) {
    ASSERT_TRUE(GameData::Current());
    GameData::Current()->Level = 10.0f;
    // Another player's public club, listed on the join page.
    ASSERT_EQ(Post("club_create.jsp", {{"userID", "club-owner"}, {"accessToken", "t"}, {"name", "Harbour Kings"},
                                       {"isPublic", "True"}, {"memberName", "Kingpin"}, {"bundle", "b"}})["error"],
              "");
    OpenClubRooms();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Live("(DriftClub)") && Shown("ClubJoin"); }, 10.0));
    ASSERT_TRUE(StepUntil([] { return LabelText("clubCount") == "1"; }, 10.0)) << LabelText("clubCount");
    RunSeconds(0.5);
    Keep("join");
    EXPECT_TRUE(DevserverRequested("club_search_2.jsp"));
    EXPECT_EQ(LabelText(Live("ClubItem1")->transform()->Find("name")->gameObject()), "Harbour Kings");
    EXPECT_FALSE(Shown("ClubCreate"));
    ExpectGolden(Frame(), "tests/playthrough/golden/club_rooms_join.png");

    // Found a private club: a password makes it private.
    ASSERT_TRUE(ClickObject("ClubCreateTab"));
    ASSERT_TRUE(StepUntil([] { return Shown("ClubCreate") && Shown("CreateClubButton"); }, 3.0));
    EXPECT_FALSE(Shown("ClubJoin"));
    ASSERT_TRUE(ClickObject("NameInput"));
    Type("Night Owls");
    ASSERT_TRUE(ClickObject("PasswordInput"));
    Type("owl");
    Step(2);
    Keep("create");
    ASSERT_TRUE(ClickObject("CreateClubButton"));
    ASSERT_TRUE(StepUntil([] { return Clubs() && Clubs()->ownedClub; }, 10.0));
    Confirm();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Shown("ClubMine") && Shown("homePage"); }, 5.0));
    ASSERT_TRUE(StepUntil([] { return LabelText("clubName") == "Night Owls"; }, 10.0)) << LabelText("clubName");
    EXPECT_FALSE(Shown("ClubCreateOrJoin"));
    EXPECT_TRUE(Shown("RequestsTab"));   // the owner answers requests
    EXPECT_FALSE(BadgeShown());
    RunSeconds(0.5);
    Keep("home");
    ExpectGolden(Frame(), "tests/playthrough/golden/club_rooms_home.png");

    // Another player asks to join; the inbox brings the request to the badge.
    RawPeer peer(imPort, "peer-racer", "Peer Racer");
    const auto asked = Post("club_join.jsp", {{"userID", "peer-racer"}, {"accessToken", "t"}, {"club", "Night Owls"},
                                              {"password", ""}, {"name", "Peer Racer"}, {"bundle", "b"}});
    ASSERT_EQ(asked["error"], "");
    ASSERT_TRUE(StepUntil([] { return BadgeShown(); }, 15.0));
    EXPECT_EQ(LabelText(Live("RequestsBadge")->transform()->Find("notif/notif_label")->gameObject()), "1");
    // Closed, the screen leaves the garage, whose entry carries the same count; the entry opens
    // the club's page again.
    ASSERT_TRUE(ClickObject("CloseClubRooms"));
    ASSERT_TRUE(StepUntil([] { return !Live("(DriftClub)"); }, 5.0));
    ASSERT_TRUE(StepUntil([] {
        auto* badge = Live("ClubRoomsBadge");
        auto* notif = badge ? badge->transform()->Find("notif") : nullptr;
        return notif && notif->gameObject()->activeInHierarchy();
    }, 5.0));
    EXPECT_EQ(LabelText(Live("ClubRoomsBadge")->transform()->Find("notif/notif_label")->gameObject()), "1");
    RunSeconds(0.5);
    Keep("entry_badge");
    OpenClubRooms();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Shown("ClubMine") && LabelText("clubName") == "Night Owls"; }, 10.0));

    ASSERT_TRUE(ClickObject("RequestsTab"));
    ASSERT_TRUE(StepUntil([] { return RowNamed<RequestItem>("RequestList", "Peer Racer") != nullptr; }, 5.0));
    EXPECT_FALSE(Shown("homePage"));
    RunSeconds(0.3);
    Keep("requests");
    auto* row = RowNamed<RequestItem>("RequestList", "Peer Racer");
    ClickOn(row->transform()->Find("AcceptButton")->gameObject());
    ASSERT_TRUE(StepUntil([] { return RowNamed<RequestItem>("RequestList", "Peer Racer") == nullptr; }, 10.0));
    EXPECT_TRUE(DevserverRequested("club_join_response.jsp"));
    ASSERT_TRUE(StepUntil([] { return !BadgeShown(); }, 3.0));
    EXPECT_TRUE(InboxManager::instance()->clubJoinRequests.empty());

    // Home shows the new member.
    ASSERT_TRUE(ClickObject("HomeTab"));
    ASSERT_TRUE(StepUntil([] { return RowNamed<MemberItem>("MembersList", "Peer Racer") != nullptr; }, 15.0));

    // The club's rooms: the practice room's create button opens the room creation page with
    // both teams the club's.
    ASSERT_TRUE(ClickObject("PlayTab"));
    ASSERT_TRUE(StepUntil([] { return Shown("playPage"); }, 3.0));
    EXPECT_FALSE(Shown("homePage"));
    const std::string club = std::to_string(Clubs()->joinedClub->club_info->ID);
    EXPECT_EQ(NetworkLobby::PlayerTeam, club);
    RunSeconds(0.5);
    Keep("play");
    ExpectGolden(Frame(), "tests/playthrough/golden/club_rooms_play.png");
    ASSERT_TRUE(ClickObject("CreatePracticeButton"));
    EXPECT_EQ(NetworkLobby::RedTeamName.value_or("-"), club);
    EXPECT_EQ(NetworkLobby::BlueTeamName.value_or("-"), club);
    ASSERT_TRUE(StepUntil([] { return Shown("photon_CreateRoom") && Shown("TestTrack"); }, 20.0));
    RunSeconds(0.5);
    // The first press chooses the track, the second makes the room: a club practice room.
    ASSERT_TRUE(ClickObject("TestTrack"));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("TestTrack"));
    auto& client = GameRoomService::Client();
    ASSERT_TRUE(StepUntil([&] { return client.InRoom() && Shown("photon_multiplayer_players"); }, 30.0));
    EXPECT_EQ(PropertyOr<std::string>(client.RoomProperties(), "RedTeamName", ""), club);
    EXPECT_EQ(PropertyOr<std::string>(client.RoomProperties(), "BlueTeamName", ""), club);

    // The invite list holds the club's members: the new member with its invite control.
    ASSERT_TRUE(StepUntil([] { return RowNamed<InviteItem>("InviteRows", "Peer Racer") != nullptr; }, 10.0));
    EXPECT_TRUE(Shown("clubHeader"));
    EXPECT_FALSE(Shown("friendsHeader"));
    RunSeconds(0.5);
    Keep("invite");
    ExpectGolden(Frame(), "tests/playthrough/golden/club_rooms_invite.png");
    auto* invite = RowNamed<InviteItem>("InviteRows", "Peer Racer");
    ClickOn(invite->transform()->Find("Invite")->gameObject());
    Step(2);
    EXPECT_TRUE(invite->member->hasInvited);
    EXPECT_FALSE(invite->transform()->Find("Invite")->gameObject()->activeSelf());
    const auto received = peer.WaitFor("IMInvitation");
    ASSERT_TRUE(received);
    EXPECT_NE(received->find(client.RoomName()), std::string::npos) << *received;
}

} // namespace
