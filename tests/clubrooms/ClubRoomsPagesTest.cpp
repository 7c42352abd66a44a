// The club rooms screen's pages against the club client on a loopback server: the screen's
// start and its create-or-join switch, the create and join pages, the my-club tabs, the club
// rooms' team names and lists, the join requests with their badge, and the invite rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "core/DownloadManager.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "social/ClubFixture.h"
#include "support/LogCapture.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/Transform.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollBar.h"
#include "multiplayer/PhotonHostIcon.h"
#include "social/MemberItem.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomTypes.h"
#include "social/ClubGUI.h"
#include "social/ClubItem.h"
#include "social/ClubMemberRooms.h"
#include "social/ClubMineGUI.h"
#include "social/ClubPlayGUI.h"
#include "social/ClubRoomsScroll.h"
#include "social/IMResponeFriend.h"
#include "social/InboxManager.h"
#include "social/InviteData.h"
#include "social/InviteItem.h"
#include "social/RequestItem.h"
#include "social/RequestPage.h"
#include "social/ShowClubRequestsCount.h"
#include "ui/BetterList.h"
#include "ui/UIRadioButton3.h"

using json = nlohmann::json;
using engine::GameObject;

namespace {

// Objects start inactive unless asked otherwise. A test can then add components and fill their
// fields first, and switch the object on once everything they need at their start is in place.
GameObject* Child(const std::string& name, GameObject* parent, bool active = false) {
    auto* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->SetActive(active);
    return go;
}

engine::UILabel* Label(const std::string& name, GameObject* parent) {
    return Child(name, parent, true)->AddComponent<engine::UILabel>();
}

// A list whose rows are T, rows + 1 of them (the spare above the window).
template <class T>
BetterList* Rows(GameObject* parent, int rows, GameObject* owner) {
    // The list holds no items itself: when it moves, it asks the owner to fill the cells, so the
    // owner must carry the page component for this row type. For 5 rows 6 cells are made; cell 0
    // is the spare and cell 1 the first visible row.
    auto* go = Child("List", parent, true);
    auto* list = go->AddComponent<BetterList>();
    list->rowsCount = rows;
    list->count = 0;
    list->cellSize = {100.0f, 10.0f};
    list->UpdateItemsTarget = owner;
    for (int i = 0; i <= rows; ++i) Child("Row" + std::to_string(i), go, true)->AddComponent<T>();
    return list;
}

// Shared ground for the page tests. A test first sets the server's replies, then calls Started()
// or HoldClub(), and only then builds the page, which reads the club state as it comes up. The
// inbox exists only in tests that call MakeInbox().
class ClubRoomsPages : public ClubFixture {
protected:
    LogCapture log;
    InboxManager* inbox = nullptr;

