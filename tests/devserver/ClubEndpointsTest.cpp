// The stand-in's club service on loopback: private clubs and their PIN, join requests with the
// owner's inbox notice, kicks, events with their results, searches, bad requests and a restart.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HttpPost.h"
#include "InboxPeer.h"

#include "engine/ImageCodec.h"
#include "social/ClubRecords.h"
#include "support/TempDir.h"
#include "tools/devserver/DevServer.h"

namespace {

using json = nlohmann::json;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Drives a real DevServer over loopback HTTP and checks the JSON it answers. Start brings a server
// up on the test's own folder; the helpers wrap a user's fields in a common frame and post them,
// and the tests read the outcome back through the same pages, not from the database. Start has to
// come before the first post, because the port is the running server's. Requests name players by
// bare ids such as "owner", while clubs list them in the longer form that Member builds.
constexpr const char* kBundle = "com.tavrosk.brimhalt";

// A flat picture with each channel of each pixel at 200. The picture test relies on two calls with
// the same size giving equal bytes.
std::string Png(int w, int h) {
    engine::Picture p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
    const auto bytes = engine::ImageCodec::EncodePNG(p);
    return std::string(bytes.begin(), bytes.end());
}

class ClubEndpointsTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (stand) stand->Stop();
    }
    void Start() {
        if (stand) stand->Stop();
        devserver::DevServerOptions options;
        options.dataDir = dir.File("devserver");
        // Port 0 lets the system pick a free one; the test that connects to the inbox asks
        // stand->imPort() for the real number.
        options.imPort = 0;
        std::filesystem::create_directories(options.dataDir);
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
    }
    static Fields Frame(const std::string& user, Fields fields) {
        Fields out = {{"userID", user}, {"accessToken", "t-" + user}};
        out.insert(out.end(), fields.begin(), fields.end());
        out.emplace_back("bundle", kBundle);
        out.emplace_back("NoAuth", "true");
        return out;
    }
    // The last argument of parse turns exceptions off, so a missing reply or a body that is not
    // JSON gives a discarded value. The status check only records a failure, and the parse runs
    // either way.
    json PostRaw(const std::string& page, const std::string& body, const std::string& type) {
        const auto reply = HttpPost(stand->port(), page, body, type);
        EXPECT_TRUE(reply && reply->status == 200) << page;
        return json::parse(reply ? reply->body : "", nullptr, false);
    }
    // The club pages sit under the default base; the event scores page is under /Brimhalt/, so its
    // callers pass that instead.
    json Post(const std::string& page, const std::string& user, const Fields& fields, const char* base = "/BrimhaltIAP/") {
        return PostRaw(base + page, FormEncode(Frame(user, fields)), "application/x-www-form-urlencoded");
    }
    // A multipart create, with a picture part when given.
    json CreateMultipart(const std::string& user, const std::string& name, const std::string& png) {
        const std::string b = "XyZclubBoundary";
        std::string body;
        for (const auto& [k, v] : Frame(user, {{"name", name}, {"title", "t"}, {"description", "d"}, {"isPublic", "True"},
                                               {"password", ""}, {"memberName", user}}))
            body += "--" + b + "\r\nContent-Disposition: form-data; name=\"" + k + "\"\r\n\r\n" + v + "\r\n";
        // The blank line ends the part's headers, and the two dashes after the last boundary end
        // the whole body. The picture bytes go in unencoded, which is why they travel in a
        // std::string that can hold zero bytes.
        body += "--" + b + "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"club.png\"\r\n"
                "Content-Type: image/png\r\n\r\n" + png + "\r\n--" + b + "--\r\n";
        return PostRaw("/BrimhaltIAP/club_create.jsp", body, "multipart/form-data; boundary=" + b);
    }
    // The password is sent empty for a private club too: the server makes up the PIN and returns
    // it in the owner's reply.
    json Create(const std::string& user, const std::string& name, bool isPublic) {
        return Post("club_create.jsp", user, {{"name", name}, {"title", "Fast"}, {"description", "We drift"},
                                              {"isPublic", isPublic ? "True" : "False"}, {"password", ""},
                                              {"memberName", user + " name"}});
    }
    // With no password, a public club lets the player in at once and a private one files a request
    // for the owner to answer. The right PIN skips the request.
    json Join(const std::string& user, const std::string& club, const std::string& password = "") {
        return Post("club_join.jsp", user, {{"club", club}, {"password", password}, {"name", user + " name"}});
    }
    json Info(const std::string& user) { return Post("club_info.jsp", user, {}); }
    // Reads the club as this user sees it. An owner's club appears under club_join as well as
    // club_own, so this works for owners too; a user in no club has null there and gets an empty
    // list.
    std::vector<std::string> Members(const std::string& user) {
        std::vector<std::string> ids;
        const json info = Info(user);
        if (info["club_join"].is_object())
            for (const auto& m : info["club_join"]["members"]) ids.push_back(m["profileID"]);
        return ids;
    }
    // The id as clubs store it: Member("ann") is "ann_#$_com.tavrosk.brimhalt".
    static std::string Member(const std::string& user) { return user + "_#$_" + kBundle; }

    // Declared before stand, so it is destroyed after it: the server object goes first, then its
    // folder.
    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;
};

