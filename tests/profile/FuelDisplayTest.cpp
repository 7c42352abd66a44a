// The garage's fuel and level displays and the refill popup they open: the counts, bar and
// countdown from the profile's fuel, the taps by the server's tank size, the offline mark, the
// popup's gem price and its answers without a connection or a video.
#include <string>
#include <vector>

#include "ProfileEngineFixture.h"
#include "content/DialogTemplates.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/WallClock.h"
#include "engine/ui/UILabel.h"
#include "profile/FuelRefillPopup.h"
#include "profile/GameData.h"
#include "profile/InAppRecieptManager.h"
#include "profile/InAppStoreReplies.h"
#include "profile/PlayerFuelInfo.h"
#include "profile/ProfileClock.h"
#include "race_view/hud/progressBarGUI.h"
#include "startup/NetworkChecker.h"
#include "ui/UITextureDynamic.h"

namespace {

using engine::GameObject;

// A fixed start makes elapsed times exact whatever day the tests run. It is in UTC and the fixture
// sets the zone offset to 0, so local time reads the same.
const engine::DateTime kStart = engine::DateTime::Make(2026, 5, 2, 9, 0, 0, 0, engine::DateTimeKind::Utc);

// Time here stands still unless a test calls Advance, which makes the countdown values exact. A
// test sets the profile's fuel, builds the display with Display, and reads the labels, the bar and
// the timer flag back. Taps are judged by the name of the dialog that GuiManager opened last. The
// refill tests further down build on the same clock and profile.
class FuelDisplayTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        content::RegisterDialogTemplates();
        now = kStart.ticks;
        // The clock is in place before GameData::Current, so the profile never sees real time
        // here. The lambda reads this fixture's field, so TearDown has to remove it before the
        // fixture is gone.
        engine::WallClock::SetTimeSource([this] { return now; });
        engine::WallClock::SetTimeZoneOffset(0);
        profile = GameData::Current();
        ASSERT_NE(profile, nullptr);
        // Synced at the current instant, so no time counts as elapsed when a display first works
        // out the fuel.
        profile->LastSyncTime = ProfileClock::LocalNowOle();
    }
    void TearDown() override {
        // Tank size and reachability are static and tests change them, so both are put back here.
        // The base TearDown runs before the time source is reset, so whatever it takes down still
        // reads the test's clock.
        NetworkChecker::SetTotalFuelSlots(NetworkChecker::kDefaultTotalFuelSlots);
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ProfileEngineFixture::TearDown();
        engine::WallClock::ResetTimeSource();
        engine::WallClock::SetTimeZoneOffset(std::nullopt);
    }
    engine::UILabel* Label(GameObject* parent, const std::string& name) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<engine::UILabel>();
    }
    // The display as the garage's pill has it, started with the profile ready.
    PlayerFuelInfo* Display() {
        auto* pill = GameObject::Create("Fuel");
        auto* info = pill->AddComponent<PlayerFuelInfo>();
        info->fuel = Label(pill, "FuelCount");
        info->TimeLeftForNextSlot = Label(pill, "TimeLeftForNextSlot");
        info->offline = Label(pill, "Offline");
        info->progress = GameObject::Create("Bar")->AddComponent<progressBarGUI>();
        info->timeIcon = GameObject::Create("Clock")->AddComponent<UITextureDynamic>();
        // The fields are wired after AddComponent, and these frames then let the display start
        // with them set. A test that checks the first reading must set the fuel before calling
        // Display.
        Frames(2);
        return info;
    }
    // The clock counts ticks of 100 nanoseconds, ten million to the second: 2000 seconds are
    // 20,000,000,000 ticks.
    void Advance(double seconds) { now += static_cast<std::int64_t>(seconds * 10'000'000.0); }
    // Gives "none" when no message is open, so a failed check prints a name and does not
    // dereference null.
    static std::string Shown() { return GuiManager::lastMsg ? GuiManager::lastMsg->name() : std::string("none"); }

    std::int64_t now = 0;
    GameData* profile = nullptr;
};

