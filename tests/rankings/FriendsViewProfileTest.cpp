/*
 * Opens the profile popup against a loopback server and checks the request it posts and how the
 * reply fills its labels, car icons and replay button. A test serves a profile, opens the popup
 * with an id, and reads the labels once the reply has settled; a second GetProfile on the same
 * popup shows what a later reply changes or leaves alone. Failures come in two kinds: a reply that
 * arrives but is an error or no profile hides the content, while a transport fault keeps it and
 * raises a banner.
 */
#include <gtest/gtest.h>

#include "RankingsFixture.h"
#include "core/Base64Bytes.h"
#include "core/ZDUtiles.h"
#include "engine/ui/UITable.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "garage/CarIcon.h"
#include "garage/CarInformations.h"

namespace {

// A real encoded picture, since the popup decodes the thumbnail. Callers choose the size so that
// they can recognise the texture by its width.
std::string PngBase64(int w, int h) {
    engine::Texture2D picture(w, h);
    picture.SetPixels(std::vector<engine::Color>(static_cast<std::size_t>(w * h), engine::Color(0.0f, 0.0f, 1.0f, 1.0f)));
    const auto bytes = picture.EncodeToPNG();
    return Base64Bytes::Encode(bytes);
}

class FriendsViewProfileTest : public RankingsFixture {
protected:
    const std::string page = "profile_info_jq.jsp";
    FriendsViewProfile* popup = nullptr;

