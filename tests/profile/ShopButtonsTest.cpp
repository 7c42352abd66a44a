// The garage's shop taps, the NOS pack prices and the effect balance label: each tap sends its
// message to the garage rig, none while the photo mode is open; prices come from the store's
// list by id ignoring case.
#include <string>
#include <vector>

#include "ProfileEngineFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "garage/DirectorGarage.h"
#include "garage/ToggleUnlockButton.h"
#include "profile/BuyCurrencyButton.h"
#include "profile/BuyEffect.h"
#include "profile/BuyNosGUI.h"
#include "profile/BuySmoke.h"
#include "profile/InAppRecieptManager.h"
#include "profile/InAppStoreReplies.h"
#include "ui/GuiManager.h"

namespace {

using engine::GameObject;

// Stands for the garage rig: notes each shop message it gets.
class ShopMessages : public engine::Behaviour {
public:
    // Messages are delivered by name, so each handler is registered under the exact name the
    // buttons send. Only the currency message carries an argument, the tab to open.
    ShopMessages() {
        RegisterMessage("ShowBuyCurrencyGUI", &ShopMessages::Currency);
        RegisterMessage("ShowBuySmokeGUI", &ShopMessages::Smoke);
        RegisterMessage("ShowBuyEffectGUI", &ShopMessages::Effect);
    }
    // Kept in order of arrival, so a test can check the sequence as well as the content.
    std::vector<std::string> got;
    void Currency(const std::string& tab) { got.push_back("currency " + tab); }
    void Smoke() { got.push_back("smoke"); }
    void Effect() { got.push_back("effect"); }
};

class ShopButtonsTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        // The shop reads its balances from the preferences, so the test user's profile is selected
        // before a test writes any.
        PlayerPrefsWrapper::SelectProfile(userId);
        rig = GameObject::Create("Rig")->AddComponent<ShopMessages>();
    }
    template <class T>
    T* Button(const std::string& name) {
        auto* button = GameObject::Create(name)->AddComponent<T>();
        button->cameraObj = rig->gameObject();
        return button;
    }
    InAppRecieptManager* Store(std::vector<VMPrice> prices) {
        auto* go = GameObject::Create("InAppRecieptManager");
        // The order matters: the component is added while its object is inactive and switched off
        // before the object is activated. It can then be found as the store client without sending
        // requests, and the prices are filled in by hand.
        go->SetActive(false);
        auto* store = go->AddComponent<InAppRecieptManager>();
        store->SetEnabled(false);   // sends nothing
        go->SetActive(true);
        store->ProductPriceFromServer = std::move(prices);
        return store;
    }
    ShopMessages* rig = nullptr;
};

TEST_F(ShopButtonsTest, EachTapAsksTheRigForItsShopAndNoneWhileThePhotoModeIsOpen) {
    auto* currency = Button<BuyCurrencyButton>("Currency");
    auto* smoke = Button<BuySmoke>("Smoke");
    auto* effect = Button<BuyEffect>("Effect");
    Frames(1);
    currency->openTab = "credits";   // as the store client sets it
    currency->OnClick();
    currency->OnClick();
    smoke->OnClick();
    effect->OnClick();
    // The first tap uses the tab that was set, "credits". The second gets "Gold", so a tap uses up
    // the tab and falls back to the default.
    EXPECT_EQ(rig->got, (std::vector<std::string>{"currency credits", "currency Gold", "smoke", "effect"}));

    rig->got.clear();
    // Photo mode counts as open for as long as this object exists; no other switch is set.
    auto* photo = GameObject::Create("DirectorGarage")->AddComponent<DirectorGarage>();
    currency->openTab = "credits";
    // Goes through SendMessage this time, so the taps also have to be reachable by name.
    for (auto* go : {currency->gameObject(), smoke->gameObject(), effect->gameObject()}) go->SendMessage("OnClick");
    EXPECT_TRUE(rig->got.empty());
    EXPECT_EQ(currency->openTab, "credits") << "an ignored tap changes nothing";
    // Destroyed at once and not at the end of a frame, because the next tap follows without one.
    engine::DestroyImmediate(photo->gameObject());
    smoke->OnClick();
    EXPECT_EQ(rig->got, std::vector<std::string>{"smoke"});
}

