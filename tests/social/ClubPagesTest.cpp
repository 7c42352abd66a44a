// The club pages' decisions (tables over the rules) and the pages themselves against the club
// client on a loopback server: the host's page choice, the my-club faces, the rows, the create
// and join pages and the event pages with their submit.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ClubFixture.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/Gallery.h"
#include "platform/GalleryPicker.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "engine/ui/UICheckbox.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "social/BuyEventPage.h"
#include "social/ClubItem.h"
#include "social/ClubPageRules.h"
#include "social/CreateClub.h"
#include "social/CreateEvent.h"
#include "social/JoinClub.h"
#include "social/MemberItem.h"
#include "social/RewardInfo.h"
#include "race_view/hud/progressBarGUI.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"
#include "ui/UIInputDynamic.h"
#include "ui/UITextureDynamic.h"

using json = nlohmann::json;
using engine::GameObject;

namespace {

// ---- rules

TEST(ClubEventPages, TheCountdownWritesDaysHoursMinutesAndSecondsOnlyWhenTheSecondChanges) {
    // Every text starts with a space, and units that are zero are still written. 3725 seconds are
    // 3600 + 2 * 60 + 5, so one hour, two minutes and five seconds; 86399 is one second short of a
    // day and must not round up to "1d".
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{2 * 86400 + 5 * 3600 + 17, " 2d 5h 0m 17s"}, {3725, " 0d 1h 2m 5s"}, {0, " 0d 0h 0m 0s"},
                 {86399, " 0d 23h 59m 59s"}};
    for (const auto& c : cases) EXPECT_EQ(club_pages::CountdownText(c.seconds), c.text) << c.seconds;
    // WriteCountdown remembers the second it last wrote in this variable. It starts at -1, which
    // no countdown here uses, so the first call writes. The second call with 10 returns false and
    // must leave the text alone, which the "kept" marker proves.
    std::int64_t last = -1;
    std::string text;
    EXPECT_TRUE(club_pages::WriteCountdown(10, last, text));
    text = "kept";
    EXPECT_FALSE(club_pages::WriteCountdown(10, last, text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(club_pages::WriteCountdown(9, last, text));
    EXPECT_EQ(text, " 0d 0h 0m 9s");
}

TEST(ClubEventPages, TierPicturesTheTierPageAndTheRewardBar) {
    // The preselected tier is one above the event's, held between 1 and 3: no event (-1) gives 1,
    // tier 1 gives 2, and tier 3 stays at 3 because nothing lies above it. A type outside the
    // known tiers, such as 7, falls back to the plain "event" picture.
    const struct {
        int type;
        const char* picture;
        int preselected;
    } tiers[] = {{-1, "event", 1}, {0, "event", 1}, {1, "event_silver", 2}, {2, "event_gold", 3}, {3, "event_plat", 3},
                 {7, "event", 3}};
    for (const auto& t : tiers) {
        EXPECT_EQ(club_pages::EventImageName(t.type), t.picture) << t.type;
        EXPECT_EQ(club_pages::PreselectedTier(t.type), t.preselected) << t.type;
    }
    // A club without an event record passes null and gets the same picture as a free event.
    EXPECT_EQ(club_pages::EventImageName(nullptr), "event");
    // The action button: every tier without an event, only tiers above the event's.
    for (int tier = 0; tier < 4; ++tier) {
        EXPECT_TRUE(club_pages::BuyButtonShown(-1, tier));
        EXPECT_EQ(club_pages::BuyButtonShown(1, tier), tier > 1) << tier;
        EXPECT_FALSE(club_pages::BuyButtonShown(3, tier));
    }
    // The bar is full at 25000 points and the share is cut to a whole percent: 12500 gives 50, and
    // 24999 gives 99, not 100. Points above the goal stop at 100, and negative points count as 0.
    const std::pair<int, int> bars[] = {{12500, 50}, {30000, 100}, {-40, 0}, {0, 0}, {24999, 99}};
    for (const auto& [points, reach] : bars) EXPECT_EQ(club_pages::ProgressToReach(points), reach) << points;
}

TEST(ClubRows, ListWindowsOrdersAndPresence) {
    // Row i shows entry index + i - 1; the first row is the spare.
    const struct {
        // At index 2, row 3 shows entry 2 + 3 - 1 = 4, the last of five. Row 4 would need entry 5
        // and gets -1, the answer for a row with nothing to show. An empty list gives -1 for row 1
        // as well.
        int index, row, count, entry;
    } windows[] = {{0, 0, 5, -1}, {0, 1, 5, 0}, {2, 3, 5, 4}, {2, 4, 5, -1}, {0, 1, 0, -1}};
    for (const auto& w : windows) EXPECT_EQ(club_pages::RowEntry(w.index, w.row, w.count), w.entry) << w.index << "," << w.row;

    std::vector<GetScorePlayer3> results(4);
    // p0 and p2 tie at 5 and must keep the order they came in, so the sort has to be stable as
    // well as descending.
    const int scores[] = {5, 9, 5, 1};
    for (int i = 0; i < 4; ++i) {
        results[static_cast<std::size_t>(i)].name = "p" + std::to_string(i);
        results[static_cast<std::size_t>(i)].score = scores[i];
    }
    std::vector<std::string> order;
    for (const auto& r : club_pages::SortedResults(results)) order.push_back(r.name);
    EXPECT_EQ(order, (std::vector<std::string>{"p1", "p0", "p2", "p3"}));

    std::vector<std::shared_ptr<DriftClub>> clubs;
    for (const auto& [name, points] : std::vector<std::pair<std::string, int>>{{"a", 500}, {"b", 500}, {"c", 900}}) {
        clubs.push_back(std::make_shared<DriftClub>());
        clubs.back()->name = name;
        clubs.back()->point = points;
    }
    // SortedClubs has to drop a null entry: the loop below reads each club's name without a check,
    // and the expected order has three names for four entries.
    clubs.push_back(nullptr);
    order.clear();
    for (const auto& c : club_pages::SortedClubs(clubs)) order.push_back(c->name);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));

