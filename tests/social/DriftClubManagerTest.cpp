// The club client against a loopback server: each page's form, each operation's outcome over
// the faults, the indicators it closes, and its life across scene loads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ClubFixture.h"
#include "engine/render/Texture2D.h"
#include "startup/NetworkChecker.h"

namespace {

using json = nlohmann::json;
using Names = std::vector<std::string>;

// Drives one DriftClubManager through its public calls while the fixture's server answers each
// page with a reply set beforehand. A test sets the replies, calls the manager, lets Settle bring
// the answers in, then reads the recorded requests, the manager's state and the widgets on screen.
// Replies have to be set before the call that needs them, and the manager must exist before a test
// puts a club into it.
class DriftClubManagerTest : public ClubFixture {
protected:
    // Gives the manager a club without asking the server, so it needs a manager already made. The
    // record goes through JSON text and the client's own reader, and a new object is allocated
    // each time, so a pointer saved from an earlier club still names that earlier club.
    void Joined(const std::string& ownerId = "boss_#$_b") {
        manager->joinedClub = std::make_shared<DriftClubInfo>();
        auto j = ClubInfo(5, "Owls", ownerId, {"me_#$_com.tavrosk.brimhalt", "ann_#$_b"});
        *manager->joinedClub = *ReadIMRecord<DriftClubInfo>(j.dump());
    }
    std::vector<LoopbackRequest> Sent(const std::string& path) { return http.RequestsTo(path); }
};

// Sends every operation back to back and settles once. The requests are then looked up by page, so
// their order relative to one another doesn't matter.
TEST_F(DriftClubManagerTest, EachPagesFormInOrderWithoutTheSecretsInTheLog) {
    Started();
    Joined();
    for (const char* page : {"club_create.jsp", "club_join.jsp", "club_leave.jsp", "club_lock.jsp", "club_kick.jsp",
                             "event_upgrade.jsp", "club_search_2.jsp", "user_report.jsp"})
        http.On(Store(page), LoopbackReply::Ok(R"({"error": ""})"));
    // This page is looked up with Path where the pages above use Store, and its expected form
    // carries no "NoAuth".
    http.On(Path("get_score_event.jsp"), LoopbackReply::Ok(R"({"error": ""})"));
    // The stored name feeds "memberName" on create, "name" on join and the log line checked at the
    // end.
    PlayerPrefsWrapper::SetString("playerName", "Driver");

    auto picture = std::make_shared<engine::Texture2D>(2, 2);
    DriftClub club;
    club.name = "Owls";
    club.title = "t";
    club.country = "ZD";
    club.image = picture;
    manager->CreateClub(club, nullptr);
    manager->JoinClub("Owls", "SECRET-PIN", nullptr, nullptr);
    manager->LeaveClub(nullptr, nullptr);
    manager->ToggleLockClub();
    // The quote inside the second name tests escaping: a list built by plain joining would not
    // parse as JSON below.
    manager->ClubKick("boss_#$_b", {"ann_#$_b", "bo\"b"});
    DriftClubEvent event;
    event.ID = 7;
    event.clubID = 5;
    event.type = DriftClubEventType::Gold;
    manager->UpgradeEvent(event, nullptr);
    manager->SearchClub("ow", nullptr);
    manager->GetEventResult();
    manager->Report("me", ReportType::REPORT_CHAT_CONTENT, "ann", "5", "", "", "rude");
    Settle();

    // Whole lists are compared, so a missing, extra or reordered field fails. The picture sent on
    // create is not listed and is checked as a part further down. No call above asks for
    // club_info.jsp, because the manager requests it by itself once started.
    struct Case {
        std::string path;
        Names fields;
    } cases[] = {
        {Store("club_create.jsp"), {"userID", "accessToken", "name", "title", "description", "isPublic", "password",
                                    "memberName", "bundle", "country", "NoAuth"}},
        {Store("club_join.jsp"), {"userID", "accessToken", "club", "password", "name", "bundle", "NoAuth"}},
        {Store("club_leave.jsp"), {"userID", "accessToken", "bundle", "NoAuth"}},
        {Store("club_lock.jsp"), {"userID", "accessToken", "clubID", "isPublic", "bundle", "NoAuth"}},
        {Store("club_kick.jsp"), {"userID", "accessToken", "memberIDs", "bundle", "NoAuth"}},
        {Store("event_upgrade.jsp"), {"userID", "accessToken", "club", "event", "type", "title", "description", "bundle", "NoAuth"}},
        {Store("club_search_2.jsp"), {"userID", "accessToken", "txtSearch", "bundle", "time"}},
        {Path("get_score_event.jsp"), {"userID", "accessToken", "bundle"}},
        {Store("user_report.jsp"), {"userID", "accessToken", "type", "targetUserID", "clubID", "description", "bundle", "NoAuth"}},
        {Store("club_info.jsp"), {"userID", "accessToken", "bundle", "NoAuth"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto sent = Sent(c.path);
        // An assertion here leaves the whole test, which is why the later lookups can index [0]
        // without checking again.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(FieldNames(sent[0]), c.fields);
        EXPECT_EQ(sent[0].Field("accessToken"), kToken);
        // Search and the score event carry no "NoAuth". Whether it belongs in a form is settled by
        // the field list, and only its value is checked here.
        if (sent[0].HasField("NoAuth")) {
            EXPECT_EQ(sent[0].Field("NoAuth"), "true");
        }
    }
    const auto create = Sent(Store("club_create.jsp"))[0];
    // A default DriftClub is not public. This flag is written with a capital, "False", whereas
    // "NoAuth" is the lower-case "true".
    EXPECT_EQ(create.Field("isPublic"), "False");
    EXPECT_EQ(create.Field("memberName"), "Driver");
    // The index below is unsigned, so with fewer than two parts size() - 2 would wrap to a huge
    // number.
    ASSERT_GE(create.parts.size(), 2u);
    const auto& image = create.parts[create.parts.size() - 2];   // a PNG file part, then "NoAuth"
    EXPECT_EQ(image.name, "image");
    EXPECT_EQ(image.contentType, "image/png");
    // A PNG file starts with one non-text byte and then the letters "PNG", hence the offset of 1.
    EXPECT_EQ(image.data.substr(1, 3), "PNG");
    EXPECT_EQ(Sent(Store("club_join.jsp"))[0].Field("name"), "Driver");
    EXPECT_EQ(Sent(Store("club_lock.jsp"))[0].Field("isPublic"), "False");   // the opposite of the public club's
    // Two plain strings in braces make a JSON array; nlohmann builds an object only when every
    // element is itself a pair that starts with a string.
    EXPECT_EQ(json::parse(Sent(Store("club_kick.jsp"))[0].Field("memberIDs")), json({"ann_#$_b", "bo\"b"}));
    // The kick is sent under the user passed to ClubKick, here the club's owner.
    EXPECT_EQ(Sent(Store("club_kick.jsp"))[0].Field("userID"), "boss_#$_b");
    EXPECT_EQ(Sent(Store("event_upgrade.jsp"))[0].Field("type"), "2");
    EXPECT_EQ(Sent(Store("club_search_2.jsp"))[0].Field("time"), "0");
    EXPECT_EQ(Sent(Store("user_report.jsp"))[0].Field("type"), "2");
    EXPECT_FALSE(log.Contains(kToken));
    EXPECT_FALSE(log.Contains("SECRET-PIN"));
    // Finding this line shows that the log was being captured, so the two absences above mean
    // something.
    EXPECT_TRUE(log.Contains("Joining club Owls as Driver"));
}

// What each operation does with each kind of answer.
TEST_F(DriftClubManagerTest, OutcomesOverTheFaults) {
    // The trace prints these as numbers from 0, so "join / 5" is the WrongPassword row. The
    // underscore keeps Offline_ from hiding the fixture's Offline() call used below.
    enum Answer { Offline_, Down, Status500, Unreadable, ReplyError, WrongPassword, Success };
    // A "*" in callback accepts any text except "" and "ok", for failures whose wording the test
    // does not fix. Kick, lock and report take no callback, so their rows expect "" even on
    // success.
    struct Case {
        const char* op;
        Answer answer;
        std::string callback;    // what the caller heard ("ok", the error text, or "" for nothing)
        std::string shown;       // the dialog or banner left up ("" for none)
    } cases[] = {
        {"create", Down, "*", ""},
        {"create", Status500, "*", ""},
        {"create", Unreadable, DriftClubManager::kUnreadableReply, ""},
        {"create", ReplyError, "Club is full", ""},
        {"create", Success, "ok", ""},
        {"join", Offline_, "", "DriftClubIsNotAvailableInOffline"},
        {"join", Down, "*", ""},
        {"join", Unreadable, DriftClubManager::kUnreadableReply, ""},
        {"join", ReplyError, "Club is full", "OKMessage"},
        {"join", WrongPassword, "Wrong password!", "WrongPassMessage"},
        {"join", Success, "ok", "OKMessage"},
        {"leave", Down, "*", ""},
        {"leave", Unreadable, DriftClubManager::kUnreadableReply, ""},
        {"leave", ReplyError, "Club is full", ""},
        {"leave", Success, "ok", ""},
        {"search", Offline_, "", "DriftClubIsNotAvailableInOffline"},
        {"search", Down, "", ""},
        {"search", Unreadable, "", ""},
        {"search", ReplyError, "", ""},
        {"search", Success, "ok", ""},
        {"kick", ReplyError, "", ""},
        {"kick", Success, "", "OKMessage"},
        {"lock", ReplyError, "", "OKMessage"},
        {"lock", Down, "", "OKMessage"},
        {"report", Offline_, "", "DriftClubIsNotAvailableInOffline"},
        {"report", Success, "", "OKMessage"},
    };
    const std::map<std::string, std::string> pages = {{"create", "club_create.jsp"}, {"join", "club_join.jsp"},
                                                      {"leave", "club_leave.jsp"}, {"search", "club_search_2.jsp"},
                                                      {"kick", "club_kick.jsp"}, {"lock", "club_lock.jsp"},
                                                      {"report", "user_report.jsp"}};
    Started();
    // The club answers that follow keep what the operations leave.
    http.On(Store("club_info.jsp"), LoopbackReply::Ok(R"({"error": "busy"})"));
    // Only the Down rows use this second server; it is declared outside the loop so that it lasts
    // for the whole table.
    LoopbackHttpServer closed;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " / " + std::to_string(c.answer));
        // Undoes what a Down or Offline_ row left behind, then clears the old dialog and banner,
        // so that whatever is visible at the end belongs to this row.
        PointAt(http.host());
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        GuiManager::DestroyLastMessage();
        GuiManager::DestroyLastLabel();
        Frame();
        Joined();
        // Holding the old club also keeps its address in use, so a newly allocated club can't
        // compare equal to it by chance.
        const auto before = manager->joinedClub;
        const std::string page = Store(pages.at(c.op));
        // Offline_ and Down change the connection and leave the page's reply alone; the other
        // answers replace the reply.
        switch (c.answer) {
        case Offline_: Offline(); break;
        case Down: Inject(Fault::Down, "", closed); break;
        case Status500: http.On(page, LoopbackReply::Status(500, "oops")); break;
        // This is valid JSON with a number where text belongs, and it must be reported like a
        // reply that can't be parsed.
        case Unreadable: http.On(page, LoopbackReply::Ok("{\"error\": 5}")); break;
        case ReplyError: http.On(page, LoopbackReply::Ok(R"({"error": "Club is full", "club": null})")); break;
        // It has the same form as any other error reply, so the text alone makes join show
        // WrongPassMessage instead of OKMessage.
        case WrongPassword: http.On(page, LoopbackReply::Ok(R"({"error": "Wrong password!"})")); break;
        case Success: {
            // One body serves every operation: search reads the empty list, and only create needs
            // a club added.
            json ok = {{"error", ""}, {"message", "done"}, {"driftClubs", json::array()}};
            if (std::string(c.op) == "create") ok["club"] = ClubInfo(9, "New", "me_#$_b", {"me_#$_b"});
            http.On(page, LoopbackReply::Ok(ok.dump()));
            break;
        }
        }
        std::string heard;
        // Create has a single callback and reports success as an empty text, which is recorded as
        // "ok" to tell it from no call at all. Both lambdas refer to this row's variable, so the
        // request has to end before the row does.
        const auto done = [&](const std::string& text) { heard = text.empty() ? "ok" : text; };
        const auto ok = [&] { heard = "ok"; };
        const std::string op = c.op;
        if (op == "create") manager->CreateClub(DriftClub{}, done);
        if (op == "join") manager->JoinClub("Owls", "", ok, done);
        if (op == "leave") manager->LeaveClub(ok, done);
        if (op == "search") manager->SearchClub("o", ok);
        if (op == "kick") manager->ClubKick("me", {"ann"});
        if (op == "lock") manager->ToggleLockClub();
        if (op == "report") manager->Report("me", ReportType::REPORT_OTHERS, "boss", "5", "7", "", "");
        Settle();
        Run(1.0);

        if (c.callback == "*") {
            EXPECT_FALSE(heard.empty() || heard == "ok") << heard;
        } else {
            EXPECT_EQ(heard, c.callback);
        }
        // Joining the two names lets one check cover both: the result is empty only when neither a
        // dialog nor a banner is up.
        const std::string shown = MessageName() + BannerName();
        if (c.shown.empty()) {
            EXPECT_EQ(shown, "");
        } else {
            EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        }
        // Every routine that showed an indicator closed it when its request ended.
        EXPECT_EQ(IndicatorName(), "");
        // After a create the owned and joined clubs are separate objects down to their club_info,
        // so changing one leaves the other as it was.
        if (op == "create" && c.answer == Success) {
            ASSERT_TRUE(manager->ownedClub && manager->joinedClub);
            EXPECT_NE(manager->ownedClub, manager->joinedClub);
            EXPECT_NE(manager->ownedClub->club_info, manager->joinedClub->club_info);
        } else if (op == "create" || op == "leave") {
            EXPECT_EQ(manager->joinedClub, before);   // failures and the leave keep the club
        }
        // Rows that set no reply would otherwise inherit this one's fault.
        http.On(page, LoopbackReply::Ok(R"({"error": ""})"));
    }
}

// Club 3 is already known and club 8 is new. For the known one the picture, country and
// infoDownloaded survive, while the member count and owner come from the reply.
TEST_F(DriftClubManagerTest, ASearchKeepsTheKnownClubsPicturesAndTakesTheCounts) {
    Started();
    auto old = std::make_shared<DriftClub>();
    old->ID = 3;
    old->image = std::make_shared<engine::Texture2D>(1, 1);
    old->country = "AE";
    old->infoDownloaded = true;
    manager->availableDriftClubs = {old};
    // The earlier text differs from the new search, so known clubs are matched by ID even when the
    // search has changed.
    manager->lastSearchText = "old";
    manager->search_updateTime = 55;
    // Both times arrive as text and go through number parsing before they are stored.
    json reply = {{"error", ""}, {"refreshInterval", "20000"}, {"lastUpdateTime", "123"}};
    reply["driftClubs"] = json::array({{{"club", {{"ID", 3}, {"country", "ZD"}}}, {"count", 4}, {"ownerName", "Boss"}},
                                       {{"club", {{"ID", 8}}}, {"count", 1}, {"requestPending", true}}});
    // Text after the first line must not spoil the reply.
    http.On(Store("club_search_2.jsp"), LoopbackReply::Ok(reply.dump() + "\nsecond line"));
    manager->SearchClub("new", nullptr);
    Settle();
    ASSERT_EQ(manager->availableDriftClubs.size(), 2u);
    // This refers into the current list, so it must not be used after the second search replaces
    // that list.
    const auto& kept = *manager->availableDriftClubs[0];
    EXPECT_EQ(kept.image, old->image);
    EXPECT_EQ(kept.country, "AE");
    EXPECT_TRUE(kept.infoDownloaded);
    EXPECT_EQ(kept.memberCount, 4);
    EXPECT_EQ(kept.ownerName, "Boss");
    EXPECT_FALSE(manager->availableDriftClubs[1]->image);
    EXPECT_TRUE(manager->availableDriftClubs[1]->requestPending);
    EXPECT_EQ(manager->search_updateTime, 123);
    EXPECT_EQ(manager->search_refreshInterval, 20000);
    EXPECT_EQ(manager->lastSearchText, "new");

    // Bad times keep the old values; an interval under a second is refused.
    reply["refreshInterval"] = "0";
    // The two values fail for different reasons: "0" is a number but too short an interval, while
    // "12x" is no number at all. The reply itself still counts as good.
    reply["lastUpdateTime"] = "12x";
    http.On(Store("club_search_2.jsp"), LoopbackReply::Ok(reply.dump()));
    manager->SearchClub("new", nullptr);
    Settle();
    EXPECT_EQ(manager->search_updateTime, 123);
    EXPECT_EQ(manager->search_refreshInterval, 20000);
}

TEST_F(DriftClubManagerTest, ClubInformationSetsBothClubsAndReachesTheScreens) {
    json info = {{"error", ""}, {"club_join", ClubInfo(5, "Owls", "boss_#$_b", {"me_#$_b"}, true)},
                 {"club_own", nullptr}};
    // Set before the manager is made, because it asks for the club without being told to.
    http.On(Store("club_info.jsp"), LoopbackReply::Ok(info.dump()));
    int raised = 0;
    auto token = DriftClubManager::OnGetClubInfo.Subscribe([&] { ++raised; });
    Load("MainmenuGarage");
    auto* host = engine::GameObject::Create("host")->AddComponent<DriftClubUIHandler>();
    auto* page = engine::GameObject::Create("page");
    host->createClub = page;
    page->SetActive(false);
    auto* myClub = engine::GameObject::Create("MyClub")->AddComponent<MyClub>();
    // Opening the page may reload it too, so the test compares against this count and expects
    // exactly one more.
    const int reloadsOnOpening = myClub->leaderboardReloads;   // the page's own, as it opened
    // Made only after the scene and both screens exist, so the first answer finds them.
    manager = Make();
    Frame();
    Settle();
    EXPECT_EQ(http.Count(Store("club_info.jsp")), 1);
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(manager->joinedClub && manager->joinedClub->club_event);
    EXPECT_EQ(manager->joinedClub->club_info->name, "Owls");
    EXPECT_FALSE(manager->ownedClub);
    EXPECT_EQ(host->refreshes, 1);
    EXPECT_EQ(myClub->leaderboardReloads, reloadsOnOpening + 1);

    // While the page is shown the update check polls, never faster than a second.
    http.On(Store("club_check_update.jsp"), LoopbackReply::Ok(R"({"error": "", "updateTime": "0", "refreshInterval": "0"})"));
    Run(10.5);
    EXPECT_EQ(http.Count(Store("club_check_update.jsp")), 1);   // the first after 10 s; "0" refused
    // This brings the total to 20.5 s, just past the second poll at about 20 s; the half second is
    // a margin.
    Run(10.0);
    EXPECT_EQ(http.Count(Store("club_check_update.jsp")), 2);
    EXPECT_EQ(manager->club_refreshInterval, 10000);
    // A change fetches the club again; an error keeps what is known.
    http.On(Store("club_check_update.jsp"), LoopbackReply::Ok(R"({"error": "", "updateTime": "99", "refreshInterval": "2000"})"));
    http.On(Store("club_info.jsp"), LoopbackReply::Ok(R"({"error": "no such player"})"));
    Run(10.5);
    Settle();
    // One request came from the start and one from the change to 99. The two polls that answered
    // "0" caused none.
    EXPECT_EQ(http.Count(Store("club_info.jsp")), 2);
    // The new time is kept although the fetch it caused ended in an error, and that error raises
    // no event.
    EXPECT_EQ(manager->club_updateTime, 99);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(manager->joinedClub);
    // A race scene cancels it.
    const int checks = http.Count(Store("club_check_update.jsp"));
    Load("SoccerDrift");
    Run(30.0);
    EXPECT_EQ(http.Count(Store("club_check_update.jsp")), checks);
}

TEST_F(DriftClubManagerTest, ItLivesAcrossScenesAndAskedOnceForEachGarageAndSignIn) {
    Started();
    EXPECT_EQ(http.Count(Store("club_info.jsp")), 1);
    // A sign-in makes the living manager ask again, without a new scene or a new manager.
    NetworkChecker::SignInCallBack.Raise();
    Settle();
    EXPECT_EQ(http.Count(Store("club_info.jsp")), 2);

    // A join in flight when a race loads is dropped without a word.
    http.On(Store("club_join.jsp"), LoopbackReply::Ok(R"({"error": "", "message": "in"})").HeldBy("join"));
    // Both callbacks set the same flag, so neither success nor failure may be reported.
    bool heard = false;
    manager->JoinClub("Owls", "", [&] { heard = true; }, [&](const std::string&) { heard = true; });
    Load("SoccerDrift");
    http.Open("join");
    Settle();
    Run(2.0);
    EXPECT_FALSE(heard);
    EXPECT_FALSE(manager->alreadyLoaded);
    EXPECT_EQ(DriftClubManager::instance(), manager);

    // Back in the garage: one answer more, and the garage's new manager removes itself.
    Load("MainmenuGarage");
    // The pointer may dangle once the frames have run, so it is never dereferenced; the checks go
    // through instance() and the object count.
    auto* second = Make();
    Settle();
    // Start, sign-in and the return to the garage make three; the extra manager adds no request of
    // its own.
    EXPECT_EQ(http.Count(Store("club_info.jsp")), 3);
    EXPECT_TRUE(manager->alreadyLoaded);
    EXPECT_EQ(DriftClubManager::instance(), manager);
    EXPECT_EQ(engine::FindObjectsOfType<DriftClubManager>().size(), 1u);
    (void)second;
}

TEST_F(DriftClubManagerTest, EventUpgradeReplacesBothEventsAndTellsTheEventPage) {
    Started();
    // An error reply leaves the clubs alone, so a club fetch during the test can't replace the
    // ones set by hand here.
    http.On(Store("club_info.jsp"), LoopbackReply::Ok(R"({"error": "busy"})"));
    Joined();
    manager->ownedClub = manager->joinedClub->Copy();
    std::vector<std::string> results;
    // Subscribers get an empty text on success and the error text on failure.
    auto token = DriftClubManager::OnCreateEvent.Subscribe([&](std::string e) { results.push_back(e); });
    http.On(Store("event_upgrade.jsp"), LoopbackReply::Ok(R"({"error": "", "club_event": {"ID": 4, "type": 3}})"));
    // No callback is passed, so the outcome is seen only through the event and the clubs.
    manager->UpgradeEvent(DriftClubEvent{}, nullptr);
    Settle();
    ASSERT_TRUE(manager->ownedClub->club_event && manager->joinedClub->club_event);
    // The reply's type 3 reads as Platinum, just as Gold goes out as "2" in the form test.
    EXPECT_EQ(manager->ownedClub->club_event->type, DriftClubEventType::Platinum);
    // Each club gets its own event object, not a shared one.
    EXPECT_NE(manager->ownedClub->club_event, manager->joinedClub->club_event);
    http.On(Store("event_upgrade.jsp"), LoopbackReply::Garbage());
    manager->UpgradeEvent(DriftClubEvent{}, nullptr);
    Settle();
    // Exactly one result per upgrade, in order: the success, then the unreadable reply.
    EXPECT_EQ(results, (std::vector<std::string>{"", DriftClubManager::kUnreadableReply}));
    EXPECT_EQ(IndicatorName(), "");
}

// Needs no fixture, since parsing touches neither server nor manager. The whole text must be a
// number: a sign is accepted, but a leading space, an exponent or an empty text is not. One above
// the largest 64-bit value gives no value instead of being clamped.
TEST(DriftClubManagerParse, MillisecondTexts) {
    struct Case {
        const char* text;
        // An optional keeps a real 0 apart from a text that could not be read.
        std::optional<std::int64_t> value;
    } cases[] = {{"0", 0},         {"10000", 10000}, {"-5", -5},          {"+7", 7},
                 {"", std::nullopt}, {"1e3", std::nullopt}, {" 1", std::nullopt}, {"9223372036854775808", std::nullopt},
                 {"9223372036854775807", INT64_MAX}};
    for (const auto& c : cases) EXPECT_EQ(DriftClubManager::ParseMillis(c.text), c.value) << c.text;
}

} // namespace
