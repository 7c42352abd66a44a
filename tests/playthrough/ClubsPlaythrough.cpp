// The club screens as a player meets them: the garage's clubs entry opens the join page; the
// player founds a private club, reads its PIN, reopens the screen by keyboard on the club's
// page, runs a gold event and sees its countdown and results; a second player joins with the
// PIN, shows in the member list and is kicked again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "devserver/HttpPost.h"
#include "engine/Transform.h"
#include "engine/ui/UICheckbox.h"
#include "engine/ui/UIKeyNavigation.h"
#include "social/DriftClubManager.h"
#include "social/MemberItem.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"

namespace {

class ClubsPlaythrough : public GarageStartFixture {
protected:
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
    static void Keep(const std::string& name) { KeepShot(Frame(), "BRIMHALT_CLUB_SHOTS", "/tmp/clubs_shots/" + name + ".png"); }

    void OpenClubs() {
        if (!Shown("DriftClubButton")) {
            ASSERT_TRUE(ClickObject("NextEntriesButton"));
        }
        ASSERT_TRUE(StepUntil([] { return Shown("DriftClubButton"); }, 3.0));
        ASSERT_TRUE(ClickObject("DriftClubButton"));
    }
    // Tab until the object has the selection; false after a full round.
    bool TabTo(const std::string& name) {
        for (int i = 0; i < 60; ++i) {
            if (engine::UIKeyNavigation::selected() == Live(name)) return true;
            Press(engine::KeyCode::Tab);
        }
        return false;
    }
    // The OK of the dialog up now.
    void Confirm() {
        ASSERT_TRUE(StepUntil([] { return GuiManager::lastMsg.get() != nullptr; }, 5.0));
        engine::Ref<engine::GameObject> dialog = GuiManager::lastMsg;
        auto* ok = dialog->transform()->Find("button 0");
        ASSERT_TRUE(ok);
        ClickOn(ok->gameObject());
        ASSERT_TRUE(StepUntil([dialog] { return !dialog; }, 5.0));
    }
    // The member row showing that member's name, or none.
    static MemberItem* RowOf(const std::string& name) {
        auto* list = Live("MembersList");
        if (!list) return nullptr;
        for (auto* row : list->GetComponentsInChildren<MemberItem>(true))
            if (row->member && row->member->name == name && row->gameObject()->activeInHierarchy()) return row;
        return nullptr;
    }
};

TEST_F(ClubsPlaythrough, FoundAClubRunAnEventAndKickAMemberWhoJoinedWithThePin) {
    // Another player's public club is listed on the join page.
    ASSERT_EQ(Post("club_create.jsp", {{"userID", "club-owner"}, {"accessToken", "t"}, {"name", "Harbour Kings"},
                                       {"isPublic", "True"}, {"memberName", "Kingpin"}, {"bundle", "b"}})["error"],
              "");
    OpenClubs();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Shown("JoinClub"); }, 10.0));
    RunSeconds(1.0);
    Keep("join");
    ExpectGolden(Frame(), "tests/playthrough/golden/club_join.png");
    EXPECT_EQ(LabelText(Live("ClubItem1")->transform()->Find("name")->gameObject()), "Harbour Kings");
    EXPECT_EQ(LabelText(Live("ClubItem1")->transform()->Find("members")->gameObject()), "1/12");
    EXPECT_TRUE(Shown("CreateButton"));
    EXPECT_FALSE(Shown("MyClubButton"));
    // The club rewards for a player without a club, closed by its button.
    ASSERT_TRUE(ClickObject("ClubRewardsButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("ClubRewardInfo"); }, 3.0));
    RunSeconds(0.3);
    Keep("rewards");
    auto* popup = Live("ClubRewardInfo")->transform();
    EXPECT_TRUE(popup->Find("Body/DefaultReward")->gameObject()->activeInHierarchy());
    EXPECT_FALSE(popup->Find("Body/OwnerReward")->gameObject()->activeInHierarchy());
    ClickOn(popup->Find("Body/RewardButton")->gameObject());
    ASSERT_TRUE(StepUntil([] { return !Live("ClubRewardInfo"); }, 3.0));
    EXPECT_TRUE(Shown("JoinClub"));
    EXPECT_TRUE(DevserverRequested("club_search_2.jsp"));

    // Found a private club: the keyboard reaches the create button.
    ASSERT_TRUE(TabTo("CreateButton"));
    Press(engine::KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return Shown("CreateClubPage"); }, 3.0));
    ASSERT_TRUE(ClickObject("NameInput"));
    Type("Night Owls");
    ASSERT_TRUE(ClickObject("PublicCheck"));
    Step(2);
    Keep("create");
    ASSERT_TRUE(ClickObject("SubmitClub"));
    ASSERT_TRUE(StepUntil([] { return Clubs() && Clubs()->ownedClub; }, 10.0));
    const std::string pin = Clubs()->ownedClub->club_info->password;
    EXPECT_FALSE(pin.empty());
    ASSERT_TRUE(StepUntil([] { return GuiManager::lastMsg.get() != nullptr; }, 5.0));
    RunSeconds(0.5);
    Keep("created");
    Confirm();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Shown("AlreadyRegisteredPage"); }, 3.0));
    EXPECT_EQ(LabelText("Label : yourclubinfo"), "Night Owls.\nPIN : " + pin);
    Keep("owner");

    // Escape closes the screen; the keyboard opens it again on the club's page.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("(DriftClub)"); }, 3.0));
    RunSeconds(0.5);
    ASSERT_TRUE(TabTo("DriftClubButton"));
    Press(engine::KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return Shown("MyClub") && Shown("ClubPage"); }, 10.0));
    RunSeconds(1.0);
    Keep("face");
    ExpectGolden(Frame(), "tests/playthrough/golden/club_face.png");
    EXPECT_EQ(LabelText("clubName"), "Night Owls");
    EXPECT_EQ(LabelText("clubPin"), "Password: " + pin);
    EXPECT_EQ(LabelText("totalMemberCount"), "1");
    EXPECT_TRUE(Shown("ManageButton"));
    EXPECT_FALSE(Shown("ReportButton"));
    // The club's information above the page, closed by its button.
    ASSERT_TRUE(ClickObject("InfoButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("ClubInfoPage"); }, 3.0));
    RunSeconds(0.3);
    Keep("info");
    EXPECT_EQ(LabelText("Value0"), "Night Owls");
    EXPECT_EQ(LabelText("Value4"), "1/12");
    ASSERT_TRUE(ClickObject("CloseInfo"));
    ASSERT_TRUE(StepUntil([] { return !Live("ClubInfoPage"); }, 3.0));
    EXPECT_TRUE(Shown("ClubPage"));

    // The event: its tiers open on Premium; Gold, a title, submit.
    ASSERT_TRUE(ClickObject("EventButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("CreateEventPage"); }, 3.0));
    EXPECT_TRUE(Shown("PremiumReward"));
    ASSERT_TRUE(ClickObject("Gold"));
    Step(2);
    EXPECT_TRUE(Shown("GoldReward"));
    ASSERT_TRUE(ClickObject("EventTitleInput"));
    Type("Owl Rally");
    Step(2);
    Keep("tiers");
    ExpectGolden(Frame(), "tests/playthrough/golden/club_event_tiers.png");
    ASSERT_TRUE(ClickObject("SubmitEvent"));
    ASSERT_TRUE(StepUntil([] { return Shown("EventPage"); }, 10.0));
    EXPECT_TRUE(DevserverRequested("event_upgrade.jsp"));
    ASSERT_TRUE(Clubs()->joinedClub && Clubs()->joinedClub->club_event);
    EXPECT_EQ(static_cast<int>(Clubs()->joinedClub->club_event->type), 2);
    EXPECT_EQ(LabelText("eventName"), "Owl Rally");
    RunSeconds(1.5);
    const std::string left = LabelText("eventTimeLeft");
    EXPECT_EQ(left.substr(0, 4), " 6d ") << left;
    // The reward panel comes first; its button shows the results, the player among them.
    ASSERT_TRUE(StepUntil([] { return Shown("rewardGUI"); }, 3.0));
    Keep("event_reward");
    ASSERT_TRUE(ClickObject("RewardButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("ResultsList"); }, 10.0));
    RunSeconds(0.5);
    Keep("event");
    ExpectGolden(Frame(), "tests/playthrough/golden/club_event.png");

    // A second player joins with the PIN; the update check brings the member in.
    ASSERT_EQ(Post("club_join.jsp", {{"userID", "second-player"}, {"accessToken", "t"}, {"club", "Night Owls"},
                                     {"password", pin}, {"name", "Racer Two"}, {"bundle", "b"}})["error"],
              "");
    ASSERT_TRUE(ClickObject("ClubButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("ClubPage"); }, 3.0));
    ASSERT_TRUE(StepUntil([] { return RowOf("Racer Two") != nullptr; }, 40.0));
    EXPECT_EQ(LabelText("totalMemberCount"), "2");
    RunSeconds(0.5);
    Keep("members");

    // Tick it on the settings half, kick it, and it is gone.
    ASSERT_TRUE(ClickObject("ManageButton"));
    Step(3);
    auto* row = RowOf("Racer Two");
    ASSERT_TRUE(row && row->select);
    ClickOn(row->select->gameObject());
    Step(2);
    EXPECT_TRUE(row->member->selected);
    ASSERT_TRUE(ClickObject("KickSelected"));
    Confirm();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([this] { return DevserverRequested("club_kick.jsp"); }, 5.0));
    ASSERT_TRUE(ClickObject("DoneButton"));
    EXPECT_TRUE(StepUntil([] { return RowOf("Racer Two") == nullptr && LabelText("totalMemberCount") == "1"; }, 15.0));
}

} // namespace

namespace {

// The pages in Arabic and in Spanish: the join page, the founding, the club's page and the
// event tiers read in the language (looked at on the kept shots).
TEST_F(ClubsPlaythrough, ThePagesReadInArabicAndSpanish) {
    const struct {
        LanguageCode language;
        const char* name;
    } languages[] = {{LanguageCode::AR, "ar"}, {LanguageCode::ES, "es"}};
    bool founded = false;
    for (const auto& l : languages) {
        SCOPED_TRACE(l.name);
        Translations::SetCurrentLanguage(l.language);
        Step(2);
        OpenClubs();
        if (HasFatalFailure()) break;
        // The player's club opens on its page; the join page is a button away.
        ASSERT_TRUE(StepUntil([founded] { return Shown(founded ? "ClubPage" : "JoinClub"); }, 10.0));
        if (founded) {
            ASSERT_TRUE(ClickObject("FindClubsButton"));
            ASSERT_TRUE(StepUntil([] { return Shown("JoinClub"); }, 3.0));
        }
        RunSeconds(0.5);
        Keep(std::string("join_") + l.name);
        const std::string entry = founded ? "MyClubButton" : "CreateButton";
        ASSERT_TRUE(Shown(entry));
        EXPECT_NE(LabelText(Live(entry)->transform()->Find("Label")->gameObject()), founded ? "My club" : "Create club");
        if (!founded) {
            ASSERT_TRUE(ClickObject("CreateButton"));
            ASSERT_TRUE(StepUntil([] { return Shown("CreateClubPage"); }, 3.0));
            RunSeconds(0.3);
            Keep(std::string("create_") + l.name);
            ASSERT_TRUE(ClickObject("NameInput"));
            Type("Dune Riders");
            ASSERT_TRUE(ClickObject("SubmitClub"));
            Confirm();
            if (HasFatalFailure()) break;
            ASSERT_TRUE(StepUntil([] { return Shown("AlreadyRegisteredPage"); }, 3.0));
            ASSERT_TRUE(ClickObject("OwnerBackButton"));
            ASSERT_TRUE(StepUntil([] { return Shown("MyClubButton"); }, 3.0));
            founded = true;
        }
        ASSERT_TRUE(ClickObject("MyClubButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("ClubPage"); }, 3.0));
        RunSeconds(0.5);
        Keep(std::string("face_") + l.name);
        ASSERT_TRUE(ClickObject("EventButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("CreateEventPage"); }, 3.0));
        RunSeconds(0.3);
        Keep(std::string("tiers_") + l.name);
        Press(engine::KeyCode::Escape);
        ASSERT_TRUE(StepUntil([] { return !Live("(DriftClub)"); }, 3.0));
        RunSeconds(0.3);
    }
    Translations::SetCurrentLanguage(LanguageCode::EN);
}

} // namespace