    using club_pages::Presence;
    // Statuses without a picture of their own map to Hidden, while 6 shows as Online just as 2
    // does.
    const std::pair<int, Presence> statuses[] = {{0, Presence::Offline}, {1, Presence::Hidden}, {2, Presence::Online},
                                                 {3, Presence::Away},    {4, Presence::Hidden}, {5, Presence::Hidden},
                                                 {6, Presence::Online}};
    for (const auto& [status, presence] : statuses) EXPECT_EQ(club_pages::PresenceOf(status), presence) << status;
}

TEST(ClubCreateJoin, SearchButtonsAndTheClubTexts) {
    // The button hides when the typed text equals the last search, since asking again would bring
    // nothing new. An empty field shows it even when the last search was empty too.
    const struct {
        const char* typed;
        const char* last;
        bool search;
    } cases[] = {{"", "", true}, {"owls", "owls", false}, {"owl", "owls", true}, {"", "owls", true}};
    for (const auto& c : cases) EXPECT_EQ(club_pages::SearchButtonShown(c.typed, c.last), c.search) << c.typed;
    DriftClub club;
    club.name = "Owls";
    club.password = "1234";
    club.isPublic = true;
    EXPECT_EQ(club_pages::CreatedClubMessage(club), "Owls Club created successfully.");
    EXPECT_EQ(club_pages::OwnedClubText(club), "Owls");
    // Turning the club private adds the password to both texts; while the club was public the same
    // password was left out.
    club.isPublic = false;
    EXPECT_EQ(club_pages::CreatedClubMessage(club), "Owls Club created successfully.\n Your Password is : 1234");
    EXPECT_EQ(club_pages::OwnedClubText(club), "Owls.\nPIN : 1234");
}

// ---- pages against the club client

class ClubPages : public ClubFixture {
protected:
    void SetUp() override {
        ClubFixture::SetUp();
        // The club answers use longer ids such as "me_#$_com.tavrosk.brimhalt". This short id is
        // what makes the pages see that member as the player.
        ConfigFile::SetUserId("me");
    }
    // The player's club as the service sends it: owned or joined, with members and an event type.
    void HoldClub(bool owner, int eventType, std::vector<std::string> members = {"me_#$_com.tavrosk.brimhalt", "b_#$_x"}) {
        // An event type of -1 means no event at all, while 0 is a real event of the lowest tier.
        // That is why the test is >= 0 here and below.
        json club = ClubInfo(5, "Owls", owner ? "me_#$_com.tavrosk.brimhalt" : "boss_#$_x", members, eventType >= 0);
        if (eventType >= 0) {
            club["club_event"]["type"] = eventType;
            club["club_event"]["title"] = "Rally";
            club["club_event"]["end"] = "9999999999999";
        }
        club["club_info"]["isPublic"] = false;
        club["club_info"]["password"] = "4321";
        // The joined club is sent in both cases; club_own is null when the player is just a
        // member. The replies have to be registered before Started(), whose first request reads
        // them.
        json info = {{"error", ""}, {"club_join", club}, {"club_own", owner ? club : json()}};
        http.On(Store("club_info.jsp"), LoopbackReply::Ok(info.dump()));
        http.On(Store("club_search_2.jsp"), LoopbackReply::Ok(R"({"error": "", "driftClubs": []})"));
        Started();
    }
    static GameObject* Page(const std::string& name, GameObject* parent) {
        auto* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        // A page starts hidden, so one that is active later must have been shown by the code under
        // test. Callers that need an active object switch it on themselves.
        go->SetActive(false);
        return go;
    }
    // The first caption of the message up now.
    static std::string Caption() {
        auto* caption = GuiManager::lastMsg ? GuiManager::lastMsg->transform()->Find("caption 0") : nullptr;
        auto* label = caption ? caption->gameObject()->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "<none>";
    }
    static engine::UILabel* LabelOn(GameObject* parent, const std::string& name) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<engine::UILabel>();
    }
};

using ClubHost = ClubPages;

TEST_F(ClubHost, ItOpensMyClubWithAJoinedClubElseTheJoinPage) {
    // Both cases run in one test, so each pass builds its own manager and host and destroys them
    // at the end.
    for (const bool joined : {true, false}) {
        SCOPED_TRACE(joined);
        if (joined) {
            HoldClub(false, -1);
        } else {
            http.On(Store("club_info.jsp"), LoopbackReply::Ok(R"({"error": ""})"));
            Started();
        }
        auto* root = GameObject::Create("(DriftClub)");
        auto* host = root->AddComponent<DriftClubUIHandler>();
        host->createClub = Page("create", root);
        host->joinClub = Page("join", root);
        host->myClub = Page("my", root);
        host->createEvent = Page("event", root);
        Frame();
        // The host picks its page some time after its start, not in its first frame, so time has
        // to pass before the checks.
        Run(1.0);
        EXPECT_EQ(host->myClub->activeSelf(), joined);
        EXPECT_EQ(host->joinClub->activeSelf(), !joined);
        // EnableTab(none) hides every page, as DisableAll does.
        host->EnableTab(nullptr);
        EXPECT_TRUE(host->AllPagesHidden());
        // Opens a page first, so DisableAll has something to hide.
        host->EnableTab(host->createClub.get());
        host->DisableAll();
        EXPECT_TRUE(host->AllPagesHidden());
        // The join page: the club's chat channel is left first, only with a club.
        ChatManager::LeftChannels.clear();
        host->GotoJoinClub();
        Run(0.25);
        EXPECT_TRUE(host->joinClub->activeSelf());
        // Leaving the chat channel happens only with a joined club; the entry's first part is the
        // club's name.
        EXPECT_EQ(ChatManager::LeftChannels.size(), joined ? 1u : 0u);
        if (joined) {
            EXPECT_EQ(ChatManager::LeftChannels[0].first, "Owls");
        }
        // Destroys both objects and runs a frame so that they are gone before the next pass makes
        // its own manager and host.
        engine::Destroy(root);
        engine::Destroy(manager->gameObject());
        Frame();
    }
}

