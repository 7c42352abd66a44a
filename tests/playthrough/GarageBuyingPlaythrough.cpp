// A new player buys in the garage: a store car with coins, a livery of it, a NOS pack; the
// own-cars list and the garages screen show what is owned; taps and keys toggle the interface.
#include <cstdlib>
#include <string>

#include "GarageStartFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "garage/CarButton.h"
#include "garage/scrollerNextButton.h"
#include "profile/BuyCurrencyButton.h"
#include "ui/GuiManager.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {

class GarageBuyingPlaythrough : public GarageStartFixture {
protected:
    // Pixels (sampled every 4th each way) that differ between two frames.
    static int CountDiffering(const engine::Picture& a, const engine::Picture& b) { return CountChanged(a, b, 4, 30); }
    static std::string Selected() {
        engine::GameObject* carousel = engine::GameObject::Find("_Inst_GarageScene/carView/camera");
        auto* grid = carousel ? carousel->GetComponent<UIGridSelected>() : nullptr;
        auto* car = grid && grid->Selected() ? grid->Selected()->GetComponent<CarInformations>() : nullptr;
        return car ? car->carID : "";
    }
    static std::string Value(const std::string& button) {
        engine::GameObject* go = Live(button);
        engine::Transform* value = go ? go->transform()->Find("value") : nullptr;
        return value ? LabelText(value->gameObject()) : "<none>";
    }
    static bool Visible(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find("GarageGUI/Content/LockPanel/" + name);
        if (!go) go = Live(name);
        return go && go->activeInHierarchy();
    }
    // Clicks a price button; the waiting dialog, then the purchase-successful one, closed.
    void Buy(const std::string& button) {
        ASSERT_TRUE(ClickObject(button)) << button;
        bool waited = false;
        ASSERT_TRUE(StepUntil([&] {
            waited = waited || static_cast<bool>(GuiManager::lastProgress);
            return GuiManager::lastMsg && GuiManager::lastMsg->name().find("PurchaseSuccessful") != std::string::npos;
        }, 20.0));
        EXPECT_TRUE(waited) << "no waiting dialog";
        auto* message = GuiManager::lastMsg->GetComponent<Message>();
        ASSERT_TRUE(message && !message->Buttons.empty());
        ClickOn(message->Buttons.at(0)->gameObject());
        ASSERT_TRUE(StepUntil([] { return !GuiManager::lastMsg; }, 5.0));
        // The refresh and the balance sync follow.
        ASSERT_TRUE(StepUntil([] { return !InAppRecieptManager::Instance->inProgress; }, 10.0));
        RunSeconds(1.0);
    }
};