TEST_F(FuelDisplayTest, CountBarAndNextUnitFollowTheFuel) {
    struct Case {
        float fuel;
        const char* label;
        int bar;
        double nextSlot;
        bool timer;
    };
    // The label drops the fraction and the bar is the fuel in percent of 10, also cut: 3.25 gives
    // 3 and 32. The next unit is due after the missing part of a unit times 1200 seconds: 3.25
    // lacks 0.75, so 900, and 9.99 lacks 0.01, so 12. A full tank still works out a whole unit,
    // 1200, but with the timer off.
    const Case cases[] = {
        {3.25f, "3/10", 32, 900.0, true},
        {0.5f, "0/10", 5, 600.0, true},
        {10.0f, "10/10", 100, 1200.0, false},   // full: no countdown
        {9.99f, "9/10", 99, 12.0, true},
    };
    PlayerFuelInfo* info = Display();
    for (const Case& c : cases) {
        profile->Fuel = c.fuel;
        info->Calculate();
        EXPECT_EQ(info->fuel->text(), c.label) << c.fuel;
        EXPECT_EQ(info->progress->progress, c.bar) << c.fuel;
        // Compared with a tolerance because 9.99 has no exact float value.
        EXPECT_NEAR(info->nextSlotTime, c.nextSlot, 0.01) << c.fuel;
        EXPECT_EQ(info->timer, c.timer) << c.fuel;
    }
    EXPECT_FALSE(info->timeIcon->gameObject()->activeSelf()) << "the clock hides on a full tank";
    EXPECT_EQ(info->TimeLeftForNextSlot->text(), "");
}

TEST_F(FuelDisplayTest, TheCountdownReadsMinutesAndSecondsUnpadded) {
    EXPECT_EQ(PlayerFuelInfo::CountdownText(900.0 - 100.0), "13 : 20");
    // The fraction of a second is dropped, and 5 seconds show as "5", not "05".
    EXPECT_EQ(PlayerFuelInfo::CountdownText(65.9), "1 : 5");
    EXPECT_EQ(PlayerFuelInfo::CountdownText(59.0), "0 : 59");
    // The second argument is the minutes per unit: 0.75 of 20 minutes is 900 seconds.
    EXPECT_FLOAT_EQ(PlayerFuelInfo::NextSlotSeconds(3.25f, 20), 900.0f);
}

TEST_F(FuelDisplayTest, TheProfilesFuelEventRefreshesTheDisplay) {
    profile->Fuel = 4.0f;
    PlayerFuelInfo* info = Display();
    EXPECT_EQ(info->fuel->text(), "4/10");
    // Neither Calculate nor a frame comes between this call and the check, so the event alone must
    // refresh the label.
    profile->addFuel(3.0f);
    EXPECT_EQ(info->fuel->text(), "7/10");
}