TEST_F(ClubHost, WithoutAConnectionItShowsTheOfflineBanner) {
    Started();
    // The connection goes after the manager has its first answer, so it is the host that meets the
    // offline state as it opens.
    Offline();
    auto* root = GameObject::Create("(DriftClub)");
    auto* host = root->AddComponent<DriftClubUIHandler>();
    host->joinClub = Page("join", root);
    Frame();
    Run(0.5);
    EXPECT_FALSE(host->joinClub->activeSelf());
    EXPECT_EQ(BannerName(), "Messages/DriftClubIsNotAvailableInOffline");
}

// A my-club page with the widgets its faces write.
class MyClubPage : public ClubPages {
protected:
    MyClub* page = nullptr;
    GameObject* root = nullptr;
    void Build() {
        root = GameObject::Create("MyClub");
        // Keeps the page from running while its widgets are still unset. A test switches the root
        // on once Build is done.
        root->SetActive(false);
        page = root->AddComponent<MyClub>();
        page->clubPage = Page("club", root);
        page->eventPage = Page("event", root);
        page->normalPage = Page("normal", page->clubPage.get());
        page->settingsPage = Page("settings", page->clubPage.get());
        for (auto* field : {&page->clubName, &page->clubPoints, &page->clubRank, &page->clubPin, &page->totalMemberCount,
                            &page->onlineMemberCount, &page->eventName, &page->eventPoints, &page->eventTimeLeft})
            *field = LabelOn(root, "label");
        auto* lock = Page("lock", root);
        // The lock starts active, unlike the other pages, so that for a plain member the test can
        // see the page hide it.
        lock->SetActive(true);
        auto* lockPicture = Page("lockImage", lock);
        lockPicture->SetActive(true);
        page->lockImage = lockPicture->AddComponent<UITextureDynamic>();
        page->lockLabel = Page("lockLabel", lock);
        page->unlockLabel = Page("unlockLabel", lock);
        page->eventMessage = Page("eventMessage", root)->AddComponent<UILabelDynamic>();
        page->eventMessage->gameObject()->SetActive(true);
        for (auto* button : {&page->reportButton, &page->infoButton, &page->kickButton, &page->upgradeEventButton,
                             &page->rewardGUI})
            *button = Page("button", root);
        // Made without a picture component. The page adds one when it shows the event, and the
        // event face test reads the file name from it.
        page->eventImage = Page("eventImage", page->eventPage.get());
    }
};

TEST_F(MyClubPage, OwnerAndMemberSeeTheirToolsOverTheClubsEventTiers) {
    // Upgrade is shown to an owner whose event still has a tier above it, so tier 0 has the button
    // and tier 3 has not. The password is shown to the owner alone, with or without an event. A
    // member without an event reads "No Event" where the owner is offered "Create Event".
    const struct {
        bool owner;
        int event;
        const char* message;
        bool upgrade, pin;
    } cases[] = {{true, -1, "Create Event", false, true}, {true, 0, "Play Event", true, true},
                 {true, 3, "Play Event", false, true},    {false, -1, "No Event", false, false},
                 {false, 2, "Play Event", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.owner) + " " + std::to_string(c.event));
        HoldClub(c.owner, c.event);
        Build();
        root->SetActive(true);
        Frame();
        EXPECT_TRUE(page->clubPage->activeSelf());
        EXPECT_EQ(page->eventMessage->TextKey(), c.message);
        EXPECT_EQ(page->upgradeEventButton->activeSelf(), c.upgrade);
        EXPECT_EQ(page->clubPin->gameObject()->activeSelf(), c.pin);
        if (c.pin) {
            EXPECT_EQ(page->clubPin->text(), "Password: 4321");
        }
        // The kick and report buttons exclude each other: the owner may kick, and everyone else
        // may report the club.
        EXPECT_EQ(page->kickButton->activeSelf(), c.owner);
        EXPECT_EQ(page->reportButton->activeSelf(), !c.owner);
        // The lock picture sits on a child, so it is the parent, which holds the lock and both of
        // its labels, that is checked for being shown.
        EXPECT_EQ(page->lockImage->gameObject()->transform()->parent()->gameObject()->activeSelf(), c.owner);
        EXPECT_EQ(page->totalMemberCount->text(), "2");
        // The kick: none ticked opens the no-member dialog, three ticked names their count.
        page->OnMembersKick();
        EXPECT_EQ(MessageName(), "Messages/NoMemberSelected");
        // Closes the dialog, so the next case cannot pass on the message left over from this one.
        GuiManager::DestroyLastMessage();
        Frame();
        engine::Destroy(root);
        engine::Destroy(manager->gameObject());
        Frame();
    }
}