    void SetUp() override {
        ClubFixture::SetUp();
        ConfigFile::SetUserId("me");
        NetworkLobby::ResetForTests();
    }
    void TearDown() override {
        NetworkLobby::ResetForTests();
        // The event is static, so handlers left on it by one test's pages would still be called in
        // the next.
        InboxManager::OnNewClubRequestRecieved = {};
        ClubFixture::TearDown();
    }
    // The player's club: owned or only joined, with its members.
    void HoldClub(bool owner, std::vector<std::string> members = {"me_#$_com.tavrosk.brimhalt", "b_#$_x"}) {
        json club = ClubInfo(5, "Owls", owner ? "me_#$_com.tavrosk.brimhalt" : "boss_#$_x", members);
        // An owner finds the same club under both club_join and club_own; for a plain member
        // club_own is null. That difference alone makes the player an owner in these tests.
        json info = {{"error", ""}, {"club_join", club}, {"club_own", owner ? club : json()}};
        http.On(Store("club_info.jsp"), LoopbackReply::Ok(info.dump()));
        // The search finds no clubs, so nothing turns up in a list that the test did not put
        // there.
        http.On(Store("club_search_2.jsp"), LoopbackReply::Ok(R"({"error": "", "driftClubs": []})"));
        // Comes last, because the replies have to be in place when the club state is fetched.
        Started();
    }
    void MakeInbox() { inbox = GameObject::Create("InboxManager")->AddComponent<InboxManager>(); }
    static ClubJoinRequest Request(const std::string& user) {
        ClubJoinRequest r;
        r.userID = user;
        r.name = "Name " + user;
        return r;
    }
};

// ---- the screen and its create-or-join page

TEST_F(ClubRoomsPages, TheStartOpensMyClubWithAJoinedClubElseTheJoinPage) {
    for (const bool joined : {true, false}) {
        SCOPED_TRACE(joined);
        if (joined) {
            HoldClub(false);
        } else {
            http.On(Store("club_info.jsp"), LoopbackReply::Ok(R"({"error": ""})"));
            Started();
        }
        auto* root = GameObject::Create("(DriftClub)");
        // The root stays off while its pages are wired up; switched on too early, the screen would
        // start without the pages it has to choose from.
        root->SetActive(false);
        auto* screen = root->AddComponent<ClubGUI>();
        auto* mine = Child("ClubMine", root)->AddComponent<ClubMineGUI>();
        auto* both = Child("ClubCreateOrJoin", root)->AddComponent<ClubCreateOrJoinGUI>();
        both->CreatePage = Child("ClubCreate", both->gameObject())->AddComponent<ClubCreateGUI>();
        both->JoinPage = Child("ClubJoin", both->gameObject())->AddComponent<ClubJoinGUI>();
        both->JoinButton = Child("JoinTab", both->gameObject(), true)->AddComponent<UIRadioButton3>();
        screen->ClubMine = mine;
        screen->ClubCreateOrJoin = both;
        root->SetActive(true);
        EXPECT_EQ(ClubGUI::instance.get(), screen);
        // Gives the screen time to start and pick a page; the choice is not made in the frame of
        // activation.
        Run(2.0);
        EXPECT_EQ(mine->gameObject()->activeSelf(), joined);
        EXPECT_EQ(both->gameObject()->activeSelf(), !joined);
        EXPECT_EQ(both->JoinPage->gameObject()->activeSelf(), !joined);
        engine::Destroy(root);
        // The manager still holds this pass's club state. It goes too, so that the next pass
        // starts from its own reply.
        engine::Destroy(manager->gameObject());
        // Destroy takes effect with the next frame, and only then may the screen's static instance
        // be expected empty.
        Frame();
        EXPECT_FALSE(ClubGUI::instance);   // cleared with the screen
    }
}

TEST_F(ClubRoomsPages, OfflineTheStartShowsTheBannerAndOpensNoPage) {
    Started();
    // The connection is cut after the start-up, so the club data has had its chance to load and
    // the screen's refusal comes from being offline.
    Offline();
    auto* root = GameObject::Create("(DriftClub)");
    root->SetActive(false);
    auto* screen = root->AddComponent<ClubGUI>();
    auto* both = Child("ClubCreateOrJoin", root)->AddComponent<ClubCreateOrJoinGUI>();
    screen->ClubCreateOrJoin = both;
    root->SetActive(true);
    Run(1.5);
    EXPECT_FALSE(both->gameObject()->activeSelf());
    EXPECT_EQ(BannerName(), "Messages/DriftClubIsNotAvailableInOffline");
}

TEST_F(ClubRoomsPages, TheSwitchShowsThePageOfItsButtonAndLogsAnUnknownOne) {
    auto* root = GameObject::Create("Both");
    auto* both = root->AddComponent<ClubCreateOrJoinGUI>();
    auto* create = Child("Create", root);
    auto* join = Child("Join", root);
    both->CreatePage = create->AddComponent<ClubCreateGUI>();
    both->JoinPage = join->AddComponent<ClubJoinGUI>();
    both->CreateButton = Child("CreateTab", root, true)->AddComponent<UIRadioButton3>();
    both->JoinButton = Child("JoinTab", root, true)->AddComponent<UIRadioButton3>();
    auto* other = Child("Stray", root, true)->AddComponent<UIRadioButton3>();
    both->OnButtonClicked(both->CreateButton.get());
    EXPECT_TRUE(create->activeSelf());
    EXPECT_FALSE(join->activeSelf());
    both->OnButtonClicked(both->JoinButton.get());
    EXPECT_FALSE(create->activeSelf());
    EXPECT_TRUE(join->activeSelf());
    // A button that belongs to neither page changes nothing: the join page opened before stays
    // open, and the log names the stray button.
    both->OnButtonClicked(other);
    EXPECT_TRUE(join->activeSelf());
    EXPECT_TRUE(log.Contains("unknow button clicked Stray"));
}

TEST_F(ClubRoomsPages, ClubsAreFoundedFromLevelTenAndNeverWithoutAName) {
    // The limit is 10.0 itself, and levels are not rounded: 9.9 is still refused.
    const struct {
        float level;
        bool allowed;
    } levels[] = {{9.9f, false}, {10.0f, true}, {10.7f, true}, {0.0f, false}};
    for (const auto& l : levels) EXPECT_EQ(ClubCreateGUI::CanCreate(l.level), l.allowed) << l.level;

    Started();
    auto* page = Child("Create", nullptr, true)->AddComponent<ClubCreateGUI>();
    // The input is left without text. The click must then end in a message, with no request
    // reaching the server.
    page->nameInput = Child("Name", page->gameObject(), true)->AddComponent<engine::UIInput>();
    page->OnCreateClicked();
    Settle();
    EXPECT_TRUE(http.RequestsTo(Store("club_create.jsp")).empty());
    ASSERT_TRUE(GuiManager::lastMsg);
    bool said = false;
    // Looks through all labels of the message, hidden ones included, so the test does not depend
    // on how the pop-up is built.
    for (auto* label : GuiManager::lastMsg->GetComponentsInChildren<engine::UILabel>(true))
        said = said || label->text().find("Name is missing") != std::string::npos;
    EXPECT_TRUE(said);

    // A refused creation gives the button back.
    http.On(Store("club_create.jsp"), LoopbackReply::Ok(R"({"error": "Name taken"})"));
    page->createButton = Child("CreateButton", page->gameObject(), true);
    page->createButtonInProgress = Child("Busy", page->gameObject());
    page->nameInput->SetText("Owls");
    page->OnCreateClicked();
    // Checked before Settle(), while the reply is still open: the busy sign has to show at once,
    // and it gives way to the button when the error has come in.
    EXPECT_TRUE(page->createButtonInProgress->activeSelf());
    Settle();
    Run(0.5);
    EXPECT_TRUE(page->createButton->activeSelf());
    EXPECT_FALSE(page->createButtonInProgress->activeSelf());
    EXPECT_TRUE(log.Contains("Create club done : Name taken"));
}

TEST_F(ClubRoomsPages, TheGalleryPictureIsScaledToTheClubWidthAndAnUnreadableOneIsNotOffered) {
    Started();
    auto* page = Child("Create", nullptr, true)->AddComponent<ClubCreateGUI>();
    page->imageLoaded("");
    EXPECT_TRUE(log.Contains("imagePath is null"));
    EXPECT_FALSE(page->imageToBeUploaded);

    const std::string folder = engine::Application::persistentDataPath();
    const std::string broken = folder + "/broken.png";
    // The file exists but holds plain text, so reading works and it is the picture's size that
    // cannot be found.
    ASSERT_TRUE(engine::AtomicFile::Write(broken, std::string_view("not a picture")));
    page->imageLoaded(broken);
    EXPECT_FALSE(page->imageToBeUploaded);
    EXPECT_TRUE(log.Contains("the picture's size cannot be read"));

    engine::Picture wide;
    wide.width = 512;
    wide.height = 128;
    // Four bytes per pixel, as the encoder gets the picture in RGBA form.
    wide.rgba.assign(static_cast<std::size_t>(512 * 128 * 4), 200);
    const std::string good = folder + "/wide.png";
    const auto png = engine::ImageCodec::EncodePNG(wide);
    ASSERT_TRUE(engine::AtomicFile::Write(good, std::span<const std::uint8_t>(png)));
    page->imageLoaded(good);
    ASSERT_TRUE(page->imageToBeUploaded);
    // The width of 512 is brought down to 256, a factor of one half, and the height follows from
    // 128 to 64, so the proportions are kept.
    EXPECT_EQ(page->imageToBeUploaded->width(), 256);
    EXPECT_EQ(page->imageToBeUploaded->height(), 64);

    // The selection passes the name of the flag picture; the part after flag_ is what is kept as
    // the country.
    page->OnCountrySelection("flag_ES");
    EXPECT_EQ(page->selectedCountry, "ES");
}

TEST_F(ClubRoomsPages, TheJoinPageListsClubsByPointsAndMarksARequestSent) {
    Started();
    auto* go = Child("Join", nullptr);
    auto* page = go->AddComponent<ClubJoinGUI>();
    page->betterList = Rows<ClubItem>(go, 6, go);
    page->joinButton = Child("JoinButton", go, true);
    page->requestSentButton = Child("Sent", go, true);
    go->SetActive(true);
    Settle();
    // The clubs go in as 5, 9, 7 points, an order that is sorted neither way, so rows of 9, 7, 5
    // show that Refresh() sorts them.
    for (const auto& [name, points] : std::vector<std::pair<std::string, int>>{{"Five", 5}, {"Nine", 9}, {"Seven", 7}}) {
        auto club = std::make_shared<DriftClub>();
        club->name = name;
        club->point = points;
        manager->availableDriftClubs.push_back(club);
    }
    page->Refresh();
    const auto rows = go->GetComponentsInChildren<ClubItem>(true);
    // Six rows and the spare make seven cells.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_FALSE(rows[0]->club);   // the spare above the window
    EXPECT_EQ(rows[1]->club->name, "Nine");
    EXPECT_EQ(rows[2]->club->name, "Seven");
    EXPECT_EQ(rows[3]->club->name, "Five");
    EXPECT_FALSE(rows[4]->club);

    // Row 2 is the second visible row and so belongs to clubs[1]: the spare shifts cells and clubs
    // by one. The click is what shows the join button.
    page->ClubItemClicked(rows[2]->gameObject());
    EXPECT_EQ(page->selectedClub->name, "Seven");
    EXPECT_TRUE(page->joinButton->activeSelf());
    // Called directly, as if the server had accepted the request. The club is marked as pending
    // and the sent sign takes the place of the join button.
    page->onJoinClubSucced();
    EXPECT_TRUE(page->clubs[1]->requestPending);
    EXPECT_FALSE(page->joinButton->activeSelf());
    EXPECT_TRUE(page->requestSentButton->activeSelf());

    // A picture for another club than the one shown is dropped.
    auto task = std::make_shared<DownloadTask>();
    task->texture = std::make_shared<engine::Texture2D>(2, 2);
    // The task carries the name of the club its picture was asked for. Seven is selected, so a
    // picture for Nine comes too late and must not touch the material.
    task->userData = engine::Value(std::string("Nine"));
    page->clubImage = Child("Picture", go, true)->AddComponent<engine::UITexture>();
    const auto before = page->clubImage->material();
    page->SetClubImage(task);
    EXPECT_EQ(page->clubImage->material(), before);
    task->userData = engine::Value(std::string("Seven"));
    page->SetClubImage(task);
    EXPECT_NE(page->clubImage->material(), before);
}

// ---- my club

TEST_F(ClubRoomsPages, OnlyTheOwnerSeesTheRequestsTab) {
    for (const bool owner : {true, false}) {
        SCOPED_TRACE(owner);
        HoldClub(owner);
        auto* go = Child("Mine", nullptr);
        auto* mine = go->AddComponent<ClubMineGUI>();
        mine->clubName = Label("clubName", go);
        // The tab starts visible in both passes, so for a plain member it is the page that has to
        // hide it.
        mine->requestButton = Child("RequestsTab", go, true)->AddComponent<UIRadioButton3>();
        mine->homePage = Child("home", go);
        mine->requestPage = Child("requests", go);
        go->SetActive(true);
        Run(0.5);
        EXPECT_EQ(mine->clubName->text(), "Owls");
        EXPECT_TRUE(mine->homePage->activeSelf());
        EXPECT_EQ(mine->requestButton->gameObject()->activeSelf(), owner);
        // The handler is called directly, so it runs in both passes. Opening the requests closes
        // the home page: one page shows at a time.
        mine->onRequestClicked();
        EXPECT_FALSE(mine->homePage->activeSelf());
        EXPECT_TRUE(mine->requestPage->activeSelf());
        engine::Destroy(go);
        engine::Destroy(manager->gameObject());
        Frame();
    }
}

TEST_F(ClubRoomsPages, LeavingTheClubOpensTheJoinPageAndAFailedLeaveStays) {
    // The refused leave comes first and must change nothing; the second pass gets a good answer
    // and has to end on the join page.
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left);
        HoldClub(false);
        http.On(Store("club_leave.jsp"),
                LoopbackReply::Ok(left ? R"({"error": "", "message": "bye"})" : R"({"error": "Not now"})"));
        auto* root = GameObject::Create("(DriftClub)");
        root->SetActive(false);
        auto* screen = root->AddComponent<ClubGUI>();
        auto* mine = Child("ClubMine", root)->AddComponent<ClubMineGUI>();
        auto* both = Child("ClubCreateOrJoin", root)->AddComponent<ClubCreateOrJoinGUI>();
        both->JoinPage = Child("ClubJoin", both->gameObject())->AddComponent<ClubJoinGUI>();
        both->JoinButton = Child("JoinTab", both->gameObject(), true)->AddComponent<UIRadioButton3>();
        screen->ClubMine = mine;
        screen->ClubCreateOrJoin = both;
        root->SetActive(true);
        Run(2.0);
        ASSERT_TRUE(mine->gameObject()->activeSelf());
        // Changed only now, after the screen has opened on my club. Set earlier, the same reply
        // would have made the start open the join page and there would be no club to leave.
        if (left) http.On(Store("club_info.jsp"), LoopbackReply::Ok(R"({"error": ""})"));   // the club is gone
        mine->_DoLeaveOK();
        Settle();
        Run(1.0);
        EXPECT_EQ(mine->gameObject()->activeSelf(), !left);
        // Asks for the whole chain of parents: the join page counts as open only if the page
        // around it is open as well.
        EXPECT_EQ(both->JoinPage->gameObject()->activeInHierarchy(), left);
        EXPECT_TRUE(log.Contains(left ? "Leave club done" : "Leave club failed Not now"));
        engine::Destroy(root);
        engine::Destroy(manager->gameObject());
        Frame();
    }
}

