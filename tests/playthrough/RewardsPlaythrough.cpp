// A new player's pending rewards in the garage, from the stand-in's defaults: the daily
// experience overlay, then one claim popup after the other, each claimed by clicks; the meter
// opens the return-reward page; a restart opens nothing already claimed.
#include <string>

#include "GarageStartFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UILabel.h"
#include "garage/CarButton.h"
#include "garage/CarButton1.h"
#include "garage/CarInformations.h"
#include "profile/DailyReward.h"
#include "profile/DailyXPReward.h"
#include "profile/LevelUpPopup.h"
#include "profile/OfferGUI.h"
#include "profile/OfferItem.h"
#include "profile/OfferManager.h"
#include "profile/ReturnRewardPages.h"
#include "profile/RewardClaimGui.h"
#include "profile/RewardsChecker.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/UILabelDynamic.h"

namespace {

class RewardsPlaythrough : public GarageStartFixture {
protected:
    RewardsPlaythrough() { devserver.rewardDefaults = true; }

    static RewardClaimGui* ClaimScreen() { return engine::FindObjectOfType<RewardClaimGui>(); }
    // The claim screen of the next group, once it is drawn.
    // The next claim popup other than previous, which is gone or still open.
    RewardClaimGui* NextClaimScreen(const engine::Ref<engine::GameObject>& previous) {
        RewardClaimGui* screen = nullptr;
        EXPECT_TRUE(StepUntil([&] {
            screen = ClaimScreen();
            return screen && screen->gameObject() != previous.get() && screen->cellParts[0].root->activeInHierarchy();
        }, 20.0));
        RunSeconds(0.5);
        return screen;
    }
    // Clicks the cell, then the confirmation's first button.
    void ClaimCell(RewardClaimGui& screen, int cell) {
        ClickOn(screen.cellParts[static_cast<std::size_t>(cell)].root.get());
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(screen.messageObject); }, 5.0));
        RunSeconds(0.3);
        auto* message = screen.messageObject->GetComponent<Message>();
        ASSERT_TRUE(message && !message->Buttons.empty());
        ClickOn(message->Buttons.front()->gameObject());
    }
    void ClickFirstButton(engine::GameObject* dialog) {
        auto* message = dialog ? dialog->GetComponent<Message>() : nullptr;
        ASSERT_TRUE(message && !message->Buttons.empty());
        ClickOn(message->Buttons.front()->gameObject());
    }
    // The selected card of an open offers layout.
    static OfferItem* OpenCard(const char* layout) {
        auto* root = engine::GameObject::Find(layout);
        auto* gui = root ? root->GetComponent<OfferGUI>() : nullptr;
        if (!gui || !gui->offset) return nullptr;
        auto* first = gui->offset->transform()->Find("Offer0");
        if (gui->grid && gui->grid->Selected()) return gui->grid->Selected()->GetComponent<OfferItem>();
        return first ? first->gameObject()->GetComponent<OfferItem>() : nullptr;
    }
    static bool Owned(const std::string& carId) {
        for (auto* car : CarInformations::all)
            if (car && car->carID == carId) return car->unlocked();
        return false;
    }
};