TEST_F(MyClubPage, TheEventFaceCountsDownAndAnUnreadableEndLeavesItIdle) {
    HoldClub(true, 1);
    Build();
    root->SetActive(true);
    Frame();
    // An end two days, five hours and seventeen seconds ahead.
    const std::int64_t now = wallMs.load();
    // The end is stored as text in milliseconds on the manual clock. Two days, five hours and
    // seventeen seconds are 190817 seconds, which the countdown must split into the same parts
    // again.
    manager->joinedClub->club_event->end = std::to_string(now + (2 * 86400 + 5 * 3600 + 17) * 1000LL);
    page->ShowEventPage();
    EXPECT_TRUE(page->eventPage->activeSelf());
    EXPECT_EQ(page->eventName->text(), "Rally");
    EXPECT_EQ(page->eventPoints->text(), "Points : 0");
    EXPECT_EQ(page->eventTimeLeft->text().size(), 19u) << "the date and time first";
    // ShowEventPage writes the end as a date and time of 19 characters. The countdown replaces
    // that text at the page's next update, so a frame has to run between the two checks.
    Frame();
    EXPECT_EQ(page->eventTimeLeft->text(), " 2d 5h 0m 17s");
    // Opening the event page stores this mark as the text "true" and shows the reward window.
    EXPECT_EQ(engine::PlayerPrefs::GetString("EventRewardShown"), "true");
    EXPECT_TRUE(page->rewardGUI->activeSelf());
    // An end that is not a number: logged, the countdown idle.
    manager->joinedClub->club_event->end = "soon";
    // Showing the page again makes it read the end anew. Text that is not a number must neither
    // throw nor leave the old countdown standing: the label is emptied and the problem logged.
    page->ShowEventPage();
    Frame();
    EXPECT_EQ(page->eventTimeLeft->text(), "");
    EXPECT_TRUE(log.Contains("the event's end is not a time"));
    // The event picture is the tier's.
    EXPECT_EQ(page->eventImage->GetComponent<UITextureDynamic>()->File(), "event_silver");
}

TEST_F(MyClubPage, PlayEventStoresTheClubEventAndPressesQuickMatch) {
    HoldClub(false, 1);
    Build();
    // The page is given no reference to this object and finds it by its name, so the name has to
    // match exactly.
    auto* quick = GameObject::Create("MultiplayerQuickPlay");
    // Stands in for the quick match button. It answers the "OnClick" message and counts the
    // presses, so a double press would be noticed too.
    struct Pressed : engine::Behaviour {
        int presses = 0;
        Pressed() { RegisterMessage("OnClick", &Pressed::Press); }
        void Press() { ++presses; }
    };
    auto* pressed = quick->AddComponent<Pressed>();
    page->PlayEvent();
    // The mark is stored as the text "true", not as a number, and has to be read back the same
    // way.
    EXPECT_EQ(engine::PlayerPrefs::GetString("ClubEvent"), "true");
    EXPECT_EQ(pressed->presses, 1);
}

// ---- rows

using ClubRowPages = ClubPages;

TEST_F(ClubRowPages, ClubRowsShowTheirClubAndCollapseWithout) {
    auto* go = GameObject::Create("row");
    // A height of 2 instead of the usual 1 shows that Setup keeps the row's own scale and does not
    // reset it to 1.
    go->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});
    auto* row = go->AddComponent<ClubItem>();
    row->rank = LabelOn(go, "rank");
    row->name = LabelOn(go, "name");
    row->members = LabelOn(go, "members");
    auto* flag = GameObject::Create("flag");
    flag->transform()->SetParent(go->transform(), false);
    row->flag = flag->AddComponent<UITextureDynamic>();
    auto club = std::make_shared<DriftClub>();
    club->name = "Owls";
    club->memberCount = 7;
    // The second argument is the place in the list, counted from 0: it is stored on the club as
    // clubIndex and shown plus one, so 3 reads as rank "4".
    row->Setup(club, 3);
    EXPECT_EQ(row->members->text(), "7/12");
    EXPECT_EQ(row->rank->text(), "4");
    EXPECT_EQ(club->clubIndex, 3);
    // A club without a country gets the "ZD" flag instead of an empty file name.
    EXPECT_EQ(row->flag->File(), "flags/flag_ZD");
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 2.0f);
    club->country = "EG";
    row->Setup(club, 3);
    EXPECT_EQ(row->flag->File(), "flags/flag_EG");
    // A row without a club is squeezed to height 0 and not deactivated; its width stays as it was.
    row->Setup(nullptr, -1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 0.0f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
}

TEST_F(ClubRowPages, MemberRowsShowOwnerToolsBadgesAndPresence) {
    // Kick and gift are shown to an owner on the rows of others, never on the owner's own row. The
    // leader icon follows the club's owner id, which HoldClub sets to "me" or "boss". So the same
    // member "b" has tools in one case and none in the other.
    const struct {
        bool owner;
        const char* member;
        bool kick, leader, me;
    } cases[] = {{true, "me_#$_com.tavrosk.brimhalt", false, true, true},
                 {true, "b_#$_x", true, false, false},
                 {false, "boss_#$_x", false, true, false},
                 {false, "b_#$_x", false, false, false}};
    // The player's own row shows this stored name in place of the one in the member list.
    engine::PlayerPrefs::SetString("playerName", "Stored Me");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + (c.owner ? " owner" : " member"));
        // The club has to list all three ids, because the cases pick their member from them.
        HoldClub(c.owner, -1, {"me_#$_com.tavrosk.brimhalt", "b_#$_x", "boss_#$_x"});
        auto* go = GameObject::Create("row");
        auto* row = go->AddComponent<MemberItem>();
        row->name = LabelOn(go, "name");
        for (auto* part : {&row->kickButton, &row->giftButton, &row->leaderIcon, &row->meHighlighter, &row->playButton,
                           &row->statusOff, &row->statusON, &row->statusAway})
            *part = Page("part", go);
        auto member = std::make_shared<DriftClubMember>();
        member->profileID = c.member;
        member->name = "Listed";
        row->Setup(member, 0);
        EXPECT_EQ(row->kickButton->activeSelf(), c.kick);
        EXPECT_EQ(row->giftButton->activeSelf(), c.kick);
        EXPECT_EQ(row->leaderIcon->activeSelf(), c.leader);
        EXPECT_EQ(row->meHighlighter->activeSelf(), c.me);
        EXPECT_FALSE(row->playButton->activeSelf());
        EXPECT_EQ(row->name->text(), c.me ? "Stored Me" : "Listed");
        // Before any status has arrived a member counts as offline.
        EXPECT_TRUE(row->statusOff->activeSelf());
        // Presence: another user's changes nothing; 4 hides all three.
        row->UpdateStatus("someone", 2);
        EXPECT_TRUE(row->statusOff->activeSelf());
        // The row compares the id with its own member's before it changes a picture; this time it
        // matches, so the online picture appears.
        row->UpdateStatus(c.member, 2);
        EXPECT_TRUE(row->statusON->activeSelf());
        row->UpdateStatus(c.member, 4);
        EXPECT_FALSE(row->statusOff->activeSelf() || row->statusON->activeSelf() || row->statusAway->activeSelf());
        // A member without a room to join ends the join with a log line.
        row->OnPlay();
        Frame();
        EXPECT_TRUE(log.Contains("the member has no room to join"));
        engine::Destroy(go);
        engine::Destroy(manager->gameObject());
        Frame();
    }
}

