// Limited-time offers: the expiry texts, the pacing of the starting big layout and its stored
// time, and the starting offer that waits for a garage before it opens.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ProfileEngineFixture.h"
#include "content/OfferScreens.h"
#include "content/ui/Theme.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/WallClock.h"
#include "multiplayer/NetworkLobby.h"
#include "profile/Offer.h"
#include "ui/UIGridSelected.h"
#include "profile/OfferGUI.h"
#include "profile/OfferItem.h"
#include "profile/OfferManager.h"
#include "profile/ProfileClock.h"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// An expiry is a text of decimal milliseconds. Empty means endless; otherwise the whole text must
// parse, fit in 64 bits and lie strictly after now. Text that fails to parse counts as expired,
// not as endless.
TEST(LimitedOffers, ExpiryTextsDecideValidity) {
    struct Case {
        const char* expiry;
        bool valid;
    };
    const std::int64_t now = 1'700'000'000'000;
    const Case cases[] = {
        {"", true},                      // no end, no countdown
        {"1700000000001", true},
        {"1700000000000", false},        // ends now
        {"1699999999999", false},
        {"9223372036854775807", true},   // the far end of the range
        {"9223372036854775808", false},  // past the 64-bit range
        {"-1", false},
        {"17e11", false},
        {"1700000000001 ", false},
        {"soon", false},
    };
    for (const auto& c : cases) {
        Offer offer;
        offer.expiryTime = c.expiry;
        // The time is passed in, so no clock or server time has to be set up.
        EXPECT_EQ(offer.isValid(now), c.valid) << '"' << c.expiry << '"';
    }
    // The true differences lie outside the 64-bit range: 5 above its top here, and 4 below its
    // bottom in the next check. Plain signed subtraction would be undefined there, so the result
    // is clamped.
    EXPECT_EQ(offers::MillisecondsLeft(kMax, -5), kMax) << "differences saturate";
    EXPECT_EQ(offers::MillisecondsLeft(-5, kMax), std::numeric_limits<std::int64_t>::min());
}

// The big layout opens when nothing is stored or when at least the interval, in hours, has passed
// since the stored time. Text that cannot be read gives the small one.
TEST(LimitedOffers, StartingLayoutFollowsTheIntervalAndTheStoredTime) {
    // The whole part counts days and .5 is noon, so an hour is 1.0 / 24.0 and three hours are
    // 0.125.
    const double now = 46'000.5;   // an OLE date, local time
    struct Case {
        std::string stored;
        int interval;
        bool big;
    };
    // With an interval of 4, three hours are too few and four are enough, so the limit itself
    // counts as passed.
    const Case cases[] = {
        {"", 4, true},
        {offers::OleText(now - 3.0 / 24.0), 4, false},
        {offers::OleText(now - 4.0 / 24.0), 4, true},
        {offers::OleText(now - 5.0 / 24.0), 6, false},   // the server's interval
        {"yesterday", 4, false},                         // not a number: the small strip
        {"46000,25", 4, false},                          // a comma is no decimal separator here
    };
    for (const auto& c : cases) EXPECT_EQ(offers::StartingIsBig(c.stored, now, c.interval), c.big) << c.stored;
    EXPECT_EQ(offers::OleText(46000.125), "46000.125");
    EXPECT_EQ(offers::ReadOleText(offers::OleText(now)), now);
    // One offer: itself; three: the first or the second, never the third.
    for (int drawn = 0; drawn < 6; ++drawn) {
        // The drawn number is an argument, so the choice can be checked for several draws without
        // a random source.
        EXPECT_EQ(offers::StartingIndex(1, drawn), 0);
        EXPECT_LT(offers::StartingIndex(3, drawn), 2);
    }
}