    void Open(const std::string& id) {
        auto* screen = GuiManager::PushGui("FriendsViewProfile", "");
        ASSERT_NE(screen, nullptr);
        popup = screen->GetComponent<FriendsViewProfile>();
        popup->GetProfile(id);
        // One step after the call lets the popup act on it before the test goes on, without
        // waiting for the reply.
        engine::Engine::Step();
    }
    void Answered(const std::string& id) {
        Open(id);
        // Good for the first request of a test. Later ones wait for an exact total, because the
        // count is not reset between calls.
        ASSERT_TRUE(Until([&] { return http.Count(Path(page)) >= 1; }));
        Settle();
        Frame();
    }
    void Serve(const nlohmann::json& j) { http.On(Path(page), LoopbackReply::Ok(j.dump())); }
    static std::string Text(const engine::Ref<UILabelDynamic>& label) { return label->TextKey(); }
    static bool Shown(const engine::Ref<UILabelDynamic>& label) { return label->gameObject()->activeSelf(); }
    // Empty both when no banner is up and when the last label has no text component, so tests can
    // compare without a null check.
    static std::string Banner() {
        auto* label = GuiManager::lastLabel ? GuiManager::lastLabel->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "";
    }
    // Includes inactive icons. Unused ones are switched off, and without them the indices and the
    // count of six would not hold.
    std::vector<CarIcon*> Icons() { return popup->offset->GetComponentsInChildren<CarIcon>(true); }
};

TEST_F(FriendsViewProfileTest, PostsTheIdWithTheBundleAndPlaysTheReplayUnderTheGivenId) {
    Serve({{"name", "Abc"}, {"replay_hash", 77}, {"replay_like", 0}, {"replay_thumbnail", PngBase64(4, 4)}});
    Answered("abc");
    const auto sent = http.RequestsTo(Path(page));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(FieldNames(sent[0]), (std::vector<std::string>{"userID", "myID"}));
    // A bare id gets a separator and the bundle appended for the request. The second id below
    // already carries them and is sent unchanged.
    EXPECT_EQ(sent[0].Field("userID"), "abc_#$_com.tavrosk.brimhalt");
    EXPECT_EQ(sent[0].Field("myID"), ConfigFile::UserIDWithBundle());
    EXPECT_TRUE(log.Contains("get profile of id  abc_#$_com.tavrosk.brimhalt : {"));

    popup->favoriteReplay->SendMessage("OnClick");
    ASSERT_EQ(GameManager::fullReplayCalls.size(), 1u);
    // The replay is asked for under the id as it was given, without the suffix that was added for
    // the request.
    EXPECT_EQ(GameManager::fullReplayCalls[0].profileId, "abc");
    EXPECT_EQ(GameManager::fullReplayCalls[0].replayHash, 77);
    // The flag is the inverse of replay_like: 0 still allows a like, 1 does not.
    EXPECT_TRUE(GameManager::fullReplayCalls[0].allowLike);

    Serve({{"replay_hash", 5}, {"replay_like", 1}, {"replay_thumbnail", PngBase64(4, 4)}});
    popup->GetProfile("xyz_#$_com.tavrosk.helvane");
    ASSERT_TRUE(Until([&] { return http.Count(Path(page)) == 2; }));
    Settle();
    EXPECT_EQ(http.RequestsTo(Path(page))[1].Field("userID"), "xyz_#$_com.tavrosk.helvane");
    popup->ViewReplay();
    EXPECT_EQ(GameManager::fullReplayCalls[1].profileId, "xyz_#$_com.tavrosk.helvane");
    EXPECT_FALSE(GameManager::fullReplayCalls[1].allowLike);
}

TEST_F(FriendsViewProfileTest, FillsTheStatisticsGamesWonAndWinPercentage) {
    const nlohmann::json reply = {{"name", ""}, {"level", 4}, {"coins", 100}, {"gems", 7}, {"xp", 1234},
                                  {"football_goal_count", 9}, {"football_win", 1}, {"football_lose", 5},
                                  {"football_draw", 2}, {"football_wall_walk", 2.5}, {"football_long_goal", 3}};
    // The reply is held back until the gate opens, which gives the test a moment to see the popup
    // before any data is there.
    http.On(Path(page), LoopbackReply::Ok(reply.dump()).HeldBy("reply"));
    Open("abc");
    popup->name->SetTextKey("Player");
    EXPECT_FALSE(Shown(popup->level));   // hidden until the reply
    http.Open("reply");
    ASSERT_TRUE(Until([&] { return popup->pi.has_value(); }));
    EXPECT_EQ(Text(popup->name), "Player");   // an empty name keeps the label
    EXPECT_TRUE(Shown(popup->name));
    EXPECT_EQ(Text(popup->level), "4");
    EXPECT_EQ(Text(popup->coins), "100");
    EXPECT_EQ(Text(popup->xp), "1234");
    EXPECT_EQ(Text(popup->football_goal_count), "9");
    // The one goal count fills two labels.
    EXPECT_EQ(Text(popup->goal_scored), "9");
    EXPECT_EQ(Text(popup->football_long_goal), "3");
    EXPECT_EQ(Text(popup->football_wall_walk), "2.5");
    // Games are the sum of wins, losses and draws: 1 + 5 + 2 = 8.
    EXPECT_EQ(Text(popup->games_won), "1 of 8");
    EXPECT_EQ(Text(popup->win_percentage), "12%");
    EXPECT_TRUE(Shown(popup->win_percentage));
    EXPECT_FALSE(popup->favoriteReplay->activeSelf());   // no thumbnail, no button

    // Halves round to the even neighbour: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and
    // gives 38. Zero or negative games give 0% instead of a division. In the last case the wins
    // times 100 no longer fit 32 bits.
    struct Case {
        std::int64_t wins, games;
        const char* text;
    } cases[] = {{0, 0, "0%"}, {1, 8, "12%"}, {3, 8, "38%"}, {5, 0, "0%"}, {1, -3, "0%"}, {8, 8, "100%"},
                 {2147483647, 3 * 2147483647LL, "33%"}};
    for (const auto& c : cases) EXPECT_EQ(FriendsViewProfile::WinPercentage(c.wins, c.games), c.text) << c.text;

    // Setup is called directly here, so the extreme values need no reply.
    ProfileInfo zero;
    popup->Setup(&zero);
    EXPECT_EQ(Text(popup->games_won), "0 of 0");
    EXPECT_EQ(Text(popup->win_percentage), "0%");
    ProfileInfo big;
    big.football_win = big.football_lose = big.football_draw = 2147483647;
    popup->Setup(&big);
    // Three times 2147483647; a 32-bit sum would overflow.
    EXPECT_EQ(Text(popup->games_won), "2147483647 of 6442450941");   // summed in 64 bits
}

TEST_F(FriendsViewProfileTest, ServerErrorHidesTheContentAndShowsTheBanner) {
    Serve({{"name", "Abc"}, {"level", 3}});
    Answered("abc");
    // Confirms that the content was visible first, so that the hidden labels below are the work of
    // the error reply.
    ASSERT_TRUE(Shown(popup->level));
    Serve({{"error", "no such player"}});
    popup->GetProfile("abc");
    ASSERT_TRUE(Until([&] { return http.Count(Path(page)) == 2; }));
    Settle();
    EXPECT_FALSE(Shown(popup->level));
    EXPECT_FALSE(Shown(popup->games_won));
    EXPECT_EQ(Banner(), "no such player");
}

TEST_F(FriendsViewProfileTest, TransportFaultsShowTheBannerOnlyAndGarbageHidesTheContent) {
    for (Fault fault : kFaults) {
        SCOPED_TRACE(FaultName(fault));
        PointAt(http.host());
        // Each round begins with a good profile on show, since the point is whether the fault
        // leaves it there.
        Serve({{"name", "Abc"}, {"level", 3}});
        Answered("abc");
        ASSERT_TRUE(Shown(popup->level));
        // Takes down a banner from before, so that the text read below belongs to this fault.
        GuiManager::DestroyLastLabel();
        Frame();
        LoopbackHttpServer closed;
        FriendsViewProfile::HttpTimeoutSeconds = 0.5;
        Inject(fault, page, closed);
        popup->GetProfile("abc");
        Run(1.0);
        Settle();
        Frame();
        // Garbage does reach the client but cannot be read as a profile: the content is hidden and
        // the log tells why, with no banner.
        if (fault == Fault::Garbage) {
            EXPECT_FALSE(Shown(popup->level));
            EXPECT_TRUE(log.Contains("the reply is not a profile"));
            EXPECT_EQ(Banner(), "");
        } else {
            EXPECT_TRUE(Shown(popup->level));   // the content stays as it was
            EXPECT_NE(Banner(), "");
        }
        // Closes the popup so that the next round opens a new one.
        GuiManager::ClearGui();
        Frame();
        http.On(Path(page), LoopbackReply::Ok("{}"));
    }
}

TEST_F(FriendsViewProfileTest, KnownCarsGoToTheIconsInOrder) {
    std::vector<engine::GameObject*> cars;
    // A car counts as known through an object whose CarInformations carries its id. Eight are made
    // for six icons, so the list runs over.
    for (int i = 1; i <= 8; ++i) {
        auto* go = engine::GameObject::Create("car" + std::to_string(i));
        go->AddComponent<CarInformations>()->carID = "car" + std::to_string(i);
        cars.push_back(go);
    }
    // The empty and the unknown id are skipped without leaving a gap: car1 is third in the list
    // yet takes the first icon. car7 and car8 find no icon left and are dropped.
    Serve({{"cars_owned", {"", "nope", "car1", "car2", "car3", "car4", "car5", "car6", "car7", "car8"}}});
    Answered("abc");
    const auto icons = Icons();
    ASSERT_EQ(icons.size(), 6u);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_TRUE(icons[i]->gameObject()->activeSelf());
        EXPECT_EQ(icons[i]->CarId, "car" + std::to_string(i + 1));
    }
    Serve({{"cars_owned", {"car2", "unknown"}}});
    popup->GetProfile("abc");
    ASSERT_TRUE(Until([&] { return http.Count(Path(page)) == 2; }));
    Settle();
    // A shorter list reuses the first icon and switches off the other five, which still showed
    // cars from the reply before.
    EXPECT_TRUE(Icons()[0]->gameObject()->activeSelf());
    EXPECT_EQ(Icons()[0]->CarId, "car2");
    for (std::size_t i = 1; i < 6; ++i) EXPECT_FALSE(Icons()[i]->gameObject()->activeSelf());
    // The cars are not part of the popup, so the test has to remove them itself.
    for (auto* go : cars) engine::DestroyImmediate(go);
}