// ---- create and join

using ClubCreateJoinPages = ClubPages;

TEST_F(ClubCreateJoinPages, AnEmptyNameIsRefusedAndTheFormCreates) {
    Started();
    http.On(Store("club_create.jsp"),
            LoopbackReply::Ok(json{{"error", ""},
                                   {"club", ClubInfo(9, "Owls", "me_#$_com.tavrosk.brimhalt", {"me_#$_com.tavrosk.brimhalt"})}}
                                  .dump()));
    auto* root = GameObject::Create("create");
    // The form stays off until its fields are set, so its first run finds the inputs and both
    // pages.
    root->SetActive(false);
    auto* page = root->AddComponent<CreateClub>();
    for (auto* input : {&page->nameInput, &page->titleInput, &page->descInput})
        *input = Page("input", root)->AddComponent<engine::UIInput>();
    page->isPublic = Page("public", root)->AddComponent<engine::UICheckbox>();
    page->createClubPage = Page("form", root);
    page->alreadyRegisteredPage = Page("owner", root);
    // The page gets no field for this label and looks for it under the page that tells of an owned
    // club, so its name matters.
    LabelOn(page->alreadyRegisteredPage.get(), "Label : yourclubinfo");
    root->SetActive(true);
    Frame();
    EXPECT_TRUE(page->createClubPage->activeSelf());
    page->OnSubmit();
    Settle();
    // An empty name has to be caught before anything is sent; the count proves that the server was
    // not asked.
    EXPECT_EQ(http.Count(Store("club_create.jsp")), 0);
    EXPECT_EQ(MessageName(), "Messages/OKMessage");
    EXPECT_EQ(Caption(), "Name is missing");
    // Removes the refusal, so the caption read after the second submit must come from a new
    // message.
    GuiManager::DestroyLastMessage();
    Frame();
    page->nameInput->SetText("Owls");
    page->titleInput->SetText("Night");
    page->OnSubmit();
    Settle();
    // This one is an ASSERT because the next line takes the first request, which would not exist
    // if nothing had been sent.
    ASSERT_EQ(http.Count(Store("club_create.jsp")), 1);
    const auto sent = http.RequestsTo(Store("club_create.jsp"))[0];
    EXPECT_EQ(sent.Field("name"), "Owls");
    EXPECT_EQ(sent.Field("title"), "Night");
    // ClubInfo builds a public club, so the message ends without a password.
    EXPECT_EQ(Caption(), "Owls Club created successfully.");
    // Confirming the message swaps the form for the page that tells of the owned club.
    page->OnCreateClubOK();
    EXPECT_FALSE(page->createClubPage->activeSelf());
    EXPECT_TRUE(page->alreadyRegisteredPage->activeSelf());
}

TEST_F(ClubCreateJoinPages, TheJoinPageListsTheSearchByPointsAndSwitchesItsButtons) {
    Started();
    json reply = {{"error", ""}, {"driftClubs", json::array()}};
    // "a" and "b" tie on points and the best club comes last, so the test sees both the sorting
    // and the kept order of equals.
    for (const auto& [name, points] : std::vector<std::pair<std::string, int>>{{"a", 500}, {"b", 500}, {"c", 900}})
        reply["driftClubs"].push_back({{"club", {{"name", name}, {"point", points}, {"ownerId", "x"}}}, {"count", 3}});
    // Registered after Started() and before the page is switched on, because the page sends its
    // first search when it starts.
    http.On(Store("club_search_2.jsp"), LoopbackReply::Ok(reply.dump()));
    auto* root = GameObject::Create("join");
    root->SetActive(false);
    auto* page = root->AddComponent<JoinClub>();
    page->searchInput = Page("input", root)->AddComponent<engine::UIInput>();
    page->searchButton = Page("search", root);
    page->resetButton = Page("reset", root);
    page->myclubButton = Page("my", root);
    page->createButton = Page("create", root);
    auto* listGo = Page("list", root);
    listGo->SetActive(true);
    page->betterList = listGo->AddComponent<BetterList>();
    // The list tells this object when its rows need filling, so it has to be the one that carries
    // JoinClub.
    page->betterList->UpdateItemsTarget = root;
    // The list holds one row more than it shows: four row objects for three visible ones, the
    // first being the spare.
    page->betterList->rowsCount = 3;
    std::vector<ClubItem*> rows;
    for (int i = 0; i < 4; ++i) {
        auto* row = Page("row", listGo);
        row->SetActive(true);
        rows.push_back(row->AddComponent<ClubItem>());
        rows.back()->rank = LabelOn(row, "rank");
    }
    root->SetActive(true);
    Settle();
    EXPECT_TRUE(page->createButton->activeSelf());
    EXPECT_FALSE(page->myclubButton->activeSelf());
    // Stops here if the answer was not read, because the rows checked next would have no club to
    // look into.
    ASSERT_EQ(page->clubs.size(), 3u);
    // Row 1 shows entry 0, which is "c" with 900 points, and entry 0 reads as rank "1". The tied
    // clubs follow in the order they were sent.
    EXPECT_EQ(rows[1]->club->name, "c");
    EXPECT_EQ(rows[1]->rank->text(), "1");
    EXPECT_EQ(rows[2]->club->name, "a");
    EXPECT_EQ(rows[3]->club->name, "b");
    EXPECT_FALSE(rows[0]->club);
    // The search and reset buttons follow the typed text.
    EXPECT_TRUE(page->searchButton->activeSelf());
    page->searchInput->SetText("own");
    // The search remembers "own" as the last text. Typed and last text are then equal, so the
    // search button hides and the reset button shows, until an edit makes them differ again.
    page->DoSearch();
    EXPECT_FALSE(page->searchButton->activeSelf());
    EXPECT_TRUE(page->resetButton->activeSelf());
    page->searchInput->SetText("ow");
    page->OnSearchInputChanged();
    EXPECT_TRUE(page->searchButton->activeSelf());
    Settle();
    // The field already holds "ow" when this request is checked. The search must carry the text as
    // it was when DoSearch ran.
    EXPECT_EQ(http.RequestsTo(Store("club_search_2.jsp")).back().Field("txtSearch"), "own");
}

