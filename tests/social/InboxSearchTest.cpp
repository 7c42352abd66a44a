/*
 * Runs the player search and the profile lookup against a loopback HTTP server and checks that
 * success and failure both reach the caller. Each test sets the server's reply for a path, starts
 * a request and steps the clock until the answer arrives. The search answers through a static
 * event carrying an optional list, where no value means failure. The lookup answers through a
 * callback and leaves its result on the friend object. The requests the server recorded are then
 * read back to check the posted fields.
 */
#include "social/InboxFixture.h"

#include "support/WebPump.h"

namespace {

// Cuts the scheme and host off an address, leaving the path under which the loopback server files
// its replies. The search is anchored at position 0, so an address on another host comes back
// unchanged.
std::string PathOf(const std::string& url, const std::string& host) {
    const std::string prefix = "http://" + host;
    return url.rfind(prefix, 0) == 0 ? url.substr(prefix.size()) : url;
}

} // namespace

TEST_F(InboxFixture, UserSearchDropsThePlayerAndDuplicatesAndRaisesNoneOnEveryFailure) {
    Create();
    RunFrames(1, 0.0);
    std::vector<std::optional<std::vector<IMUserSearch>>> replies;
    // The token is declared after replies and so is destroyed before it, which matters because the
    // callback writes into that vector.
    auto token = InboxManager::OnUserSearchReply.Subscribe([&](const auto& r) { replies.push_back(r); });
    const std::string path = "/BrimhaltSearch/search.jsp";
    http.On(path, LoopbackReply::Ok(R"({"users":[{"id":"me_#$_x","name":"Me"},{"id":"a","name":"A1"},{"id":"b"},{"id":"a","name":"A2"}]})"));
    inbox->SearchUser("bo b");
    ASSERT_TRUE(StepUntil(*clock, [&] { return !replies.empty(); }));
    ASSERT_TRUE(replies[0]);
    // Four entries shrink to two. The player's own goes, the first "a" wins so its name stays A1,
    // and "b" is kept although it has no name.
    ASSERT_EQ(replies[0]->size(), 2u);
    EXPECT_EQ((*replies[0])[0].name, "A1");
    EXPECT_EQ((*replies[0])[1].id, "b");
    EXPECT_EQ(http.RequestsTo(path).at(0).Field("name"), "bo b");
    EXPECT_TRUE(log.Contains("Unique SearchUser count : 2"));

    // Each failure must raise an empty optional, which listeners can tell from a search that found
    // nobody. The last reply is valid JSON, but its id is a number instead of a string.
    const std::vector<std::pair<const char*, LoopbackReply>> failures = {
        {"500", LoopbackReply::Status(500)},
        {"timeout", LoopbackReply::Ok("{}").After(3.0)},
        {"cut", LoopbackReply::Dropped()},
        {"garbage", LoopbackReply::Garbage()},
        {"wrong kind", LoopbackReply::Ok(R"({"users":[{"id":5}]})")},
    };
    for (const auto& [name, reply] : failures) {
        // Emptied before each request, otherwise the wait below would end at once on the previous
        // case's reply.
        replies.clear();
        http.On(path, reply);
        inbox->SearchUser("x");
        ASSERT_TRUE(StepUntil(*clock, [&] { return !replies.empty(); })) << name;
        EXPECT_FALSE(replies[0]) << name;
    }
    // With the server stopped there is no reply at all, and the listener still has to hear of the
    // failure.
    http.Stop();
    replies.clear();
    inbox->SearchUser("x");
    ASSERT_TRUE(StepUntil(*clock, [&] { return !replies.empty(); }));
    EXPECT_FALSE(replies[0]);
}

TEST_F(InboxFixture, ProfileLookupPostsBothIdsAndCallsOnDoneOnceOnEveryPath) {
    const std::string path = PathOf(ConfigFile::SERVER_URL() + "profile_info_jq.jsp", http.host());
    // profile tells whether pInfo must be filled afterwards, and a null logged means no message is
    // checked. An error reported in a readable reply still fills pInfo, while a failed or
    // unreadable reply leaves it empty.
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool profile;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"success", LoopbackReply::Ok(R"({"name":"Bob","level":4,"cars_owned":["c1"],"football_wall_walk":1.5,"error":""})"), true, nullptr},
        {"error", LoopbackReply::Ok(R"({"error":"no such user"})"), true, "getProfile info error : no such user"},
        {"500", LoopbackReply::Status(500), false, "getProfile info error : "},
        {"timeout", LoopbackReply::Ok("{}").After(3.0), false, "getProfile info error : "},
        {"cut", LoopbackReply::Dropped(), false, "getProfile info error : "},
        {"garbage", LoopbackReply::Garbage(), false, "getProfile info error : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        http.On(path, [&](const LoopbackRequest&) { return c.reply; });
        auto bob = std::make_shared<IMResponeFriend>();
        bob->friendID = "bob";
        int done = 0;
        bob->getProfileInfo([&](std::shared_ptr<IMResponeFriend> f) {
            ++done;
            EXPECT_EQ(f, bob);
        });
        // The flag is up as soon as the call returns, before any frame has run, and must be down
        // again once the callback has come.
        EXPECT_TRUE(bob->downloadingProfile);
        ASSERT_TRUE(StepUntil(*clock, [&] { return done > 0; }, 5000, 0.0));
        // Extra frames after the first callback, so that a second one would be counted.
        RunFrames(3, 0.0);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(bob->downloadingProfile);
        EXPECT_EQ(bob->pInfo.has_value(), c.profile);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // The failing cases share the same message text, so an entry left from one case would
        // satisfy the check of the next.
        log.Clear();
    }
    const auto requests = http.RequestsTo(path);
    ASSERT_FALSE(requests.empty());
    // The first request belongs to the success case. Field order is checked too: the friend's id
    // comes first, the player's own second.
    ASSERT_EQ(requests[0].fields.size(), 2u);
    EXPECT_EQ(requests[0].fields[0], (std::pair<std::string, std::string>{"userID", "bob"}));
    EXPECT_EQ(requests[0].fields[1].first, "myID");
    EXPECT_EQ(requests[0].fields[1].second, ConfigFile::UserIDWithBundle());
}