TEST_F(GarageBuyingPlaythrough, ANewPlayerBuysACarALiveryAndNosThenSeesThemOwned) {
    // One interface: one pair of arrows, one coin count, under the rig's "GarageGUI".
    ASSERT_TRUE(CameraRotate::instance);
    ASSERT_TRUE(CameraRotate::instance->guiObject);
    EXPECT_EQ(CameraRotate::instance->guiObject->name(), "GarageGUI");
    EXPECT_EQ(engine::FindObjectsOfType<scrollerNextButton>().size(), 2u);
    EXPECT_EQ(BuyCurrencyButton::Live().size(), 1u);
    EXPECT_FALSE(Live("GarageInterface"));

    // The right arrow reaches the first store car: locked, priced by the stand-in.
    ASSERT_TRUE(ClickObject("NextCarButton"));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("NextCarButton"));
    RunSeconds(1.0);
    ASSERT_EQ(Selected(), "jqs_jetfire");
    EXPECT_TRUE(Visible("CoinPriceButton"));
    EXPECT_TRUE(Visible("GemPriceButton"));
    EXPECT_EQ(Value("CoinPriceButton"), "250");
    EXPECT_EQ(Value("GemPriceButton"), "30");
    const engine::Picture locked = Frame();

    Buy("CoinPriceButton");
    EXPECT_EQ(LabelText("CoinsCount"), "250");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), "Jetfire");
    EXPECT_FALSE(Visible("unlockBackground"));
    EXPECT_FALSE(IsOneColour(Frame()));
    EXPECT_NE(CountDiffering(locked, Frame()), 0) << "the panel is gone from the frame";

    // A paid livery is an upgrade, for coins alone.
    engine::GameObject* flames = nullptr;
    for (auto* t : Live("liveryGuiOffset")->transform()->children())
        if (LabelText(t->Find("Caption") ? t->Find("Caption")->gameObject() : nullptr) == "Flames") flames = t->gameObject();
    ASSERT_NE(flames, nullptr);
    ClickOn(flames);
    RunSeconds(0.5);
    EXPECT_TRUE(Visible("unlockBackground/upgrade"));
    EXPECT_EQ(Value("CoinPriceButton"), "100");
    Buy("CoinPriceButton");
    EXPECT_EQ(LabelText("CoinsCount"), "150");
    EXPECT_FALSE(Visible("unlockBackground"));

    // The NOS shop: its popup with the balance, and a pack bought with coins.
    ASSERT_TRUE(ClickObject("NosShopButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("BuyNos"); }, 5.0));
    RunSeconds(0.5);
    EXPECT_NE(LabelText("NosCount"), "<no label>");
    ExpectGolden(Frame(), "tests/playthrough/golden/buy_nos.png");
    Buy("StarterPack");
    EXPECT_EQ(LabelText("CoinsCount"), "110");

    // The own cars list holds the new car.
    if (Shown("BuyNos")) {
        ASSERT_TRUE(ClickObject("CloseButton"));
    }
    RunSeconds(1.0);
    ASSERT_TRUE(ClickObject("MyCarsButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("MyCars"); }, 5.0));
    RunSeconds(0.5);
    bool listed = false;
    for (auto* icon : engine::FindObjectsOfType<CarButton>())
        listed = listed || (icon->CarId == "jqs_jetfire" && icon->gameObject()->activeInHierarchy());
    EXPECT_TRUE(listed);
    ASSERT_TRUE(ClickObject("CloseButton"));
    RunSeconds(1.0);

    // A locked garage's icon shows its cars one per tap.
    ASSERT_TRUE(ClickObject("GarageIcon"));
    ASSERT_TRUE(StepUntil([] { return Shown("Garages"); }, 5.0));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("MainmenuAirplane"));
    RunSeconds(0.5);
    EXPECT_EQ(Selected(), "Furai");
    ASSERT_TRUE(ClickObject("MainmenuAirplane"));
    RunSeconds(0.5);
    EXPECT_EQ(Selected(), "jqs_jetfire");
    ASSERT_TRUE(ClickObject("CloseButton"));
    RunSeconds(1.0);
    ASSERT_TRUE(CameraRotate::instance->inputEnabled);

    // A tap on empty space hides the interface, a second shows it.
    const engine::Picture shown = Frame();
    Click(640, 200);
    RunSeconds(1.0);
    EXPECT_FALSE(CameraRotate::instance->inputEnabled);
    EXPECT_GT(CountDiffering(shown, Frame()), 200);
    Click(640, 200);
    RunSeconds(1.0);
    EXPECT_TRUE(CameraRotate::instance->inputEnabled);

    // Right steps the car, Return toggles the interface.
    const std::string before = Selected();
    Press(engine::KeyCode::RightArrow);
    RunSeconds(0.5);
    EXPECT_NE(Selected(), before);
    Press(engine::KeyCode::Return);
    RunSeconds(1.0);
    EXPECT_FALSE(CameraRotate::instance->inputEnabled);

    // A restart on the same data keeps the car owned.
    Restart();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 30.0)) << ActiveScene();
    ASSERT_TRUE(StepUntil([] { return LabelText("CoinsCount") == "110"; }, 15.0)) << LabelText("CoinsCount");
    // The sign-in's owned-items refresh unlocks it again.
    EXPECT_TRUE(StepUntil([] { return PlayerPrefsWrapper::GetString("Jetfire_locked_status") == "false"; }, 15.0));
    ASSERT_TRUE(ClickObject("NextCarButton"));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("NextCarButton"));
    RunSeconds(1.0);
    EXPECT_EQ(Selected(), "jqs_jetfire");
    EXPECT_FALSE(Visible("unlockBackground"));   // owned, with its owned livery
}

} // namespace
