/*
 * Tests what a row does beyond its text: finding the avatar, marking friends and opening the
 * profile popup. An avatar takes two requests, player info first and then the picture address
 * found in it, and the result lands in the view's avatarImages under the bare player id. The tests
 * start from a reply with empty boards, put players only on the boards they need and serve it
 * before the screen opens. They then count the info requests at the loopback server and compare
 * the texture objects on the rows.
 */
#include <gtest/gtest.h>

#include "LeaderboardFixture.h"
#include "race_view/hud/ButtonMessageParam.h"
#include "social/FacebookManager.h"

namespace {

using LT = LeaderboardType;

// Encodes a plain red square as a real PNG. The string is built from iterators, since the bytes
// may contain zeros that would end a C string early.
std::string Png(int size) {
    engine::Texture2D picture(size, size);
    picture.SetPixels(std::vector<engine::Color>(static_cast<std::size_t>(size * size), engine::Color(1.0f, 0.0f, 0.0f, 1.0f)));
    const auto bytes = picture.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

// The name is cut to five characters, so a suffixed id such as "bob_#$_..." gives "bob_#"; substr
// accepts shorter ids like "a" as they are.
nlohmann::json Player(const std::string& guid, const std::string& facebook = "") {
    return {{"name", guid.substr(0, 5)}, {"score", 1}, {"guid", guid}, {"facebookID", facebook}, {"country_code", "DE"}};
}

class LeaderboardRowTest : public LeaderboardFixture {
protected:
    const std::string info = "get_player_info.jsp";

    void SetUp() override {
        LeaderboardFixture::SetUp();
        // The picture is served for every test, while the info page is left to each one, so that
        // it can answer, delay or fail the lookup.
        http.On("/pic/avatar", LoopbackReply::Ok(Png(8), "image/png"));
    }
    // Player info with an avatar address for every id.
    LoopbackReply InfoReply(const LoopbackRequest& r) {
        // The id in the query gives each player a separate picture address, though one path
        // answers them all.
        nlohmann::json j = {{"error", ""}, {"name", r.Field("userID")}, {"avatar_url", http.Url("/pic/avatar") + "?id=" + r.Field("userID")}};
        return LoopbackReply::Ok(j.dump());
    }
    void ServeInfo() {
        http.On(Path(info), [this](const LoopbackRequest& r) { return InfoReply(r); });
    }
    // Frames with game time until the avatar lookups and downloads have come back.
    void Downloads() {
        // Settling once would not do, because the info reply is what starts the picture request.
        // The 40 rounds add up to 10 game seconds.
        for (int i = 0; i < 40; ++i) {
            Settle();
            Frame(0.25);
        }
    }
    // Counts rows on every board that hold this very texture object. The comparison is between
    // pointers, so a second decoding of the same picture would not count.
    int Shows(const std::shared_ptr<engine::Texture>& picture) {
        int n = 0;
        for (int t = 0; t < kLeaderboardTypes; ++t)
            for (auto* row : Rows(static_cast<LT>(t))) n += Face(row) == picture;
        return n;
    }
};

TEST_F(LeaderboardRowTest, OnePlayerOnSixBoardsIsLookedUpOnce) {
    ServeInfo();
    auto reply = FullReply(0);
    // Six lists hold bob, but "week_scores" feeds two board types, so he stands on 5 + 2 = 7 rows
    // in the end.
    for (const char* key : {"overall_scores", "country_scores", "day_scores", "week_scores", "month_scores", "easy_scores"})
        reply[key] = nlohmann::json::array({Player("bob")});
    Serve(reply);
    Loaded();
    Downloads();
    EXPECT_EQ(http.Count(Path(info)), 1);
    ASSERT_EQ(view->avatarImages.count("bob"), 1u);
    // operator[] adds a null entry for a missing key, so the count is checked first.
    const auto picture = view->avatarImages["bob"];
    ASSERT_NE(picture, LeaderBoardItemIcon::DefaultFace());
    EXPECT_GE(Shows(picture), 1);
    view->DoFilling();   // the next filling shows it from the cache on every board
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Shows(picture), 7);   // Weekly and WeeklyOverall share their rows
    EXPECT_EQ(http.Count(Path(info)), 1);
}

TEST_F(LeaderboardRowTest, LateAvatarGoesToTheRowNowShowingThePlayer) {
    http.On(Path(info), [this](const LoopbackRequest& r) {
        auto reply = InfoReply(r);
        // Matches ids that start with "bob", with or without a suffix. The gate holds the info
        // reply back until http.Open("bob").
        if (r.Field("userID").rfind("bob", 0) == 0) reply.gate = "bob";
        return reply;
    });
    // The fixture's one-second limit could end the held request before its gate opens.
    AvatarManager::HttpTimeoutSeconds = 30.0;
    auto reply = FullReply(0);
    reply["day_scores"] = nlohmann::json::array({Player("bob")});
    Serve(reply);
    Open();
    ASSERT_TRUE(Until([&] { return view->replay.has_value(); }));
    // Steps the engine directly, because Frame would wait up to five seconds for the network each
    // time while bob's reply is held.
    for (int i = 0; i < 20; ++i) engine::Engine::Step();
    ASSERT_TRUE(http.WaitForCount(Path(info), 1));   // the first filling asked for bob

    // Refilled before bob's avatar comes: carl on his row, bob fourth on Overall.
    reply["day_scores"] = nlohmann::json::array({Player("carl")});
    reply["overall_scores"] = nlohmann::json::array({Player("a1"), Player("a2"), Player("a3"), Player("bob")});
    // Setting the text by hand and filling from it changes the rows without a second poll.
    view->downloadedScoresText = reply.dump();
    view->DoFilling();
    for (int i = 0; i < 20; ++i) engine::Engine::Step();
    auto* refilled = Rows(LT::Daily)[0];
    // Makes sure the row has really passed to carl; otherwise the last check would prove nothing.
    ASSERT_EQ(refilled->CurrentProfileId, "carl");
    http.Open("bob");
    Downloads();
    const auto picture = view->avatarImages["bob"];
    ASSERT_NE(picture, LeaderBoardItemIcon::DefaultFace());
    EXPECT_EQ(Face(Rows(LT::Overall)[3]), picture);
    EXPECT_NE(Face(refilled), picture);
}

TEST_F(LeaderboardRowTest, SuffixedAndBareIdsShareOneEntry) {
    ServeInfo();
    auto reply = FullReply(0);
    reply["day_scores"] = nlohmann::json::array({Player("bob_#$_com.tavrosk.helvane")});
    reply["overall_scores"] = nlohmann::json::array({Player("bob")});
    Serve(reply);
    Loaded();
    Downloads();
    EXPECT_EQ(http.Count(Path(info)), 1);
    EXPECT_EQ(view->avatarImages.size(), 1u);
    EXPECT_EQ(Rows(LT::Daily)[0]->CurrentProfileId, "bob");
    // The lookup asks with the id as the row was given it.
    const auto first = http.RequestsTo(Path(info))[0].Field("userID");
    // Both rows need the same picture but only one request goes out, and it may carry either row's
    // form of the id, so both are accepted.
    EXPECT_TRUE(first == "bob_#$_com.tavrosk.helvane" || first == "bob_#$_com.tavrosk.brimhalt") << first;
}

TEST_F(LeaderboardRowTest, FailedLookupKeepsTheDefaultFaceAndIsNotRepeated) {
    http.On(Path(info), LoopbackReply::Status(500));
    auto reply = FullReply(0);
    reply["day_scores"] = nlohmann::json::array({Player("bob")});
    Serve(reply);
    Loaded();
    Downloads();
    // The failure is stored as an entry holding the default face. That entry is what keeps the
    // second filling from asking again.
    EXPECT_EQ(view->avatarImages["bob"], LeaderBoardItemIcon::DefaultFace());
    EXPECT_EQ(Face(Rows(LT::Daily)[0]), LeaderBoardItemIcon::DefaultFace());
    view->DoFilling();
    for (int i = 0; i < 20; ++i) Frame();
    Downloads();
    EXPECT_EQ(http.Count(Path(info)), 1);
}

TEST_F(LeaderboardRowTest, FriendMarkOnlyForAFriendsSocialId) {
    ServeInfo();
    auto* social = engine::GameObject::Create("Facebook")->AddComponent<FacebookManager>();
    // The friend with an empty id is there for player "b", whose facebookID is empty too: two
    // empty ids must not count as a match.
    social->FacebookFriends = {MakeFacebookFriend("fb-1", "Ann"),
                              MakeFacebookFriend("", "Nobody")};
    auto reply = FullReply(0);
    reply["day_scores"] = nlohmann::json::array({Player("a", "fb-1"), Player("b", ""), Player("c", "fb-9")});
    Serve(reply);
    Loaded();
    const auto rows = Rows(LT::Daily);
    EXPECT_TRUE(rows[0]->fb->activeSelf());
    EXPECT_FALSE(rows[1]->fb->activeSelf());
    EXPECT_FALSE(rows[2]->fb->activeSelf());
    engine::DestroyImmediate(social->gameObject());
    // With the manager gone there is no friend list to search, and the answer has to be false.
    EXPECT_FALSE(rows[0]->isFBFriend());
}

TEST_F(LeaderboardRowTest, TapOpensTheProfilePopupUnderTheScreenForTheBareId) {
    ServeInfo();
    http.On(Path("profile_info_jq.jsp"), LoopbackReply::Ok(R"({"name":"Bob","error":""})"));
    auto reply = FullReply(0);
    reply["day_scores"] = nlohmann::json::array({Player("bob_#$_com.tavrosk.brimhalt")});
    Serve(reply);
    Loaded();
    auto* row = Rows(LT::Daily)[0];
    row->avatar->SendMessage("OnClick");
    auto* popup = engine::GameObject::Find("FriendsViewProfile");
    ASSERT_NE(popup, nullptr);
    auto* profile = popup->GetComponent<FriendsViewProfile>();
    // The popup keeps the bare id, yet its request at the end of the test carries the id with the
    // bundle suffix.
    EXPECT_EQ(profile->profileId, "bob");
    EXPECT_NE(engine::GameObject::Find("DriftKingBoard"), nullptr);   // pushed under it, not in its place
    ASSERT_TRUE(Until([&] { return http.Count(Path("profile_info_jq.jsp")) == 1; }));
    EXPECT_EQ(http.RequestsTo(Path("profile_info_jq.jsp"))[0].Field("userID"), "bob_#$_com.tavrosk.brimhalt");
}

} // namespace