// Runs OfferManager in an engine with a loopback server. Wall clock, server time and the offer
// list are global state, so SetUp and TearDown both have to deal with them.
class LimitedOffersEngineTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        content::theme::RegisterTheme();
        content::RegisterOfferScreens();
        // Both scenes are empty; their names are enough to tell a race from a garage.
        engine::SceneRegistry::Add("RaceScene", [] {});
        engine::SceneRegistry::Add("MainmenuGarage", [] {});
        // The wall clock follows game time, so the server's time moves with the countdowns.
        const std::int64_t start = engine::WallClock::UtcNow().ticks;
        // Ticks are 100 ns long, so a second of game time adds 1e7: 600 frames of 0.1 s move the
        // clock by 600,000,000 ticks.
        engine::WallClock::SetTimeSource([start, c = clock] { return start + static_cast<std::int64_t>(c->Now() * 1e7); });
        // Comes after the new time source, so that no server time based on the real clock is left
        // in place.
        NetworkLobby::ResetServerTimeForTests();
        NetworkLobby::SetServerTime("1700000000000");
        OfferManager::ResetForTests();
    }
    void TearDown() override {
        // The time source reads this fixture's clock and must not outlive it; offers and server
        // time would otherwise carry over into the next test.
        OfferManager::ResetForTests();
        NetworkLobby::ResetServerTimeForTests();
        engine::WallClock::ResetTimeSource();
        ProfileEngineFixture::TearDown();
    }
    // Keeps only the path the loopback server matches on: it skips past the double slash and cuts
    // at the next slash, so host and port drop out. The URL needs a slash after the host, or
    // substr throws.
    static std::string StorePath(const std::string& page) {
        const std::string url = ConfigFile::InAppVerificationServer() + page;
        return url.substr(url.find('/', url.find("//") + 2));
    }
    // The id doubles as the title. Nothing is escaped, so arguments must be free of quotes and
    // backslashes; the expiry goes out as text, which lets tests send malformed ones.
    static std::string OfferJson(const std::string& id, const std::string& expiry, bool purchased = false) {
        return R"({"offerId":")" + id + R"(","offerTitle":")" + id + R"(","expiryTime":")" + expiry +
               R"(","purchased":)" + (purchased ? "true" : "false") + "}";
    }
    // LoadScene only requests the load, ProcessPendingLoads carries it out, and the frame lets the
    // new scene run once.
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        engine::SceneManager::ProcessPendingLoads();
        Frames(1);
    }
    // Null means that the layout is not open, which the Until loops below use as their condition.
    static OfferGUI* Layout(const char* name) {
        auto* root = engine::GameObject::Find(name);
        return root ? root->GetComponent<OfferGUI>() : nullptr;
    }
    static int Cards(OfferGUI* gui) { return gui && gui->offset ? gui->offset->transform()->childCount() : 0; }
};