TEST_F(FriendsViewProfileTest, ThumbnailShowsOnTheButtonAndABrokenOneKeepsItsPicture) {
    Serve({{"replay_thumbnail", PngBase64(6, 3)}});
    Answered("abc");
    auto* button = ZDUtiles::findChildByName<UITextureDynamic>(popup->favoriteReplay.get(), "button", false);
    ASSERT_TRUE(popup->favoriteReplay->activeSelf());
    ASSERT_NE(button->overrideFile, nullptr);
    EXPECT_EQ(button->overrideFile->width(), 6);
    // Keeps the texture itself, so the comparison below proves that the same picture stayed and
    // not just one of equal size.
    const auto shown = button->overrideFile;

    // Three stages of failure: text that is not base64, base64 whose four bytes are no picture,
    // and a PNG cut off early. Forty base64 characters are 30 bytes, which ends inside the header
    // chunk.
    for (const std::string& broken : std::vector<std::string>{"not base64!", Base64Bytes::Encode(std::vector<std::uint8_t>{1, 2, 3, 4}),
                                     PngBase64(6, 3).substr(0, 40)}) {
        Serve({{"replay_thumbnail", broken}});
        const int before = http.Count(Path(page));
        popup->GetProfile("abc");
        ASSERT_TRUE(Until([&] { return http.Count(Path(page)) == before + 1; }));
        Settle();
        EXPECT_TRUE(popup->favoriteReplay->activeSelf());
        EXPECT_EQ(button->overrideFile, shown);
        EXPECT_TRUE(log.Contains("the replay thumbnail is not a picture"));
    }
}

} // namespace
