// The counter operations and the balance labels: total minus consumed, never below 0, sums
// kept within the 32-bit range, every live label refreshed in creation order.
#include <climits>
#include <string>
#include <vector>

#include "ProfileEngineFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "profile/BuyCounter.h"
#include "profile/BuyCurrency.h"
#include "profile/BuyCurrencyButton.h"
#include "profile/BuySmoke.h"
#include "ui/GuiManager.h"

namespace {

using engine::GameObject;

// Tests here write totals and consumed amounts straight into the selected profile's preferences,
// run a GuiManager counter operation, then read the label texts back. Button wires up a currency
// button by hand with two labels on objects of their own. Coins and Gems return the text the last
// refresh left, so a check on them tells whether a button was reached as well as what was worked
// out.
class CurrencyCountersTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        // Counters are stored per profile, so the profile is selected before a test writes its
        // first key.
        PlayerPrefsWrapper::SelectProfile(userId);
    }
    BuyCurrencyButton* Button(const std::string& name) {
        auto* go = GameObject::Create(name);
        auto* button = go->AddComponent<BuyCurrencyButton>();
        button->coinsLabel = GameObject::Create(name + "Coins")->AddComponent<engine::UILabel>();
        button->gemsLabel = GameObject::Create(name + "Gems")->AddComponent<engine::UILabel>();
        return button;
    }
    static std::string Coins(BuyCurrencyButton* b) { return b->coinsLabel->text(); }
    static std::string Gems(BuyCurrencyButton* b) { return b->gemsLabel->text(); }
};

TEST_F(CurrencyCountersTest, BalancesShowTotalMinusConsumedAndZeroBelow) {
    auto* button = Button("Currency");
    PlayerPrefsWrapper::SetInt("ConsumedCoins", 150);
    GuiManager::SetCoins(120);
    // 120 minus 150 is -30, which the label shows as 0.
    EXPECT_EQ(Coins(button), "0");
    PlayerPrefsWrapper::SetInt("ConsumedCoins", 0);
    GuiManager::SetCoins(200);
    GuiManager::AddCoins(-500);
    // The stored total is allowed to go negative: 200 - 500 = -300. Only the label stops at 0.
    // Adding 400 then gives 100; a total clamped in storage would have given 400.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins"), -300);
    EXPECT_EQ(Coins(button), "0");
    GuiManager::AddCoins(400);
    EXPECT_EQ(Coins(button), "100");
    PlayerPrefsWrapper::SetInt("ConsumedGems", 5);
    GuiManager::SetGems(35);
    EXPECT_EQ(Gems(button), "30");
}

TEST_F(CurrencyCountersTest, SumsSaturateAtTheThirtyTwoBitRange) {
    auto* button = Button("Currency");
    GuiManager::SetCoins(0);
    GuiManager::AddCoins(INT_MAX);
    // The second addition would pass INT_MAX, so the total stays there instead of wrapping to a
    // negative number, which the label would show as 0.
    GuiManager::AddCoins(INT_MAX);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins"), INT_MAX);
    EXPECT_EQ(Coins(button), std::to_string(INT_MAX));
    GuiManager::SetGems(-10);
    // The same at the lower end: -10 plus INT_MIN stays at INT_MIN.
    GuiManager::AddGems(INT_MIN);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Gems"), INT_MIN);
    EXPECT_EQ(Gems(button), "0");
}