TEST(ClubMinePages, TheTeamNamesOfEachClubRoomAndTheRoomItMakes) {
    // A missing value means that the side gets no team name, which is not the same as an empty
    // one. The last column is the player's team afterwards.
    const struct {
        club_rooms::ClubRoom room;
        std::optional<std::string> red, blue;
        std::string player;
    } cases[] = {
        {club_rooms::ClubRoom::Play, std::nullopt, std::nullopt, "5"},
        {club_rooms::ClubRoom::Practice, "5", "5", "old"},
        {club_rooms::ClubRoom::Ranked, "5", std::nullopt, "old"},
        {club_rooms::ClubRoom::Challenge, "5", "???", "5"},
    };
    for (const auto& c : cases) {
        NetworkLobby::ResetForTests();
        // A value that no room sets itself. Practice and ranked rooms leave it as it is, while
        // play and challenge rooms put the player into the club's team, 5.
        NetworkLobby::PlayerTeam = "old";
        club_rooms::Apply(club_rooms::NamesFor(c.room, "5"));
        EXPECT_EQ(NetworkLobby::RedTeamName, c.red) << static_cast<int>(c.room);
        EXPECT_EQ(NetworkLobby::BlueTeamName, c.blue) << static_cast<int>(c.room);
        EXPECT_EQ(NetworkLobby::PlayerTeam, c.player) << static_cast<int>(c.room);
    }
    NetworkLobby::ResetForTests();
    EXPECT_FALSE(NetworkLobby::RedTeamName);
    EXPECT_FALSE(NetworkLobby::BlueTeamName);
}