// The PIN shows in the owner's create reply and the owner's own info. The same field is blank in a
// search result and in the info of a member who got in with that PIN.
TEST_F(ClubEndpointsTest, APrivateClubsPinIsTheOwnersAloneAndLetsAPlayerIn) {
    Start();
    const json made = Create("owner", "Night Owls", false);
    ASSERT_EQ(made["error"], "");
    const std::string pin = made["club"]["club_info"]["password"];
    EXPECT_EQ(pin.size(), 4u);
    EXPECT_EQ(made["club"]["club_info"]["ownerId"], Member("owner"));
    EXPECT_EQ(made["club"]["members"].size(), 1u);

    // The game reads the owner's copy as its records.
    const auto reply = ReadClubReply<CreateClubReply>(made.dump(), ClubBody::Whole);
    ASSERT_TRUE(reply && reply->club && reply->club->club_info);
    EXPECT_TRUE(club_rules::IsOwner(*reply->club->club_info, "owner"));

    const json found = Post("club_search_2.jsp", "someone", {{"txtSearch", "owl"}, {"time", "0"}});
    ASSERT_EQ(found["driftClubs"].size(), 1u);
    EXPECT_EQ(found["driftClubs"][0]["club"]["password"], "");
    EXPECT_EQ(found["driftClubs"][0]["count"], 1);
    EXPECT_EQ(found["refreshInterval"], "10000");
    EXPECT_EQ(Info("owner")["club_own"]["club_info"]["password"], pin);

    // Picks a PIN that is certain to be wrong: "0000", or "1111" when the real one happens to be
    // "0000". The name is sent in another case, so the password error also shows that the club was
    // found regardless of case.
    EXPECT_EQ(Join("ann", "NIGHT owls", "0000" == pin ? "1111" : "0000")["error"], "Wrong password!");
    const json in = Join("ann", "Night Owls", pin);
    EXPECT_EQ(in["error"], "");
    EXPECT_EQ(in["message"], "You joined Night Owls");
    EXPECT_EQ(Members("owner"), (std::vector<std::string>{Member("owner"), Member("ann")}));
    EXPECT_EQ(Info("ann")["club_join"]["club_info"]["password"], "");
}

TEST_F(ClubEndpointsTest, ARequestReachesTheOwnersInboxAndIsAccepted) {
    Start();
    const json made = Create("owner", "Owls", false);
    const int clubId = made["club"]["club_info"]["ID"];
    // The owner is connected and welcomed before bob asks, so that his request has an inbox
    // connection to be announced on.
    RawPeer owner(stand->imPort(), "owner", "Owner");
    ASSERT_TRUE(owner.WaitFor("IMWelcome"));

    const json asked = Join("bob", "Owls");
    EXPECT_EQ(asked["error"], "");
    EXPECT_EQ(asked["message"], "Your request to join Owls was sent");
    const auto notice = owner.WaitFor("IMClubJoinRequests");
    ASSERT_TRUE(notice);
    const auto list = ReadIMRecord<ClubJoinRequestReply>(*notice);
    ASSERT_TRUE(list && list->list && list->list->size() == 1u);
    EXPECT_EQ(list->list->front().userID, "bob");
    EXPECT_EQ(list->list->front().level, 1);
    EXPECT_EQ(list->list->front().country, "ZD");

    // An empty search text still finds the club, and bob's own result carries the mark of his
    // waiting request.
    EXPECT_TRUE(Post("club_search_2.jsp", "bob", {{"txtSearch", ""}})["driftClubs"][0]["requestPending"]);
    const Fields ofClub = {{"clubID", std::to_string(clubId)}};
    EXPECT_EQ(Post("club_join_list.jsp", "owner", ofClub)["list"].size(), 1u);
    EXPECT_EQ(Post("club_join_list.jsp", "bob", ofClub)["list"].size(), 0u);   // not the owner

    const Fields answer = {{"clubID", std::to_string(clubId)}, {"target", "bob"}, {"accept", "true"}};
    // Bob tries to accept himself and is refused. The owner then sends the same answer and it
    // works, so the refusal must have left the request waiting.
    EXPECT_NE(Post("club_join_response.jsp", "bob", answer)["error"], "");
    EXPECT_EQ(Post("club_join_response.jsp", "owner", answer)["error"], "");
    EXPECT_EQ(Members("owner"), (std::vector<std::string>{Member("owner"), Member("bob")}));
    EXPECT_EQ(Post("club_join_list.jsp", "owner", ofClub)["list"].size(), 0u);
}

