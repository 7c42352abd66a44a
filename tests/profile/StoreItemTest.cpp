// The store item button of the customisation editor: lock, dialogs, prices and the purchase.
#include "StoreFixture.h"
#include "core/ZDUtiles.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "paint/ProjectorNGUI.h"
#include "paint/PropsButton.h"
#include "paint/WheelButton.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"

using namespace storetest;

namespace {

// A buy dialog with count buttons, each with a price label "value" that reads "?".
engine::GameObject* BuyDialog(const std::string& name, int count) {
    // Builds a tree of root, buttons and labels. The order in Buttons matters, since the item
    // finds its price buttons by position: index 2 is for coins and index 3 for gems.
    auto* root = engine::GameObject::Create(name);
    auto* message = root->AddComponent<Message>();
    for (int i = 0; i < count; ++i) {
        auto* button = engine::GameObject::Create("button " + std::to_string(i));
        button->transform()->SetParent(root->transform(), false);
        auto* value = engine::GameObject::Create("value");
        value->transform()->SetParent(button->transform(), false);
        value->AddComponent<engine::UILabel>()->SetText("?");
        auto* wire = button->AddComponent<MessageButton>();
        wire->Owner = message;
        message->Buttons.push_back(wire);
    }
    return root;
}

// Counts the "OnBuyDone" messages its object receives.
class BuyDoneProbe : public engine::Behaviour {
public:
    // The message is sent by name, so the handler has to be registered under exactly that name.
    BuyDoneProbe() { RegisterMessage("OnBuyDone", &BuyDoneProbe::OnBuyDone); }
    void OnBuyDone() { ++count; }
    int count = 0;
};

class StoreItem : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Locked wheels and props share one buy dialog per kind and owned ones a "_gui" dialog,
        // while a decal has a dialog named after its own id. Capturing the bare pointer is enough
        // because the names are string literals.
        for (const char* name : {"Buy_wheels", "Buy_props", "wheels_gui", "props_gui", "Buy_jqs_decal_flags"})
            engine::Resources::RegisterTemplate(std::string("Messages/") + name, [name] { return BuyDialog(name, 4); });
        // Two buttons leave no index 2 or 3, which is the case of a dialog without room for
        // prices.
        engine::Resources::RegisterTemplate("Messages/Buy_jqs_decal_numbers", [] { return BuyDialog("Buy_jqs_decal_numbers", 2); });
    }

    // Plain pointers to objects made in the scene, not owned here. wheel, prop and probe stay null
    // when the id is of another kind, and only wheels get a probe.
    struct Item {
        InAppItem* item = nullptr;
        engine::GameObject* lock = nullptr;
        WheelButton* wheel = nullptr;
        PropsButton* prop = nullptr;
        BuyDoneProbe* probe = nullptr;
    };
    Item Make(const std::string& id, bool enabled = true) {
        auto* go = engine::GameObject::Create("item " + id);
        Item made;
        // The id alone picks the companion component: "jqs_wheel" may stand anywhere in it,
        // "jqs_props_" only at the start. An id with neither, such as a decal's, gets a bare item.
        if (id.find("jqs_wheel") != std::string::npos) {
            made.wheel = go->AddComponent<WheelButton>();
            made.wheel->WheelName = "Wheel " + id;
            made.probe = go->AddComponent<BuyDoneProbe>();
        } else if (id.rfind("jqs_props_", 0) == 0) {
            made.prop = go->AddComponent<PropsButton>();
            made.prop->propName = "Prop " + id;
        }
        made.item = go->AddComponent<InAppItem>();
        made.item->id = id;
        made.lock = engine::GameObject::Create("lock " + id);
        made.item->lockGUI = made.lock;
        made.item->SetEnabled(enabled);
        // The id and lock are assigned after AddComponent, so the state is worked out again here
        // to make the lock match them.
        made.item->SetState();
        return made;
    }
    // Null when no message is open, when it has no Message component, or when index is past the
    // last button. ValueOf and Shown dereference the result unchecked, so a test asserts on Button
    // first.
    static MessageButton* Button(int index) {
        auto* message = GuiManager::lastMsg ? GuiManager::lastMsg->GetComponent<Message>() : nullptr;
        return message && index < static_cast<int>(message->Buttons.size()) ? message->Buttons[index].get() : nullptr;
    }
    static std::string ValueOf(int index) {
        auto* label = ZDUtiles::findChildByName<engine::UILabel>(Button(index)->gameObject(), "value", false);
        return label ? label->text() : "<none>";
    }
    static bool Shown(int index) { return Button(index)->gameObject()->activeSelf(); }
};