TEST_F(RewardsPlaythrough, PendingRewardsOpenOneAfterTheOtherAndAreClaimedByClicks) {
    // The day's experience first, over the garage.
    DailyXPReward* overlay = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        overlay = engine::FindObjectOfType<DailyXPReward>();
        return overlay && overlay->CameraObj->activeSelf();
    }, 20.0));
    RunSeconds(0.5);
    EXPECT_TRUE(RectHasInk(Frame(), RectOf(overlay->Label->gameObject()), kTextInk));
    EXPECT_EQ(ClaimScreen(), nullptr) << "one popup at a time";
    ClickOn(engine::GameObject::Find("DailyXPReward/Dialog Camera/Body/DailyXPCloseButton"));
    RunSeconds(0.5);
    EXPECT_FALSE(overlay->CameraObj->activeSelf());

    // The daily prize: a car, coins and gems; the coins are taken.
    RewardClaimGui* daily = NextClaimScreen(nullptr);
    ASSERT_NE(daily, nullptr);
    const engine::Picture claim = Frame();
    for (int i = 0; i < 3; ++i) EXPECT_GT(CountContrast(claim, RectOf(daily->cellParts[static_cast<std::size_t>(i)].root.get())), 200) << i;
    EXPECT_TRUE(RectHasInk(claim, RectOf(daily->CompetitionMessage->gameObject()), kTextInk));
    ExpectGolden(claim, "tests/playthrough/golden/claim_reward.png", 24, 0.02);
    engine::Ref<engine::GameObject> previous = daily->gameObject();
    ClaimCell(*daily, 1);

    // The level-up gems, in their own popup; the coins arrived on the way.
    LevelUpPopup* level = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (level = engine::FindObjectOfType<LevelUpPopup>()) != nullptr; }, 20.0));
    ASSERT_TRUE(StepUntil([] { return LabelText("CoinsCount") == "550"; }, 15.0)) << LabelText("CoinsCount");
    RunSeconds(0.5);
    ClickFirstButton(level->gameObject());

    // The club's NOS and smoke, each alone; then last week's prize, a car.
    for (const char* club : {"nos_5", "smoke_2"}) {
        RewardClaimGui* screen = NextClaimScreen(previous);
        ASSERT_NE(screen, nullptr) << club;
        EXPECT_EQ(screen->cars[0]->CarId, club);
        previous = screen->gameObject();
        ClaimCell(*screen, 0);
    }
    RewardClaimGui* weekly = NextClaimScreen(previous);
    ASSERT_NE(weekly, nullptr);
    ASSERT_EQ(weekly->cars[0]->CarId, "jqs_speedback");
    EXPECT_FALSE(Owned("jqs_speedback"));
    ClaimCell(*weekly, 0);

    // The day's login reward shows its day.
    DailyReward* day = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (day = engine::FindObjectOfType<DailyReward>()) != nullptr; }, 20.0));
    RunSeconds(0.5);
    EXPECT_FALSE(day->Dayes[0].dark->activeSelf()) << "day 1 is lit";
    EXPECT_TRUE(day->Dayes[1].dark->activeSelf());
    EXPECT_TRUE(RectHasInk(Frame(), RectOf(day->Dayes[0].price->gameObject()), kTextInk));
    ClickFirstButton(day->gameObject());

    // Nothing left: the refresh owns the car and the check button is gone.
    ASSERT_TRUE(StepUntil([&] { return Owned("jqs_speedback"); }, 20.0));
    RunSeconds(1.0);
    RewardsChecker* checker = RewardsChecker::instance.get();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->Rewards.empty());
    EXPECT_TRUE(RectOf(checker->checkRewardsButton.get()).w == 0) << "the check-rewards button is gone from the frame";
    EXPECT_GE(PlayerPrefsWrapper::GetInt("SMOKE", 0), 2);

    // Then the starting offer over the garage: the big card with the stand-in's title and picture.
    if (ClaimScreen()) ClickOn(engine::GameObject::Find("claim_reward/Panel/ClaimCloseButton"));
    OfferItem* card = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        card = OpenCard("OfferBig");
        return card && OfferManager::AllOffers.size() == 2 && OfferManager::AllOffers[0].offerImage;
    }, 40.0)) << OfferManager::AllOffers.size() << " offers";
    RunSeconds(0.5);
    EXPECT_EQ(card->index, 0) << "with two offers the starting card is the first";
    EXPECT_EQ(LabelText(card->offerTitle->gameObject()), "Starter pack");
    EXPECT_EQ(card->offerImage->mainTexture().get(), static_cast<engine::Texture*>(OfferManager::AllOffers[0].offerImage.get())) << "the stand-in's picture";
    const engine::Picture offer = Frame();
    EXPECT_GT(CountContrast(offer, RectOf(card->offerImage->gameObject())), 200);
    EXPECT_TRUE(RectHasInk(offer, RectOf(card->offerTitle->gameObject()), kTextInk));
    ExpectGolden(offer, "tests/playthrough/golden/offer_big.png", 24, 0.02);
    const std::string before = LabelText(card->timer->gameObject());
    RunSeconds(2.0);
    EXPECT_NE(LabelText(card->timer->gameObject()), before) << "the countdown runs";
    EXPECT_FALSE(before.empty());
    // The later button (the keyboard's first place) gives the small strip.
    Press(engine::KeyCode::Return);
    OfferItem* strip = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (strip = OpenCard("OfferSmall")) != nullptr; }, 5.0));
    RunSeconds(0.5);
    EXPECT_EQ(engine::GameObject::Find("OfferBig"), nullptr);
    EXPECT_TRUE(strip->preview);
    EXPECT_TRUE(RectHasInk(Frame(), RectOf(strip->offerTitle->gameObject()), kTextInk));
    // A preview card opens the big layout at its offer by the mouse; its later button closes it.
    ClickOn(strip->gameObject());
    ASSERT_TRUE(StepUntil([&] { return (card = OpenCard("OfferBig")) != nullptr; }, 5.0));
    RunSeconds(0.5);
    ClickOn(card->laterButton.get());
    ASSERT_TRUE(StepUntil([&] { return OpenCard("OfferSmall") != nullptr; }, 5.0));
    RunSeconds(0.5);

    // The meter opens the return-reward page with the stand-in's products.
    ASSERT_TRUE(ClickObject("RewardMeter"));
    GetMonthlyReturnCars* page = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        page = engine::FindObjectOfType<GetMonthlyReturnCars>();
        return page && page->cars[1]->gameObject()->activeSelf();
    }, 10.0));
    EXPECT_EQ(page->cars[0]->CarId, "jqs_speedback");
    EXPECT_EQ(page->cars[1]->CarId, "nos_99");
    RunSeconds(0.5);
    EXPECT_GT(CountContrast(Frame(), RectOf(page->cars[1]->gameObject())), 50);

    // A restart on the same data opens nothing already claimed.
    Restart();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 30.0));
    ASSERT_TRUE(StepUntil([] { return RewardsChecker::instance && RewardsChecker::instance->checkRewardsButton; }, 10.0));
    RunSeconds(10.0);
    EXPECT_EQ(ClaimScreen(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<DailyReward>(), nullptr);
}

} // namespace