// ---- event pages

class ClubEventPagesTest : public ClubPages {
protected:
    BuyEventPage* tiers = nullptr;
    GameObject* tiersRoot = nullptr;
    // Builds the four tiers with tabs and rewards in the same order, from 0 for free to 3 for
    // platinum. That index is also the event type the service uses, so reordering one of the
    // arrays would break the checks on tiers.
    void BuildTiers() {
        tiersRoot = GameObject::Create("tiers");
        tiersRoot->SetActive(false);
        tiers = tiersRoot->AddComponent<BuyEventPage>();
        const char* names[] = {"Free", "Premium", "Gold", "Platinum"};
        // The arrays point at the page's own fields, so the loop below sets them directly.
        engine::Ref<GameObject>* tabs[] = {&tiers->free, &tiers->premium, &tiers->gold, &tiers->platinum};
        engine::Ref<GameObject>* rewards[] = {&tiers->freeReward, &tiers->premiumReward, &tiers->goldReward,
                                              &tiers->platinumReward};
        for (int i = 0; i < 4; ++i) {
            auto* tab = Page(names[i], tiersRoot);
            tab->SetActive(true);
            // The picture sits on a child of the tab, which is why Picture() searches the
            // children.
            auto* picture = Page("picture", tab);
            picture->SetActive(true);
            picture->AddComponent<UITextureDynamic>();
            *tabs[i] = tab;
            *rewards[i] = Page(std::string(names[i]) + "Reward", tiersRoot);
        }
        tiers->buyButton = Page("buy", tiersRoot);
        auto* caption = Page("caption", tiers->buyButton.get());
        caption->SetActive(true);
        // The caption starts with the key that the paid tiers use; choosing the free tier changes
        // it.
        caption->AddComponent<UILabelDynamic>()->SetTextKey("club_CreateEvent");
    }
    static std::string Picture(GameObject* tab) { return tab->GetComponentInChildren<UITextureDynamic>(true)->File(); }
};