TEST_F(ShopButtonsTest, PackPricesAreCoinPricesByIdIgnoringCaseElseBuy) {
    EXPECT_EQ(BuyNosGUI::GetPrice("jqs_nos_75"), "Buy") << "no store client";
    Store({});
    EXPECT_EQ(BuyNosGUI::GetPrice("jqs_nos_75"), "Buy") << "no price list yet";
    struct Case {
        VMPrice price;
        const char* shown;
    };
    // Only a coin price above 0 is shown: 0 and -4 give "Buy" even with 20 in the next field. The
    // last case has an id that merely begins with the wanted one and must not match.
    const Case cases[] = {
        {{"JQS_Nos_75", 300, 0}, "300"},
        {{"jqs_nos_75", 0, 20}, "Buy"},
        {{"jqs_nos_75", -4, 20}, "Buy"},
        {{"jqs_nos_750", 300, 0}, "Buy"},
    };
    for (const Case& c : cases) {
        // Replaces the whole list, so each case is judged on its single price.
        InAppRecieptManager::Instance->ProductPriceFromServer = {c.price};
        EXPECT_EQ(BuyNosGUI::GetPrice("jqs_nos_75"), c.shown) << c.price.productId << " " << c.price.coins;
    }
}

TEST_F(ShopButtonsTest, ThePackPanelFillsItsFourLabelsInPackOrder) {
    // Four different prices, so two swapped labels would show up in the comparison.
    Store({{"jqs_nos_25", 40, 0}, {"jqs_nos_75", 100, 0}, {"jqs_nos_150", 180, 0}, {"jqs_nos_500", 500, 0}});
    auto* go = GameObject::Create("BuyNos");
    auto* panel = go->AddComponent<BuyNosGUI>();
    std::vector<engine::UILabel*> labels;
    // Walks over the addresses of the panel's fields, so that each new label is stored in the
    // panel and also kept here in pack order.
    for (auto* slot : {&panel->nos25Value, &panel->nos75Value, &panel->nos150Value, &panel->nos500Value}) {
        labels.push_back(GameObject::Create("Price")->AddComponent<engine::UILabel>());
        *slot = labels.back();
    }
    // The labels are in place before this frame, in which the panel fills them.
    Frames(1);
    std::vector<std::string> shown;
    for (auto* label : labels) shown.push_back(label->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"40", "100", "180", "500"}));
    ASSERT_FALSE(ToggleUnlockButton::Instance);
    panel->OnNosBuy("jqs_nos_25");   // no lock panel: nothing, no failure
    EXPECT_FALSE(InAppRecieptManager::Instance->inProgress);
}

TEST_F(ShopButtonsTest, AddingEffectsRefreshesTheEffectCount) {
    // Handed to neither the button nor the panel: the object's name is the only link to this
    // label.
    auto* count = GameObject::Create("EffectCount")->AddComponent<engine::UILabel>();
    Button<BuyEffect>("Effect");
    auto* panel = GameObject::Create("LockPanel")->AddComponent<ToggleUnlockButton>();
    Frames(1);
    PlayerPrefsWrapper::SetInt("ConsumedEffect", 2);
    panel->AddEffect(5);
    // 5 added less 2 consumed. Taking 10 away next would make the difference negative, and the
    // label stops at 0.
    EXPECT_EQ(count->text(), "3");
    panel->AddEffect(-10);
    EXPECT_EQ(count->text(), "0") << "never below 0";
}

class EffectShopTest : public ShopButtonsTest {};

TEST_F(EffectShopTest, TheRigOpensTheEffectShopWithItsCountIntoItsOwnSlot) {
    // Stands in for the shop's prefab: a root with the count label as its child, since the label
    // is looked up below the root.
    engine::Resources::RegisterTemplate("BuyEffect", [] {
        auto* root = GameObject::Create("BuyEffect");
        auto* label = GameObject::Create("EffectCount");
        label->transform()->SetParent(root->transform(), false);
        label->AddComponent<engine::UILabel>();
        return root;
    });
    // 7 owned less 3 consumed is the 4 expected on the label.
    PlayerPrefsWrapper::SetInt("EFFECT", 7);
    PlayerPrefsWrapper::SetInt("ConsumedEffect", 3);
    auto* orbit = GameObject::Create("CameraRig")->AddComponent<CameraRotate>();
    Frames(1);
    orbit->inputEnabled = true;
    auto* button = Button<BuyEffect>("Effect");
    button->cameraObj = orbit->gameObject();
    button->OnClick();
    ASSERT_TRUE(orbit->effectObj);
    EXPECT_EQ(orbit->effectObj->name(), "BuyEffect");
    EXPECT_TRUE(orbit->AnyPopupSlot());
    // A popup in the slot also holds the camera still, with a value of at least 999.
    EXPECT_GE(orbit->DisableRotating, 999.0f);
    auto* count = orbit->effectObj->transform()->Find("EffectCount")->gameObject()->GetComponent<engine::UILabel>();
    EXPECT_EQ(count->text(), "4");
    // Closing has to empty the slot again, or the rig would go on counting a popup as open.
    orbit->EnableGUI();
    EXPECT_FALSE(orbit->effectObj);
}

} // namespace