TEST(ClubMinePages, RoomsSortIntoPracticeRankedAndChallengeForTheClub) {
    using club_rooms::RoomClass;
    const struct {
        const char* red;
        const char* blue;
        const char* team;
        RoomClass kind;
    } cases[] = {
        {"5", "5", "5", RoomClass::Practice}, {"5", "", "5", RoomClass::Ranked},   {"", "7", "5", RoomClass::Ranked},
        {"7", "", "5", RoomClass::Ranked},    {"5", "7", "5", RoomClass::Challenge}, {"7", "5", "5", RoomClass::Challenge},
        {"5", "???", "5", RoomClass::Challenge}, {"7", "8", "5", RoomClass::None}, {"7", "7", "5", RoomClass::None},
        {"", "", "5", RoomClass::None},       {"5", "5", "", RoomClass::None},
    };
    for (const auto& c : cases) EXPECT_EQ(club_rooms::Classify(c.red, c.blue, c.team), c.kind) << c.red << "/" << c.blue;

    // Both kinds of entry sort the same way, from the list in use only.
    for (const bool web : {true, false}) {
        SCOPED_TRACE(web);
        NetworkLobby::UseWebRooms = web;
        ClubPlayGUI play;
        for (const auto& c : cases) {
            // Both entries get the same properties, and both source lists are filled in each pass.
            // Lists that stay empty afterwards therefore show that Rebuild() read one source and
            // left the other alone.
            PropertyTable props{{std::string("version"), NetworkLobby::version},
                                {std::string("MaxPlayers"), std::int32_t{6}},
                                {std::string("RedTeamName"), std::string(c.red)},
                                {std::string("BlueTeamName"), std::string(c.blue)}};
            auto room = std::make_shared<WebRoomInfo>();
            room->ActorNr = 1;
            room->CreateOptions.MaxPlayers = 6;
            room->CreateOptions.CustomProperties = props;
            play.webRooms.push_back(room);
            auto listing = std::make_shared<platform::RoomListing>();
            listing->maxPlayers = 6;
            listing->playerCount = 1;
            listing->customProperties = props;
            play.rooms.push_back(listing);
        }
        play.Rebuild("5", web);
        const std::size_t practice = web ? play.practiceWebRooms.size() : play.practiceRoomsList.size();
        const std::size_t ranked = web ? play.rankedWebRooms.size() : play.rankedRoomsList.size();
        const std::size_t challenge = web ? play.challengeWebRooms.size() : play.challengeRoomsList.size();
        // Rebuild() sorts for team 5 whatever the row's own team column says, so the last row, 5
        // against 5 without a club, counts here as a second practice room.
        EXPECT_EQ(practice, 2u);   // the table holds two rooms of both teams "5"
        // One empty side: 5 against none, none against 7, 7 against none. The rooms 7/8, 7/7 and
        // the one with both sides empty land in no list, so 8 of the 11 rooms are listed.
        EXPECT_EQ(ranked, 3u);
        EXPECT_EQ(challenge, 3u);
        // The other kind's lists stay empty: positions never mix.
        EXPECT_TRUE(web ? play.rankedRoomsList.empty() : play.rankedWebRooms.empty());
        play.Rebuild("", web);   // without a club nothing is listed
        EXPECT_TRUE(play.practiceWebRooms.empty() && play.rankedRoomsList.empty() && play.challengeWebRooms.empty());
        // The switch is static, so it goes back to web rooms for the tests that follow.
        NetworkLobby::UseWebRooms = true;
    }
}