TEST_F(ClubEventPagesTest, TheTierPageOpensAboveTheClubsEvent) {
    // The page opens at the tier above the event's, as PreselectedTier gives it. At tier 3 it
    // stays on platinum, and since nothing higher can be bought the button is hidden.
    const struct {
        int event;
        const char* opened;
        bool buttonOnOpen;
    } cases[] = {{-1, "Premium", true}, {0, "Premium", true}, {1, "Gold", true}, {2, "Platinum", true}, {3, "Platinum", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        HoldClub(true, c.event);
        BuildTiers();
        tiersRoot->SetActive(true);
        Frame();
        auto* opened = tiersRoot->transform()->Find(c.opened)->gameObject();
        // The chosen tab carries "buycar" and the others "buycar_d". The free tab is never the one
        // opened, so it shows the second picture in every case.
        EXPECT_EQ(Picture(opened), "buycar");
        EXPECT_EQ(Picture(tiers->free.get()), "buycar_d");
        EXPECT_TRUE(tiersRoot->transform()->Find(std::string(c.opened) + "Reward")->gameObject()->activeSelf());
        EXPECT_EQ(tiers->buyButton->activeSelf(), c.buttonOnOpen);
        // Free can be started only without an event. Then the button is shown and its caption is
        // "Start"; with an event of any tier the button hides and the caption keeps its usual key.
        tiers->OnFree();
        EXPECT_EQ(tiers->selectedTier, 0);
        EXPECT_EQ(tiers->buyButton->activeSelf(), c.event < 0);
        EXPECT_EQ(tiers->buyButton->GetComponentInChildren<UILabelDynamic>(true)->TextKey(),
                  c.event < 0 ? "Start" : "club_CreateEvent");
        // Moving on to another tier has to put the caption back and hide the reward of the tier
        // that was left.
        tiers->OnPremium();
        EXPECT_EQ(tiers->buyButton->GetComponentInChildren<UILabelDynamic>(true)->TextKey(), "club_CreateEvent");
        EXPECT_FALSE(tiers->freeReward->activeSelf());
        engine::Destroy(tiersRoot);
        engine::Destroy(manager->gameObject());
        Frame();
    }
}

TEST_F(ClubEventPagesTest, TheSubmitPostsTierAndTitleAndReturnsToMyClubOrShowsTheError) {
    HoldClub(true, -1);
    auto* screen = GameObject::Create("(DriftClub)");
    auto* host = screen->AddComponent<DriftClubUIHandler>();
    host->myClub = Page("my", screen);
    host->createEvent = Page("event", screen);
    BuildTiers();
    // The tier page sits under the event page, so it is shown and hidden together with it.
    tiersRoot->transform()->SetParent(host->createEvent->transform(), false);
    tiersRoot->SetActive(true);
    auto* page = host->createEvent->AddComponent<CreateEvent>();
    page->createEventPage = Page("form", host->createEvent.get());
    page->alreadyRegisteredPage = Page("already", host->createEvent.get());
    LabelOn(page->alreadyRegisteredPage.get(), "label");
    page->tiers = tiers;
    page->titleInput = host->createEvent->AddComponent<UIInputDynamic>();
    Frame();
    // Lets the host open its own first page, so that its choice does not later undo the switch to
    // the event page.
    Run(1.0);
    host->EnableTab(host->createEvent.get());
    // Without an event Create goes straight to the form. The second half of the test takes the
    // other way.
    page->Create();
    EXPECT_TRUE(page->createEventPage->activeSelf());
    page->titleInput->SetText("Rally");
    // Gold is tier 2 and is sent as type "2" in the submit below.
    tiers->OnGold();

    json reply = {{"error", ""}, {"club_event", {{"ID", 3}, {"clubID", 5}, {"type", 2}, {"title", "Rally"}}}};
    http.On(Store("event_upgrade.jsp"), LoopbackReply::Ok(reply.dump()));
    page->OnSubmit();
    Settle();
    ASSERT_EQ(http.Count(Store("event_upgrade.jsp")), 1);
    const auto sent = http.RequestsTo(Store("event_upgrade.jsp"))[0];
    EXPECT_EQ(sent.Field("club"), "5");
    // The club holds no event yet, so the event id is sent as 0; the club id 5 comes from
    // HoldClub.
    EXPECT_EQ(sent.Field("event"), "0");
    EXPECT_EQ(sent.Field("type"), "2");
    EXPECT_EQ(sent.Field("title"), "Rally");
    // A successful submit leaves the event page and goes back to the club by itself.
    EXPECT_TRUE(host->myClub->activeSelf());
    // The service's club answer now carries the event.
    manager->joinedClub->club_event = std::make_shared<DriftClubEvent>();
    // Written in by hand, because the club answer registered by HoldClub still has no event.
    manager->joinedClub->club_event->title = "Rally";
    manager->joinedClub->club_event->type = DriftClubEventType::Gold;

    // With the event held, Create tells of it; an error shows the message box.
    host->EnableTab(host->createEvent.get());
    page->Create();
    EXPECT_TRUE(page->alreadyRegisteredPage->activeSelf());
    EXPECT_EQ(page->alreadyRegisteredPage->GetComponentInChildren<engine::UILabel>(true)->text(), "You already in Event Rally");
    // Upgrade goes from the notice about the running event to the same form that a new event uses.
    page->Upgrade();
    EXPECT_TRUE(page->createEventPage->activeSelf());
    http.On(Store("event_upgrade.jsp"), LoopbackReply::Ok(R"({"error": "Not enough gems"})"));
    page->OnSubmit();
    Settle();
    // After an error the event page has to stay open, so the player can change the form and submit
    // again.
    EXPECT_TRUE(host->createEvent->activeSelf());
    EXPECT_EQ(Caption(), "Not enough gems");
}

TEST_F(ClubEventPagesTest, TheOwnersRewardBarFillsToTheClubsShare) {
    HoldClub(true, -1);
    // 12500 of 25000 points make the goal 50. They are set before the first frame, because
    // RewardInfo reads them when it starts.
    manager->joinedClub->club_info->point = 12500;
    auto* go = GameObject::Create("reward");
    auto* bar = Page("bar", go);
    bar->SetActive(true);
    auto* progress = bar->AddComponent<progressBarGUI>();
    auto* info = go->AddComponent<RewardInfo>();
    info->ownerReward = Page("owner", go);
    info->memberReward = Page("member", go);
    Frame();
    EXPECT_TRUE(info->ownerReward->activeSelf());
    EXPECT_EQ(info->progressToReach, 50);
    // The bar climbs towards its goal in small steps, so time has to pass before it can stand at
    // 50. It must then stay there and not run on to 100.
    Run(1.0, 0.01);
    EXPECT_EQ(progress->progress, 50);
    // Without points the first step still shows 1.
    manager->joinedClub->club_info->point = -5;
    // Starts the fill again with the new points. The goal is now 0, and the bar has to come down
    // from 50.
    info->showOwnerInfo();
    Run(0.5, 0.01);
    EXPECT_EQ(progress->progress, 1);
}

} // namespace

namespace {

// The event's picture: the gallery's newest picture stored, scaled to a tenth and previewed;
// an unreadable one, or none, leaves the preview.
TEST_F(ClubEventPagesTest, APickedPictureIsScaledToATenthAndPreviewed) {
    HoldClub(true, -1);
    auto* go = GameObject::Create("CreateEvent");
    auto* page = go->AddComponent<CreateEvent>();
    // The page gets no reference to the preview and finds it among its children by this name.
    auto* previewGo = GameObject::Create("avatar");
    previewGo->transform()->SetParent(go->transform(), false);
    auto* preview = previewGo->AddComponent<engine::UITexture>();
    Frame();
    const std::filesystem::path gallery = platform::Gallery::Folder();
    // The picture lies in a folder below the gallery, so the search for the newest one has to look
    // into subfolders.
    std::filesystem::create_directories(gallery / "Brimhalt");
    engine::Picture big;
    big.width = 1000;
    big.height = 800;
    // Four bytes a pixel; a buffer of another size would not match the width and height given
    // above.
    big.rgba.assign(1000u * 800u * 4u, 200);
    ASSERT_TRUE(engine::AtomicFile::Write((gallery / "Brimhalt" / "0001.png").string(), engine::ImageCodec::EncodePNG(big)));
    page->UploadImage();
    // The pick and the loading take frames of their own, so the result is checked after the second
    // one.
    Frame();
    Frame();
    ASSERT_TRUE(page->eventImage);
    // Each side is divided by ten: 1000 x 800 becomes 100 x 80, while the log line below still
    // names the size before scaling.
    EXPECT_EQ(page->eventImage->width(), 100);
    EXPECT_EQ(page->eventImage->height(), 80);
    EXPECT_EQ(preview->mainTexture(), page->eventImage);
    EXPECT_TRUE(log.Contains("image size: 1000 x 800"));
    // A file that is no picture is logged and not offered; a cancelled pick keeps it too.
    const auto kept = page->eventImage;
    ASSERT_TRUE(engine::AtomicFile::Write((gallery / "broken.png").string(), std::string_view("not a picture")));
    // Fixes the picker's answer, so the unreadable file is the one offered, whatever else the
    // gallery holds.
    platform::GalleryPicker::SetAnswer((gallery / "broken.png").string());
    page->UploadImage();
    Frame();
    Frame();
    EXPECT_EQ(page->eventImage, kept);
    EXPECT_TRUE(log.Contains("the picture cannot be read"));
    platform::GalleryPicker::SetAnswer("");
    page->UploadImage();
    Frame();
    Frame();
    EXPECT_EQ(page->eventImage, kept);
    EXPECT_TRUE(log.Contains("imagePath is null"));
    // The picker's answer is static and would otherwise reach the tests that run after this one.
    platform::GalleryPicker::ResetForTests();
}

} // namespace