TEST_F(CurrencyCountersTest, EveryButtonAndTheScreenAreRefreshedTheScreenOnlyWhileAlive) {
    auto* first = Button("First");
    auto* second = Button("Second");
    // The list of live buttons keeps creation order, so the comparison is by position as well as
    // by content.
    EXPECT_EQ(BuyCurrencyButton::Live(), (std::vector<BuyCurrencyButton*>{first, second}));
    GuiManager::AddGems(7);
    EXPECT_EQ(Gems(first), "7");
    EXPECT_EQ(Gems(second), "7");
    auto* screen = GameObject::Create("BuyCurrency")->AddComponent<BuyCurrency>();
    screen->coinsLabel = GameObject::Create("ScreenCoins")->AddComponent<engine::UILabel>();
    GuiManager::AddCoins(12);
    EXPECT_EQ(screen->coinsLabel->text(), "12");
    // The screen goes at once, so the next AddCoins has to cope with its absence; the 12 coins
    // become 13 on the buttons.
    engine::DestroyImmediate(screen->gameObject());
    GuiManager::AddCoins(1);   // no screen alive: the buttons only
    EXPECT_EQ(Coins(first), "13");
    // A disabled button misses the profile's coin event but not the counter operations.
    second->gameObject()->SetActive(false);
    // Written past GuiManager, so the event raised next is what brings 50 to the first button. The
    // event carries an amount of 0, which shows that the label is read from the stored total and
    // not from the argument.
    PlayerPrefsWrapper::SetInt("Coins", 50);
    GameData::Current()->OnAddCoins.Raise(GameData::Current(), 0);
    EXPECT_EQ(Coins(first), "50");
    EXPECT_EQ(Coins(second), "13");
    // SetCoins reaches the inactive second button too, moving it from the stale 13 to 60.
    GuiManager::SetCoins(60);
    EXPECT_EQ(Coins(second), "60");
}

TEST_F(CurrencyCountersTest, NosNeverRunsOutAndTheCountersShowTheirBadges) {
    PlayerPrefsWrapper::SetInt("NOS", 9);
    GuiManager::AddNos(5);
    // Adding 5 leaves the stored 9 as it was: the NOS count is not changed by AddNos.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("NOS"), 9);
    auto* nos = GameObject::Create("Nos")->AddComponent<BuyNos>();
    nos->nosObj = GameObject::Create("Count");
    nos->badge = GameObject::Create("Badge");
    // The badge starts hidden, so finding it active later proves that UpdateNose switched it on.
    // The count object goes the other way, from shown to hidden.
    nos->badge->SetActive(false);
    auto* bare = GameObject::Create("Bare")->AddComponent<BuyNos>();   // no badge: shows nothing
    bare->nosObj = GameObject::Create("BareCount");
    GuiManager::UpdateNose();
    EXPECT_TRUE(nos->badge->activeSelf());
    EXPECT_FALSE(nos->nosObj->activeSelf());
    EXPECT_TRUE(bare->nosObj->activeSelf());
    // Counters register by kind: both BuyNos are listed, and the BuyCoin list stays empty.
    EXPECT_EQ(BuyNos::all().size(), 2u);
    EXPECT_TRUE(BuyCoin::all().empty());
}

TEST_F(CurrencyCountersTest, TheSmokeLabelShowsTheSmokeBalanceWhenTheSceneHasOne) {
    auto* smoke = GameObject::Create("SmokeButton")->AddComponent<BuySmoke>();
    PlayerPrefsWrapper::SetInt("SMOKE", 8);
    PlayerPrefsWrapper::SetInt("ConsumedSmoke", 3);
    smoke->UpdateLabel();   // no label: skipped
    // The label is never assigned to the component. UpdateLabel looks it up in the scene when
    // called, which is why the second call shows 8 - 3 = 5.
    auto* label = GameObject::Create("SmokeCount")->AddComponent<engine::UILabel>();
    smoke->UpdateLabel();
    EXPECT_EQ(label->text(), "5");
}

TEST_F(CurrencyCountersTest, TheCurrencyButtonAsksTheRigForItsTabThenGoesBackToGold) {
    // Stands in for the camera rig: it registers a handler under the message name the button sends
    // and records the tab names in order of arrival.
    struct Rig : engine::Behaviour {
        Rig() { RegisterMessage("ShowBuyCurrencyGUI", &Rig::Show); }
        void Show(std::string tab) { tabs.push_back(tab); }
        std::vector<std::string> tabs;
    };
    auto* button = Button("Currency");
    Frames(1);
    button->openTab = "Credits";
    button->OnClick();   // no rig: the tab is reset all the same
    EXPECT_EQ(button->openTab, "Gold");
    auto* rig = GameObject::Create("CameraRig")->AddComponent<Rig>();
    button->cameraObj = rig->gameObject();
    button->openTab = "Credits";
    button->OnClick();
    button->OnClick();
    // The first tap sends Credits and resets the tab, so the second sends Gold. The tap made
    // before the rig existed is not delivered late.
    EXPECT_EQ(rig->tabs, (std::vector<std::string>{"Credits", "Gold"}));
}

} // namespace