TEST_F(StoreItem, PricesShowOnTheCoinAndGemButtonsOnlyWhenSold) {
    StartStore();
    // Set by hand once the server's list is in, so that it is not overwritten. Of the two
    // jqs_decal_flags entries the first counts: its 0 coins hide button 2 and its 150 gems show on
    // button 3, and the 9/9 entry is passed over.
    Store().ProductPriceFromServer = {{"jqs_decal_flags", 0, 150}, {"jqs_decal_flags", 9, 9}, {"jqs_decal_numbers", 5, 6}};
    Make("jqs_decal_flags").item->OnClick();
    ASSERT_NE(Button(3), nullptr);
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(Shown(3));
    EXPECT_EQ(ValueOf(3), "150");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    // A template with two buttons gets no prices.
    Make("jqs_decal_numbers").item->OnClick();
    ASSERT_NE(Button(1), nullptr);
    EXPECT_EQ(ValueOf(0), "?");
    EXPECT_EQ(ValueOf(1), "?");
    // Before the price list the buttons stay as the template has them.
    Store().ProductPriceFromServer.clear();
    Make("jqs_decal_flags").item->OnClick();
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(ValueOf(2), "?");
    EXPECT_EQ(ValueOf(3), "?");
}

TEST_F(StoreItem, EachKindOfItemOpensItsDialogLockedAndUnlocked) {
    StartStore();
    ProjectorNGUI* editor = engine::GameObject::Create("Editor")->AddComponent<ProjectorNGUI>();
    editor->prepareScreenShot = engine::GameObject::Create("prepareScreenShot");
    struct Case {
        const char* id;
        bool owned;
        const char* dialog;   // "" when none opens
        bool screenshot;      // the editor's screenshot control afterwards
    };
    // The rows share one editor, so each starts with the screenshot control as the row before left
    // it. A locked wheel or prop hides it, and the owned row that follows has to show it again.
    const Case cases[] = {
        {"jqs_wheel_7", false, "Buy_wheels", false},   {"jqs_wheel_7", true, "wheels_gui", true},
        {"jqs_props_cap_1", false, "Buy_props", false}, {"jqs_props_cap_1", true, "props_gui", true},
        {"jqs_decal_flags", false, "Buy_jqs_decal_flags", true}, {"jqs_decal_flags", true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.owned ? " owned" : " locked"));
        // Ownership is read from the preference stored under the item's id. It is set before Make,
        // which already shows or hides the lock by it.
        PlayerPrefsWrapper::SetInt(c.id, c.owned ? 1 : 0);
        Item item = Make(c.id);
        EXPECT_EQ(item.lock->activeSelf(), !c.owned);
        // Leaves a message open so that the click has something to clear: for an owned decal,
        // which opens no dialog, lastMsg must end up empty.
        GuiManager::ShowCustomMessage("open before");
        item.item->OnClick();
        Frames(1);
        // Looks at the first character, which is the terminator when the row expects no dialog.
        if (*c.dialog) {
            ASSERT_TRUE(GuiManager::lastMsg);
            EXPECT_NE(GuiManager::lastMsg->name().find(c.dialog), std::string::npos) << GuiManager::lastMsg->name();
        } else {
            EXPECT_FALSE(GuiManager::lastMsg);
        }
        EXPECT_EQ(editor->prepareScreenShot->activeSelf(), c.screenshot);
    }
}