TEST(ClubMinePages, AScrollBarShowsTheWindowOfItsRooms) {
    // With 12 rooms and 5 rows the last window starts at 12 - 5 = 7, so index 7 stands for 7 / 7 =
    // 1. The last two arguments are the bar's present value and how far to move it towards that
    // target: from 0.0, a step of 0.5 gets to 0.5.
    const auto bar = club_rooms::ScrollBar(12, 5, 7, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(bar.size, 5.0f / 12.0f);
    EXPECT_FLOAT_EQ(bar.value, 1.0f);
    const auto halfway = club_rooms::ScrollBar(12, 5, 7, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(halfway.value, 0.5f);
    // Four rooms fit into five rows, so there is nothing to scroll. The size stops at 1 instead of
    // 5 / 4, and the value goes to 0 wherever the bar stood.
    const auto few = club_rooms::ScrollBar(4, 5, 0, 0.3f, 1.0f);
    EXPECT_FLOAT_EQ(few.size, 1.0f);
    EXPECT_FLOAT_EQ(few.value, 0.0f);
}

// ---- join requests

// The bar drawn on screen is bound to its list both ways: stepping the list moves the bar to
// the window it shows, and moving the bar (as a drag does) moves the list's rows.
TEST_F(ClubRoomsPages, ARoomListsScrollBarFollowsAndMovesItsList) {
    // The index is the value times count - rows, rounded to the nearest: 0.5 * 7 = 3.5 gives 4. A
    // value of 2.0 is held at the last window, 7, and a list shorter than its rows stays at 0.
    const struct {
        float value;
        int count, rows, index;
    } points[] = {{0.0f, 12, 5, 0}, {0.5f, 12, 5, 4}, {1.0f, 12, 5, 7}, {2.0f, 12, 5, 7}, {0.7f, 4, 5, 0}};
    for (const auto& p : points) EXPECT_EQ(club_rooms::IndexAt(p.value, p.count, p.rows), p.index) << p.value;

    Started();
    Run(1.5);   // past the bar's first second of easing
    auto* go = Child("Play", nullptr, true);
    auto* play = go->AddComponent<ClubPlayGUI>();
    // The page's own object is the list's owner here, so each move of the list has ClubPlayGUI
    // fill the cells from practiceWebRooms.
    play->practiceRooms = Rows<PhotonHostIcon>(go, 5, go);
    auto* barNode = Child("PracticeScroll", go, true);
    auto* bar = barNode->AddComponent<engine::UIScrollBar>();
    bar->direction = engine::UIScrollBar::Direction::Vertical;
    auto* scroll = barNode->AddComponent<ClubRoomsScroll>();
    scroll->list = play->practiceRooms;
    scroll->bar = bar;
    play->practiseScrollbar = bar;
    // One frame lets the new components start, so list and bar are joined before the list is
    // filled.
    Frame();
    for (int i = 0; i < 12; ++i) {
        auto room = std::make_shared<WebRoomInfo>();
        room->GameId = "r" + std::to_string(i);
        play->practiceWebRooms.push_back(room);
    }
    auto* list = play->practiceRooms.get();
    list->DoFilling(12);
    EXPECT_FLOAT_EQ(bar->barSize(), 5.0f / 12.0f);
    EXPECT_FLOAT_EQ(bar->scrollValue(), 0.0f);
    // Nine steps are two more than the list can take, so the index has to stop at 7, the start of
    // the last window.
    for (int i = 0; i < 9; ++i) scroll->ScrollDown();   // held at the last window
    EXPECT_EQ(list->index, 7);
    EXPECT_FLOAT_EQ(bar->barSize(), 5.0f / 12.0f);
    EXPECT_FLOAT_EQ(bar->scrollValue(), 1.0f);
    const auto cells = go->GetComponentsInChildren<PhotonHostIcon>(true);
    ASSERT_EQ(cells.size(), 6u);
    // Cell 1 is the first visible row, so it shows the room at the list's index, here r7.
    EXPECT_EQ(cells[1]->currentWebRoom->GameId, "r7");
    // The way back, from bar to list: 0.45 * 7 = 3.15 rounds to 3, and the cells are filled again
    // with r3 on top.
    bar->SetScrollValue(0.45f);
    EXPECT_EQ(list->index, 3);
    EXPECT_EQ(cells[1]->currentWebRoom->GameId, "r3");
    scroll->ScrollUp();
    EXPECT_EQ(list->index, 2);
    // One step up from 3 gives index 2, and the bar moves to 2 / 7, not back to the 0.45 it was
    // set to.
    EXPECT_NEAR(bar->scrollValue(), 2.0f / 7.0f, 1e-5f);
    engine::Destroy(go);
    Frame();
}

// A member playing in a running room with a free seat gets the row's play button; the
// player's own row and a member whose room has gone get none.
TEST_F(ClubRoomsPages, AMemberInAJoinableRoomGetsThePlayButton) {
    HoldClub(true);
    NetworkLobby::UseWebRooms = true;
    NetworkLobby::ResetRoomListsForTests();
    auto room = std::make_shared<WebRoomInfo>();
    room->GameId = "r1";
    // Two players of eight leave seats free, one of the conditions for the button.
    room->ActorNr = 2;
    room->CreateOptions.MaxPlayers = 8;
    room->CreateOptions.CustomProperties.Set("gameIsPlaying", true);
    room->CreateOptions.CustomProperties.Set("version", NetworkLobby::version);
    room->CreateOptions.CustomProperties.Set("MaxPlayers", std::int32_t{8});
    NetworkLobby::WebRooms.push_back(room);
    ChatManager chat;
    // The static pointer refers to an object on this test's stack, so it has to be cleared before
    // the test ends.
    ChatManager::Instance = &chat;
    // The last argument matches the room's GameId. Both members are reported in the same room, so
    // the missing button on the player's own row can only come from its being the player's.
    chat.OnUserStatus("b_#$_x", 6, true, "r1");
    chat.OnUserStatus("me_#$_com.tavrosk.brimhalt", 6, true, "r1");

    auto* go = Child("Mine", nullptr);
    auto* mine = go->AddComponent<ClubMineGUI>();
    mine->homePage = Child("home", go);
    mine->members_betterList = Rows<MemberItem>(mine->homePage.get(), 3, go);
    // The rows get their labels and buttons before the page is switched on, because switching it
    // on already fills them.
    for (auto* row : go->GetComponentsInChildren<MemberItem>(true)) {
        row->name = Label("name", row->gameObject());
        row->playButton = Child("MemberPlay", row->gameObject());
    }
    auto* rooms = go->AddComponent<ClubMemberRooms>();
    rooms->page = go;
    go->SetActive(true);
    Run(0.5);
    // Finds the row by the member's id and not by position, so the order of the members does not
    // matter. A missing row is reported as a failure of its own, since the false returned for it
    // would otherwise look like a hidden button.
    auto playShown = [go](const std::string& profile) {
        for (auto* row : go->GetComponentsInChildren<MemberItem>(true))
            if (row->member && row->member->profileID == profile) return row->playButton->activeSelf();
        ADD_FAILURE() << "no row for " << profile;
        return false;
    };
    EXPECT_TRUE(playShown("b_#$_x"));
    EXPECT_FALSE(playShown("me_#$_com.tavrosk.brimhalt"));
    NetworkLobby::WebRooms.clear();
    // Emptying the list tells nobody; the call stands for the notice that the rooms have changed,
    // upon which the buttons are worked out again.
    rooms->onRoomsUpdated();
    EXPECT_FALSE(playShown("b_#$_x"));
    engine::Destroy(go);
    Frame();
    // Comes after the page has been destroyed and a frame has passed, so no page is left that
    // might still ask the chat manager.
    ChatManager::Instance = nullptr;
    NetworkLobby::ResetRoomListsForTests();
}

TEST_F(ClubRoomsPages, AnAcceptedRequestLeavesBothListsAndTheBadge) {
    HoldClub(true);
    MakeInbox();
    inbox->clubJoinRequests = {Request("ann"), Request("bob")};
    auto* badgeGo = Child("Badge", nullptr);
    auto* badge = badgeGo->AddComponent<ShowClubRequestsCount>();
    badge->notif = Child("notif", badgeGo);
    // The label is not handed to the badge in a field; it only has to lie under the notif object
    // for the count to appear in it.
    auto* count = Label("notif_label", badge->notif.get());
    badgeGo->SetActive(true);
    EXPECT_TRUE(badge->notif->activeSelf());
    EXPECT_EQ(count->text(), "2");

    auto* go = Child("Requests", nullptr);
    auto* page = go->AddComponent<RequestPage>();
    page->betterList = Rows<RequestItem>(go, 8, go);
    go->SetActive(true);
    // The page takes its requests from the inbox as it opens and then holds a list of its own.
    // That is why an answer has to take the request out of two lists.
    ASSERT_EQ(page->requests.size(), 2u);
    EXPECT_EQ(page->clubsName, (std::vector<std::string>{"Name ann", "Name bob"}));

    http.On(Store("club_join_response.jsp"), LoopbackReply::Ok(R"({"error": "", "message": "ok"})"));
    int notices = 0;
    auto token = InboxManager::OnNewClubRequestRecieved.Subscribe([&] { ++notices; });
    page->OnResponse("ann", true);
    Settle();
    Run(0.5);
    const auto sent = http.RequestsTo(Store("club_join_response.jsp"));
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> names;
    // The names are gathered in the order sent, so the comparison covers the order of the fields
    // as well as their presence.
    for (const auto& f : sent[0].fields) names.push_back(f.first);
    EXPECT_EQ(names, (std::vector<std::string>{"userID", "bundle", "accessToken", "clubID", "target", "accept"}));
    EXPECT_EQ(sent[0].Field("clubID"), "5");
    EXPECT_EQ(sent[0].Field("target"), "ann");
    EXPECT_EQ(sent[0].Field("accept"), "true");
    // One notice for one request taken out of the inbox. The badge listens to it, which is how its
    // text gets from 2 to 1.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(page->requests.size(), 1u);
    ASSERT_EQ(inbox->clubJoinRequests.size(), 1u);
    EXPECT_EQ(count->text(), "1");

    // A request the inbox no longer holds raises no notice; a refused answer keeps the request.
    inbox->clubJoinRequests.clear();
    // Here false means that the owner turns the player down. The server accepts that answer, so
    // the request leaves the page just like an accepted one.
    page->OnResponse("bob", false);
    Settle();
    Run(0.5);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(page->requests.empty());
    // Clearing the inbox by hand raised nothing, so the badge still has its old count. The notice
    // makes it count again, and at zero it hides.
    InboxManager::OnNewClubRequestRecieved.Raise();
    EXPECT_FALSE(badge->notif->activeSelf());

    // This time the server answers with an error. The request must stay on the page so that the
    // owner can answer it again.
    page->requests = {Request("cy")};
    http.On(Store("club_join_response.jsp"), LoopbackReply::Ok(R"({"error": "No such request"})"));
    page->OnResponse("cy", true);
    Settle();
    Run(0.5);
    EXPECT_EQ(page->requests.size(), 1u);
    EXPECT_TRUE(log.Contains("Requests : No such request"));
}

TEST_F(ClubRoomsPages, WithoutAJoinedClubNoAnswerIsSent) {
    // Started() without HoldClub(): the player is in no club, so there is no club id to send with
    // an answer.
    Started();
    MakeInbox();
    inbox->clubJoinRequests = {Request("ann")};
    auto* go = Child("Requests", nullptr, true);
    auto* page = go->AddComponent<RequestPage>();
    // Filled by hand, so the page has something to answer whatever it did at its start.
    page->requests = inbox->clubJoinRequests;
    page->OnResponse("ann", true);
    Settle();
    Run(0.5);
    EXPECT_TRUE(http.RequestsTo(Store("club_join_response.jsp")).empty());
    // Nothing was sent, so nothing may be taken off either: both lists keep the request.
    EXPECT_EQ(page->requests.size(), 1u);
    EXPECT_EQ(inbox->clubJoinRequests.size(), 1u);
}

TEST_F(ClubRoomsPages, ARequestListOfAnyLengthFillsOnlyItsRows) {
    Started();
    auto* go = Child("Requests", nullptr, true);
    auto* page = go->AddComponent<RequestPage>();
    page->betterList = Rows<RequestItem>(go, 4, go);
    for (int i = 0; i < 300; ++i) page->requests.push_back(Request("p" + std::to_string(i)));
    // 300 requests and 4 rows put the last window at 300 - 4 = 296. The visible cells show p296 to
    // p299, and the spare above them p295.
    page->betterList->index = 296;
    page->UpdateItems(296);
    const auto rows = go->GetComponentsInChildren<RequestItem>(true);
    EXPECT_EQ(rows[0]->request->userID, "p295");
    EXPECT_EQ(rows[4]->request->userID, "p299");
    // One position too far: the last cell would need request 300, which does not exist. It must
    // drop the request it showed before and fold to height 0, not keep p299.
    page->UpdateItems(297);
    EXPECT_FALSE(rows[4]->request);
    EXPECT_EQ(rows[4]->transform()->localScale().y, 0.0f);
}

// ---- invite rows

TEST(InviteRows, OneRecordPerIdAndTheListForTheRoom) {
    // Get() makes the record at the first call and hands out the same one afterwards, so a mark
    // set through one pointer is seen through each later one.
    invite_list::Map map;
    auto first = invite_list::Get(map, "ann");
    first->hasInvited = true;
    EXPECT_EQ(invite_list::Get(map, "ann"), first);
    EXPECT_EQ(first->id, "ann");
    EXPECT_EQ(map.size(), 1u);
    const struct {
        bool club, master;
        const char* blue;
        invite_list::Kind kind;
    } kinds[] = {{false, true, "???", invite_list::Friends},
                 {true, true, "???", invite_list::Clubs},
                 {true, false, "???", invite_list::ClubMembers},
                 {true, true, "7", invite_list::ClubMembers}};
    for (const auto& k : kinds) EXPECT_EQ(invite_list::KindFor(k.club, k.master, k.blue), k.kind);
}

TEST_F(ClubRoomsPages, InviteRowsShowTheirEntryAndInviteOnce) {
    HoldClub(true, {"me_#$_com.tavrosk.brimhalt", "ann_#$_x", "bob_#$_x"});
    invite_list::Map map;
    auto members = invite_list::Rows(invite_list::ClubMembers, map, "5");
    ASSERT_EQ(members.size(), 2u);   // the player is not invited
    EXPECT_EQ(members[0]->id, "ann_#$_x");
    // Friends: the blocked one is left out, the online ones come first.
    MakeInbox();
    // The offline cy goes in before the online dee, so dee on top shows the sorting. Blocked eve
    // is online, so her state cannot be what keeps her out.
    for (const auto& [id, online, blocked] : std::vector<std::tuple<std::string, bool, bool>>{
             {"cy", false, false}, {"dee", true, false}, {"eve", true, true}}) {
        auto f = std::make_shared<IMResponeFriend>();
        f->friendID = id;
        f->name = id;
        f->isOnline = online;
        f->status = blocked ? STATUS_IGNORED : STATUS_SEND_ACCEPTED;
        inbox->allIMFriends->push_back(f);
    }
    const auto rows = invite_list::Rows(invite_list::Friends, map, "");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->id, "dee");
    EXPECT_EQ(rows[1]->id, "cy");

    auto* go = Child("Row", nullptr, true);
    auto* row = go->AddComponent<InviteItem>();
    row->name = Label("name", go);
    // Found by the row through its place beneath it, as no field is set for it here.
    auto* invite = Child("Invite", go, true);
    row->Setup(rows[1], 1);
    EXPECT_EQ(row->name->text(), "cy");
    EXPECT_TRUE(invite->activeSelf());
    row->OnInvite();   // outside a room: marked, nothing sent
    EXPECT_TRUE(rows[1]->hasInvited);
    EXPECT_FALSE(invite->activeSelf());
    // Rows are used again for other entries while scrolling. The mark belongs to the record and
    // not to the row, so the button comes back for dee and is hidden again for cy.
    row->Setup(rows[0], 0);
    EXPECT_TRUE(invite->activeSelf());
    row->Setup(rows[1], 1);
    EXPECT_FALSE(invite->activeSelf());
    // A row without an entry folds to height 0 and is not switched off, the same way a request row
    // past the end does it.
    row->Setup(nullptr, -1);
    EXPECT_EQ(go->transform()->localScale().y, 0.0f);
    EXPECT_EQ(invite_list::Get(map, "cy"), rows[1]);   // the mark stays with the record
}

} // namespace