TEST_F(LimitedOffersEngineTest, TheStartingOfferWaitsForAGarageAndShowsOnlyLiveOffers) {
    // Against the server time 1700000000000, "gone" has passed and "week" has 604,800,000 ms left,
    // seven days. The reply's serverTime "0" must not replace that time, or "gone" would count as
    // live.
    server.On(StorePath("get_offers.jsp"),
              LoopbackReply::Ok(R"({"error":"","serverTime":"0","offers":[)" + OfferJson("gone", "1600000000000") + "," +
                                OfferJson("bought", "", true) + "," + OfferJson("endless", "") + "," +
                                OfferJson("broken", "tomorrow") + "," + OfferJson("week", "1700604800000") + "]}"));
    Load("RaceScene");
    engine::GameObject::Create("OfferManager")->AddComponent<OfferManager>();
    // All five are kept on arrival; the dead ones go only when the garage opens the layout.
    ASSERT_TRUE(Until([&] { return OfferManager::AllOffers.size() == 5; }));
    Frames(600, 0.1);   // a minute in the race
    EXPECT_EQ(engine::GameObject::Find("OfferBig"), nullptr) << "no offer over a race";
    EXPECT_EQ(engine::GameObject::Find("OfferSmall"), nullptr);

    Load("MainmenuGarage");
    ASSERT_TRUE(Until([] { return Layout("OfferBig") != nullptr; }, 0.1));
    OfferGUI* big = Layout("OfferBig");
    ASSERT_EQ(OfferManager::AllOffers.size(), 2u) << "expired, bought and malformed offers are dropped";
    EXPECT_EQ(OfferManager::AllOffers[0].offerId, "endless");
    EXPECT_EQ(Cards(big), 2);
    EXPECT_EQ(OfferManager::Instance->bigOfferShowCount, 1);
    const std::string stored = PlayerPrefsWrapper::GetString("LastOfferShowTime", "");
    ASSERT_TRUE(offers::ReadOleText(stored)) << stored;
    // The tolerance is one hour, written as a fraction of a day.
    EXPECT_NEAR(*offers::ReadOleText(stored), ProfileClock::LocalNowOle(), 1.0 / 24.0);

    // The later button gives the strip; a scene load of a garage opens the strip again.
    auto* card = big->offset->transform()->GetChild(0)->gameObject()->GetComponent<OfferItem>();
    ASSERT_NE(card, nullptr);
    card->BuyLater();
    Frames(2);
    EXPECT_EQ(engine::GameObject::Find("OfferBig"), nullptr);
    ASSERT_NE(Layout("OfferSmall"), nullptr);
    OfferGUI* strip = Layout("OfferSmall");
    EXPECT_TRUE(strip->offset->transform()->GetChild(0)->gameObject()->GetComponent<OfferItem>()->preview);
    // The strip steps on by itself every five seconds; a release on a card restarts the wait.
    engine::GameObject* first = strip->grid->Selected();
    // Three seconds, a release, then three more: without the restart the five-second step would
    // already have happened.
    Frames(30, 0.1);
    strip->offset->transform()->GetChild(0)->gameObject()->GetComponent<OfferItem>()->OnPress(false);
    Frames(30, 0.1);
    EXPECT_EQ(strip->grid->Selected(), first) << "6 s, but 3 s since the release";
    // Another 2.5 s makes 5.5 s since the release, enough for one step.
    Frames(25, 0.1);
    EXPECT_NE(strip->grid->Selected(), first);
    Load("MainmenuGarage");
    Frames(2);
    EXPECT_NE(Layout("OfferSmall"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("OfferBig"), nullptr);
}

TEST_F(LimitedOffersEngineTest, AStartWithinTheIntervalGivesTheStripAndEveryExpiredOfferClosesIt) {
    // Stored before the manager exists, as the stored time decides the starting layout. One hour
    // is less than the interval, so the strip comes first.
    PlayerPrefsWrapper::SetString("LastOfferShowTime", offers::OleText(ProfileClock::LocalNowOle() - 1.0 / 24.0));
    // The only offer ends 30,000 ms after the server time set in SetUp.
    server.On(StorePath("get_offers.jsp"),
              LoopbackReply::Ok(R"({"error":"","serverTime":"0","offers":[)" + OfferJson("soon", "1700000030000") + "]}"));
    Load("MainmenuGarage");
    engine::GameObject::Create("OfferManager")->AddComponent<OfferManager>();
    ASSERT_TRUE(Until([] { return Layout("OfferSmall") != nullptr; }, 0.1));
    // Counts the starting display whichever layout it uses: the value is 1 for the strip as well.
    EXPECT_EQ(OfferManager::Instance->bigOfferShowCount, 1);
    EXPECT_EQ(Cards(Layout("OfferSmall")), 1);
    // Its countdown ends: the strip reopens without the offer, so nothing is left open.
    ASSERT_TRUE(Until([] { return engine::GameObject::Find("OfferSmall") == nullptr; }, 0.5));
    EXPECT_TRUE(OfferManager::AllOffers.empty());
}

} // namespace