TEST_F(FuelDisplayTest, WithoutALiveInboxTheMarkShowsAndNoTopUpComes) {
    profile->Fuel = 3.25f;
    PlayerFuelInfo* info = Display();
    // The countdown must be running first, or its disappearance later would prove nothing.
    ASSERT_TRUE(info->timer);
    EXPECT_FALSE(info->offline->gameObject()->activeSelf());
    // From 3.25 the next unit is due after 900 seconds, so 2000 is well past it; a top-up would
    // have been visible in the fuel.
    Advance(2000.0);   // past the next unit
    Frames(25);
    EXPECT_TRUE(info->offline->gameObject()->activeSelf());
    EXPECT_EQ(info->TimeLeftForNextSlot->text(), "");
    EXPECT_EQ(info->timeIcon->TextureColor(), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(profile->Fuel, 3.25f) << "the widget tops nothing up offline";
}

TEST_F(FuelDisplayTest, TheTapOpensTheRefillBelowTheServersTankSize) {
    struct Case {
        float fuel;
        int slots;
        const char* dialog;
    };
    // The tap compares the fuel with the slots from NetworkChecker, not with a fixed 10: 12 is
    // over 10 but below 15, so it opens the refill. Fuel equal to the slots counts as full.
    const Case cases[] = {
        {9.99f, 10, "Messages/FuelRefill"},
        {10.0f, 10, "Messages/FuelFull"},
        {12.0f, 15, "Messages/FuelRefill"},   // a larger tank not yet full takes a refill
        {15.0f, 15, "Messages/FuelFull"},
    };
    PlayerFuelInfo* info = Display();
    for (const Case& c : cases) {
        NetworkChecker::SetTotalFuelSlots(c.slots);
        profile->Fuel = c.fuel;
        info->OnClick();
        EXPECT_EQ(Shown(), c.dialog) << c.fuel << " of " << c.slots;
        // The dialog is closed between cases so that the next check cannot see the old one.
        GuiManager::ClearGui();
        Frames(1);
    }
}

TEST_F(FuelDisplayTest, DebugTimeRunsTheClockAhead) {
    PlayerFuelInfo* info = Display();
    const double plain = info->GetNow();
    info->debugTime = 30.0f;
    // debugTime is in minutes: 30 gives 1800 seconds. The test clock does not move between the two
    // readings, so the difference comes from debugTime alone.
    EXPECT_NEAR(ProfileClock::SecondsBetween(plain, info->GetNow()), 1800.0, 0.01);
}

TEST_F(FuelDisplayTest, TheLevelDisplayShowsTheWholeLevelAndItsProgress) {
    profile->Level = 7.456f;
    auto* go = GameObject::Create("Level");
    auto* level = go->AddComponent<PlayerLevelInfo>();
    level->level = Label(go, "LevelCount");
    level->progress = GameObject::Create("LevelBar")->AddComponent<progressBarGUI>();
    Frames(2);
    EXPECT_EQ(level->level->text(), "7");
    // The part after the whole level becomes the percentage, cut and not rounded: 7.456 gives 45.
    EXPECT_EQ(level->progress->progress, 45);
}

// Adds a price list and an opened popup to the display fixture; neither helper creates a fuel
// display.
class FuelRefillTest : public FuelDisplayTest {
protected:
    // A store client that sends nothing, holding the given price list.
    InAppRecieptManager* Store(std::vector<VMPrice> prices) {
        auto* go = GameObject::Create("InAppRecieptManager");
        go->SetActive(false);
        auto* store = go->AddComponent<InAppRecieptManager>();
        // Disabled while the object is still inactive, so activation makes the client available as
        // Instance without letting it run. The prices are filled in after that, so its start
        // cannot replace them.
        store->SetEnabled(false);
        go->SetActive(true);
        store->ProductPriceFromServer = std::move(prices);
        return store;
    }
    FuelRefillPopup* Popup() {
        GameObject* dialog = GuiManager::ShowFuelRefill(nullptr);
        // The popup takes its price during these frames, so the store's list must be set before
        // the call. The result can be null, and callers assert on it.
        Frames(2);
        return dialog ? dialog->GetComponent<FuelRefillPopup>() : nullptr;
    }
};

TEST_F(FuelRefillTest, ThePriceIsTheGemPriceTheRefillIsPaidIn) {
    struct Case {
        int coins, gems;
        const char* shown;
    };
    // Only the gem price counts: 40 coins with 15 gems shows "15", and 40 coins without gems shows
    // nothing. Zero and negative gem prices give an empty text, as does a missing entry.
    const Case cases[] = {{0, 15, "15"}, {40, 15, "15"}, {40, 0, ""}, {0, 0, ""}, {-1, -5, ""}};
    for (const Case& c : cases) {
        VMPrice price{"jqs_fuel_refill", c.coins, c.gems};
        EXPECT_EQ(FuelRefillPopup::PriceText(&price), c.shown) << c.coins << " coins, " << c.gems << " gems";
    }
    EXPECT_EQ(FuelRefillPopup::PriceText(nullptr), "");
}

TEST_F(FuelRefillTest, ThePopupTakesOnlyTheExactRefillEntry) {
    Store({{"JQS_FUEL_REFILL", 0, 99}});
    FuelRefillPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->priceLabel);
    // With no matching entry the label keeps whatever the template holds, so the test only
    // requires that it is not 99.
    const std::string templateText = popup->priceLabel->text();
    EXPECT_NE(templateText, "99") << "an id differing in case is another product";
    // The near match stands first, so the search has to go past it to find the 5. The list is read
    // when a popup opens, which is why a new one is made.
    InAppRecieptManager::Instance->ProductPriceFromServer = {{"JQS_FUEL_REFILL", 0, 99}, {"jqs_fuel_refill", 40, 5}};
    GuiManager::ClearGui();
    popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->priceLabel->text(), "5");
    EXPECT_EQ(popup->timeLeftForNextSlot->text(), "--") << "no fuel display: the template's text";
}

TEST_F(FuelRefillTest, WithoutAConnectionNeitherABuyNorAVideoStarts) {
    InAppRecieptManager* store = Store({{"jqs_fuel_refill", 0, 5}});
    FuelRefillPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // The connection is cut after the popup is open, so the check has to happen at the tap.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    popup->OnBuy();
    EXPECT_EQ(Shown(), "Messages/ConnectThenTryAgain");
    EXPECT_FALSE(store->inProgress);
    // The first message is cleared so that the second check can only see the one from OnWatchAd.
    // The popup is opened again while still offline.
    GuiManager::ClearGui();
    popup = Popup();
    ASSERT_NE(popup, nullptr);
    popup->OnWatchAd();
    EXPECT_EQ(Shown(), "Messages/ConnectThenTryAgain");
}

TEST_F(FuelRefillTest, AVideoWithNoneToShowSaysSo) {
    FuelRefillPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    popup->OnWatchAd();
    EXPECT_EQ(Shown(), "Messages/NoAdAvailable");
    // The tap is logged once with its placement name, even though no video was shown.
    EXPECT_EQ(log.CountContaining("OnWatchAd FuelRefill"), 1u);
}

} // namespace