TEST_F(ClubEndpointsTest, OnlyTheOwnerKicksAndABadListKicksNobody) {
    Start();
    const json made = Create("owner", "Kickers", true);
    for (const char* p : {"ann", "bob"}) ASSERT_EQ(Join(p, "Kickers")["error"], "");

    // The cases share one club and run in order. Bob has to survive each refused kick, and the
    // accepted one stands last because it removes him.
    struct Case {
        const char* sender;
        const char* ids;
        bool kicks;
    } cases[] = {
        {"ann", R"(["bob"])", false},                      // not the owner
        {"owner", R"(["bob","stranger"])", false},         // one id is no member: nobody goes
        {"owner", R"(["owner"])", false},
        {"owner", "bob", false},                           // not a JSON array
        {"owner", R"([1])", false},
        {"owner", R"(["bob_#$_com.tavrosk.brimhalt"])", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids);
        const json reply = Post("club_kick.jsp", c.sender, {{"memberIDs", c.ids}});
        EXPECT_EQ(reply["error"] == "", c.kicks);
        const auto members = Members("owner");
        EXPECT_EQ(std::count(members.begin(), members.end(), Member("bob")), c.kicks ? 0 : 1);
    }
    // Owner, ann and bob were in; only bob has gone.
    EXPECT_EQ(Members("owner").size(), 2u);
}

TEST_F(ClubEndpointsTest, AnEventListsTheMembersScoresAndNeverGoesDownATier) {
    Start();
    const json made = Create("owner", "Racers", true);
    const std::string club = std::to_string(made["club"]["club_info"]["ID"].get<int>());
    ASSERT_EQ(Join("ann", "Racers")["error"], "");
    // Before an event exists the list is empty, although ann is already in the club. Once there is
    // one, both members are listed without having posted a score.
    EXPECT_EQ(Post("get_score_event.jsp", "ann", {}, "/Brimhalt/")["scores"].size(), 0u);

    const json event = Post("event_upgrade.jsp", "owner", {{"club", club}, {"event", "0"}, {"type", "2"},
                                                          {"title", "Gold week"}, {"description", "Drift"}});
    ASSERT_EQ(event["error"], "");
    EXPECT_EQ(event["club_event"]["type"], 2);
    EXPECT_EQ(event["club_event"]["numberOfWinners"], 3);
    const long long start = std::stoll(event["club_event"]["start"].get<std::string>());
    // Start and end are milliseconds sent as strings. The difference must be one week, 7 * 24 *
    // 3600 * 1000 = 604800000.
    EXPECT_EQ(std::stoll(event["club_event"]["end"].get<std::string>()) - start, 7LL * 24 * 3600 * 1000);

    // The event stands at type 2, so the owner's 1 is a step down and is refused. Ann's 3 would be
    // a step up, but she is not the owner. The owner's 3 goes through, and ann then sees it in her
    // own info.
    EXPECT_NE(Post("event_upgrade.jsp", "owner", {{"club", club}, {"type", "1"}})["error"], "");
    EXPECT_NE(Post("event_upgrade.jsp", "ann", {{"club", club}, {"type", "3"}})["error"], "");
    EXPECT_EQ(Post("event_upgrade.jsp", "owner", {{"club", club}, {"type", "3"}})["club_event"]["type"], 3);
    EXPECT_EQ(Info("ann")["club_join"]["club_event"]["type"], 3);

    const json scores = Post("get_score_event.jsp", "ann", {}, "/Brimhalt/");
    ASSERT_EQ(scores["scores"].size(), 2u);
    EXPECT_EQ(scores["scores"][0]["guid"], "owner");
    EXPECT_EQ(scores["scores"][1]["country_code"], "ZD");
}

TEST_F(ClubEndpointsTest, BadRequestsGetAnErrorAndChangeNothing) {
    Start();
    ASSERT_EQ(Create("owner", "Taken", true)["error"], "");
    // Each case must answer with a JSON object whose error is set, and where a text is given it
    // must match exactly. They run against one club, "Taken", and the checks after the loop show
    // that it still has one member, that p1 joined nothing and that no second club appeared.
    struct Case {
        const char* what;
        std::string page, user;
        Fields fields;
        std::string error;   // "" for any error text
    } cases[] = {
        {"missing name", "club_create.jsp", "p1", {{"isPublic", "True"}}, "missing field name"},
        {"name taken, case ignored", "club_create.jsp", "p1", {{"name", "TAKEN"}, {"isPublic", "True"}}, "Club name is taken"},
        {"long name", "club_create.jsp", "p1", {{"name", std::string(33, 'x')}, {"isPublic", "True"}}, ""},
        {"not UTF-8", "club_create.jsp", "p1", {{"name", "\xff\xfe"}, {"isPublic", "True"}}, ""},
        {"owner makes a second", "club_create.jsp", "owner", {{"name", "Other"}, {"isPublic", "True"}}, "Leave your club first"},
        {"unknown club", "club_join.jsp", "p1", {{"club", "Nope"}}, ""},
        {"in a club already", "club_join.jsp", "owner", {{"club", "Taken"}}, "Leave your club first"},
        {"leave without a club", "club_leave.jsp", "p1", {}, ""},
        {"lock by a stranger", "club_lock.jsp", "p1", {{"clubID", "1"}, {"isPublic", "False"}}, ""},
        {"bad report type", "user_report.jsp", "p1", {{"type", "x"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const json reply = Post(c.page, c.user, c.fields);
        // Stops the test before the lookups below if the reply was not JSON, since PostRaw then
        // returns a discarded value.
        ASSERT_TRUE(reply.is_object());
        EXPECT_NE(reply["error"], "");
        if (!c.error.empty()) {
            EXPECT_EQ(reply["error"], c.error);
        }
    }
    EXPECT_EQ(Members("owner"), (std::vector<std::string>{Member("owner")}));
    EXPECT_TRUE(Info("p1")["club_join"].is_null());
    EXPECT_EQ(Post("club_search_2.jsp", "p1", {{"txtSearch", ""}})["driftClubs"].size(), 1u);

    // A full club takes nobody more.
    for (int i = 1; i < 12; ++i) ASSERT_EQ(Join("m" + std::to_string(i), "Taken")["error"], "");
    // The joins m1 to m11 and the owner make 12, which is the limit, so the thirteenth player is
    // turned away.
    EXPECT_EQ(Join("late", "Taken")["error"], "Club is full");
    EXPECT_EQ(Members("owner").size(), 12u);
}

TEST_F(ClubEndpointsTest, PicturesAreCheckedServedByIdAndKeptOverARestart) {
    Start();
    // The first is a real PNG but too wide at 1025 pixels, the second is no PNG; both get the same
    // error.
    EXPECT_EQ(CreateMultipart("big", "Big", Png(1025, 4))["error"], "Bad picture");
    EXPECT_EQ(CreateMultipart("junk", "Junk", "not a png")["error"], "Bad picture");
    const json made = CreateMultipart("owner", "Painted", Png(8, 8));
    ASSERT_EQ(made["error"], "");
    const std::string url = made["club"]["club_info"]["imageUrl"];
    // Cuts the scheme and host off imageUrl. What remains is split at the '?', and the query part
    // is sent as the form body of a post to the page.
    const std::string page = url.substr(url.find("/BrimhaltIAP/"));
    const auto picture = HttpPost(stand->port(), page.substr(0, page.find('?')), page.substr(page.find('?') + 1));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->contentType, "image/png");
    EXPECT_EQ(picture->body, Png(8, 8));
    // An id with a path in it matches no stored picture and gets a 404.
    EXPECT_EQ(HttpPost(stand->port(), "/BrimhaltIAP/club_image.jsp", "id=../x")->status, 404);

    ASSERT_EQ(Join("ann", "Painted")["error"], "");
    Start();   // the same data folder
    EXPECT_EQ(Members("ann"), (std::vector<std::string>{Member("owner"), Member("ann")}));
    EXPECT_EQ(Post("club_search_2.jsp", "x", {{"txtSearch", "paint"}})["driftClubs"].size(), 1u);
    // In SQL's LIKE a bare % matches any text and would find "Painted"; here it must be looked for
    // as an ordinary character.
    EXPECT_EQ(Post("club_search_2.jsp", "x", {{"txtSearch", "%"}})["driftClubs"].size(), 0u);   // no pattern
}

// When the owner leaves, the club goes to the member who remains: ann's info now has it under
// club_own with her as ownerId. When she leaves too, nobody is left and the club drops out of the
// search.
TEST_F(ClubEndpointsTest, TheOwnersLeavingPassesTheClubOnAndTheLastOneClosesIt) {
    Start();
    Create("owner", "Passing", true);
    ASSERT_EQ(Join("ann", "Passing")["error"], "");
    EXPECT_EQ(Post("club_leave.jsp", "owner", {})["error"], "");
    EXPECT_EQ(Info("ann")["club_own"]["club_info"]["ownerId"], Member("ann"));
    EXPECT_EQ(Post("club_leave.jsp", "ann", {})["error"], "");
    EXPECT_EQ(Post("club_search_2.jsp", "x", {{"txtSearch", "Passing"}})["driftClubs"].size(), 0u);
    EXPECT_EQ(Create("ann", "Passing", true)["error"], "");   // the name is free again
}

} // namespace