TEST_F(StoreItem, UnlockWinsOverThePreferences) {
    StartStore();
    PlayerPrefsWrapper::SetInt("jqs_wheel_9", 0);
    Item item = Make("jqs_wheel_9");
    EXPECT_FALSE(item.item->isUnlocked());
    item.item->unlock = true;
    EXPECT_TRUE(item.item->isUnlocked());
    // Setting the flag changes the answer of isUnlocked at once, but the lock object only follows
    // when SetState runs.
    item.item->SetState();
    EXPECT_FALSE(item.lock->activeSelf());
    // Just 1 means owned: 2 leaves the item locked.
    PlayerPrefsWrapper::SetInt("jqs_wheel_10", 2);
    EXPECT_FALSE(Make("jqs_wheel_10").item->isUnlocked());
}

TEST_F(StoreItem, AGoodPurchaseUnlocksTheItemRefreshesEveryEnabledItemAndTellsOnlyItsOwnObject) {
    StartStore();
    Item bought = Make("jqs_wheel_7");
    Item other = Make("jqs_wheel_8");
    // Has the id that is bought but is disabled, so its probe must stay at 0 even though the id
    // matches.
    Item disabled = Make("jqs_wheel_7", false);
    disabled.lock->SetActive(false);
    other.lock->SetActive(false);   // a refresh shows it again: jqs_wheel_8 stays locked
    // The default list is empty, so the server is made to name the bought wheel as owned, in
    // agreement with the purchase.
    server.On(StorePath("GetListOfCars"),
              LoopbackReply::Ok(R"({"Error":"","Products":[{"ProductID":"jqs_wheel_7","Message":"","Status":1}]})"));
    bought.item->DoBuyWithGems();
    // Checked before a frame has run: the id is noted as soon as the purchase is asked for.
    EXPECT_EQ(InAppItem::buy_id, "jqs_wheel_7");
    ASSERT_TRUE(Until([&] { return bought.probe->count > 0; }));
    // Extra frames let a second OnBuyDone show up, which gives the exact count of 1 below its
    // meaning.
    Frames(2);
    EXPECT_EQ(server.RequestsTo(StorePath("buy_with_vm.jsp")).at(0).Field("vmType"), "gems");
    EXPECT_EQ(server.RequestsTo(StorePath("buy_with_vm.jsp")).at(0).Field("products"), "");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("jqs_wheel_7"), 1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("jqs_wheel_8"), 0);
    EXPECT_FALSE(bought.lock->activeSelf());
    EXPECT_TRUE(other.lock->activeSelf());
    EXPECT_FALSE(disabled.lock->activeSelf());
    EXPECT_EQ(bought.probe->count, 1);
    EXPECT_EQ(other.probe->count, 0);
    EXPECT_EQ(disabled.probe->count, 0);
    // Polled, because the request for new balances may reach the server later than the item's
    // message.
    EXPECT_TRUE(Until([&] { return server.Count(StorePath("get_consumable.jsp")) == 1; }));
}

TEST_F(StoreItem, ThePurchaseEntryAsksForAConnectionAndASignIn) {
    StartStore();
    Item item = Make("jqs_decal_flags");
    // The connection is tested before the sign-in. Offline gives the connection message, signed
    // out gives the sign-in prompt, and neither attempt may reach the purchase page.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    item.item->DoBuyWithCoins();
    Frames(1);
    EXPECT_NE(LastMessageName().find("ConnectThenTryAgain"), std::string::npos) << LastMessageName();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    platform::GamesPlatform::SignOut();
    item.item->DoBuyWithCoins();
    Frames(1);
    // Either wording will do, but the sum must be 1 over both attempts, so the offline one must
    // not have asked for a sign-in as well.
    EXPECT_EQ(log.CountContaining("ToggleUnlockButton : sign in first") + log.CountContaining("AskSignin"), 1u);
    EXPECT_EQ(server.Count(StorePath("buy_with_vm.jsp")), 0);
    ConfigFile::iOSUnderReview = true;   // review mode buys without a sign-in
    item.item->DoBuyWithCoins();
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("buy_with_vm.jsp")) == 1; }));
    EXPECT_EQ(server.RequestsTo(StorePath("buy_with_vm.jsp")).at(0).Field("vmType"), "coins");
}

} // namespace