namespace {

// Members playing in a listed room with a free seat and a running game get that room; two
// members share one; a room not listed, full or not yet playing gives none.
TEST_F(MyClubPage, PlayingMembersTakeTheirJoinableRunningRoom) {
    HoldClub(false, -1);
    Build();
    NetworkLobby::UseWebRooms = true;
    NetworkLobby::ResetRoomListsForTests();
    // Each room differs from "r1" in one deciding point: "full" has 8 of 8 seats taken, and
    // "waiting" has free seats but no running game.
    const struct {
        const char* name;
        int players, seats;
        bool playing;
    } rooms[] = {{"r1", 2, 8, true}, {"full", 8, 8, true}, {"waiting", 1, 8, false}};
    for (const auto& r : rooms) {
        auto room = std::make_shared<WebRoomInfo>();
        room->GameId = r.name;
        room->ActorNr = r.players;
        room->CreateOptions.MaxPlayers = r.seats;
        room->CreateOptions.CustomProperties.Set("gameIsPlaying", r.playing);
        NetworkLobby::WebRooms.push_back(room);
    }
    // Member "f" names the joinable room but has status 2, not 6, so it gets none: the status
    // counts as well as the room.
    const struct {
        const char* member;
        int status;
        const char* room;
        const char* expected;
    } members[] = {{"a", 6, "r1", "r1"}, {"b", 6, "r1", "r1"}, {"c", 6, "gone", ""}, {"d", 6, "full", ""},
                   {"e", 6, "waiting", ""}, {"f", 2, "r1", ""}};
    // This manager lives on the stack and is made reachable through Instance, so the pointer has
    // to be cleared before the test returns.
    ChatManager chat;
    ChatManager::Instance = &chat;
    // Replaces the page's members, so that index i in the list matches index i in the table.
    page->members.clear();
    for (const auto& m : members) {
        auto member = std::make_shared<DriftClubMember>();
        member->profileID = m.member;
        page->members.push_back(member);
        // The chat status is where UpdatePlayingMembers learns which room a member is in, so it
        // has to arrive before the poll.
        chat.OnUserStatus(m.member, m.status, true, m.room);
    }
    page->UpdatePlayingMembers();
    for (std::size_t i = 0; i < std::size(members); ++i) {
        const auto& member = page->members[i];
        EXPECT_EQ(member->webRoom ? member->webRoom->GameId : "", members[i].expected) << members[i].member;
        // Web rooms are in use, so the other kind of room must stay unset even for a member who
        // got one.
        EXPECT_FALSE(member->room);
    }
    // A room gone from the list clears it at the next poll.
    NetworkLobby::WebRooms.erase(NetworkLobby::WebRooms.begin());
    page->UpdatePlayingMembers();
    EXPECT_FALSE(page->members[0]->webRoom);
    ChatManager::Instance = nullptr;
    NetworkLobby::ResetRoomListsForTests();
}

} // namespace

namespace {

// A member's country comes from the player information once a record: a second row showing
// the member asks nothing more.
TEST_F(ClubRowPages, AMembersCountryIsAskedOnceARecord) {
    HoldClub(false, -1);
    http.On("/Brimhalt/get_player_info.jsp",
            LoopbackReply::Ok(R"({"error": "", "country_code": "EG", "avatar_url": "", "name": "Two"})"));
    // Both rows get this same record. What the first one learns is stored in it, and that is how
    // the second can do without a request.
    auto member = std::make_shared<DriftClubMember>();
    member->profileID = "b_#$_x";
    std::vector<MemberItem*> rows;
    for (int i = 0; i < 2; ++i) {
        auto* go = GameObject::Create("row");
        auto* row = go->AddComponent<MemberItem>();
        auto* flag = Page("flag", go);
        flag->SetActive(true);
        row->flag = flag->AddComponent<UITextureDynamic>();
        rows.push_back(row);
    }
    // Only the first row is set up before the answer arrives, so the second meets a record that is
    // already marked as downloaded.
    rows[0]->Setup(member, 0);
    Settle();
    Run(1.0);
    EXPECT_TRUE(member->flagDownloaded);
    EXPECT_EQ(member->country, "EG");
    EXPECT_EQ(rows[0]->flag->File(), "flags/flag_EG");
    rows[1]->Setup(member, 0);
    Settle();
    EXPECT_EQ(rows[1]->flag->File(), "flags/flag_EG");
    // The flag on the second row is right, and the count is still one, so it came from the record
    // and not from a second answer.
    EXPECT_EQ(http.Count("/Brimhalt/get_player_info.jsp"), 1);
}

} // namespace
