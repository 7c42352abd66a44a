// The reward claim screen: its cells and their centring, the confirmation texts, declining and
// confirming, and what its closing shows.
#include <string>
#include <vector>

#include "LockPanelFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "garage/CarButton.h"
#include "paint/ProjectorNGUI.h"
#include "paint/WheelButton.h"
#include "profile/InAppItem.h"
#include "profile/RewardClaimGui.h"
#include "profile/RewardsChecker.h"
#include "ui/GuiManager.h"

namespace {

using Merged = RewardsChecker::MergedReward;

// Builds one pending reward with several products to choose from. The product list is taken by
// value and moved in, so the caller's copy is untouched.
RewardsChecker::Reward Make(int id, std::vector<std::string> products, const std::string& message = "Pick one") {
    RewardsChecker::Reward r;
    r.Type = "Daily";
    r.ID = id;
    r.Rewards = std::move(products);
    r.Message = message;
    return r;
}

// Runs the claim screen in a loaded garage against a loopback server, so a confirmed claim can be
// checked as the request that arrives.
class ClaimPopupTest : public storetest::LockPanelFixture {
protected:
    void SetUp() override {
        LockPanelFixture::SetUp();
        // The replies are in place before the garage loads, and they hold no rewards, so the
        // rewards a test sees are those it supplies itself.
        server.On(ServerPath("get_daily_xp.jsp"), LoopbackReply::Ok(R"({"Text":"No rewards"})"));
        server.On(StorePath("get_rewards.jsp"), LoopbackReply::Ok(R"({"WinRewards":[],"Error":""})"));
        server.On(StorePath("claim_reward.jsp"), LoopbackReply::Ok(R"({"Message":"","Error":""})"));
        LoadGarage();
        checker = engine::GameObject::Create("RewardsChecker")->AddComponent<RewardsChecker>();
        // The checker is created by hand, so the garage objects it works with are handed to it
        // before its first frame.
        checker->carsGrid = &Grid();
        checker->unlockToggleButton = &Panel();
        checker->checkRewardsButton = engine::GameObject::Create("CheckRewardsButton");
        Frames(1);
    }
    // Shows the screen for a single group and lets two frames pass so that its cells are filled.
    // It finds the popup by type, so a test that opens several must clear the earlier one first.
    RewardClaimGui& Open(const Merged& group) {
        RewardsChecker::ShowClaim({group}, &Panel(), &Grid());
        Frames(2);
        auto* popup = engine::FindObjectOfType<RewardClaimGui>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    static float X(const engine::Ref<engine::GameObject>& go) { return go->transform()->localPosition().x; }
    RewardsChecker* checker = nullptr;
};

TEST_F(ClaimPopupTest, CellsShowTheProductsAndOneOrTwoAreCentred) {
    struct Case {
        std::vector<std::string> products;
        // Given as multiples of the cell spacing, added to the places the cells have in the
        // template.
        float first, second;   // the first two cells' moves, in cell spacings
    };
    const Case cases[] = {{{"jqs_jetfire", "nos_5", "coins_50"}, 0, 0}, {{"nos_5", "gems_5"}, 0.5f, 0.5f}, {{"coins_50"}, 1, 0}};
    for (const auto& c : cases) {
        // Removes the previous case's popup; otherwise the search by type in Open could return the
        // old one.
        GuiManager::ClearGui();
        RewardClaimGui& popup = Open(Merged{"Daily", 0, {Make(1, c.products)}});
        ASSERT_EQ(popup.cars.size(), 3u);
        const float spacing = 170.0f;
        // The three cells stand at -170, 0 and 170. Two products move by half a spacing to -85 and
        // 85, and a single one moves by a whole spacing to 0, so the visible cells are centred in
        // each case.
        EXPECT_FLOAT_EQ(X(popup.cellParts[0].root), -spacing + c.first * spacing) << c.products.size();
        EXPECT_FLOAT_EQ(X(popup.cellParts[1].root), c.second * spacing) << c.products.size();
        for (std::size_t i = 0; i < 3; ++i) {
            // The template has three cells whatever the group holds; those beyond the number of
            // products are hidden.
            EXPECT_EQ(popup.cellParts[i].root->activeSelf(), i < c.products.size()) << i;
            if (i < c.products.size()) {
                EXPECT_EQ(popup.cars[i]->CarId, c.products[i]);
            }
        }
        EXPECT_EQ(popup.CompetitionMessage->text(), "Pick one");
        const std::size_t last = c.products.size() - 1;
        if (c.products[last] == "coins_50") {
            // The caption is made from the product id with its underscore turned into a space.
            EXPECT_EQ(popup.cellParts[last].caption->text(), "coins 50");
            EXPECT_TRUE(popup.cellParts[last].money->gameObject()->activeSelf()) << "money has a picture of its own";
        }
    }
    // Counts outside one to three, such as an empty group or four products, give no shift at all.
    EXPECT_EQ(RewardClaimGui::CentringShift(0, 170.0f), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(RewardClaimGui::CentringShift(4, 170.0f), (std::pair<float, float>{0, 0}));
}

// With a single cell there is no neighbour to measure a spacing from, so the cell must stay at 30
// even though one product would otherwise be moved to the middle.
TEST_F(ClaimPopupTest, AOneCellTemplateMovesNothing) {
    auto* root = engine::GameObject::Create("claim_one");
    auto* popup = root->AddComponent<RewardClaimGui>();
    auto* cellGo = engine::GameObject::Create("cell");
    cellGo->transform()->SetParent(root->transform(), false);
    cellGo->transform()->SetLocalPosition({30, 0, 0});
    auto* cell = cellGo->AddComponent<CarButton>();
    popup->cars.emplace_back(cell);
    popup->carsGrid = &Grid();
    checker->Rewards = {Merged{"Daily", 0, {Make(1, {"nos_5"})}}};
    // Called directly, because this popup is put together by hand and not shown through ShowClaim;
    // its pending group must already be in the checker.
    popup->Initialize();
    EXPECT_FLOAT_EQ(cellGo->transform()->localPosition().x, 30.0f);
    EXPECT_EQ(cell->CarId, "nos_5");
}

TEST_F(ClaimPopupTest, ConfirmationTextsNameWhatIsClaimed) {
    engine::GameObject* editor = engine::GameObject::Create("Editor");
    // The editor object stays inactive, and the shared instance is set by hand further down.
    editor->SetActive(false);
    auto* projector = editor->AddComponent<ProjectorNGUI>();
    auto* rims = engine::GameObject::Create("Rims");
    projector->RimPanel = rims;
    auto* wheelGo = engine::GameObject::Create("wheel");
    wheelGo->transform()->SetParent(rims->transform(), false);
    // The wheel is inactive too, so the name lookup has to reach hidden objects: a rim is named
    // even while the editor's panel is closed.
    wheelGo->SetActive(false);
    wheelGo->AddComponent<InAppItem>()->id = "jqs_wheel_7";
    wheelGo->AddComponent<WheelButton>()->WheelName = "Star rim";
    ProjectorNGUI::Instance = projector;

    const Merged one{"Daily", 0, {Make(1, {"coins_50", "jqs_wheel_7", "jqs_wheel_9"})}};
    // Two rewards merged into one group. The text names the group's total, 5 + 3 = 8, and not the
    // 5 of the product that was tapped.
    const Merged nos{"nos", 8, {Make(1, {"nos_5"}), Make(2, {"nos_3"})}};
    CarInformations* car = engine::GameObject::Find("_Inst_GarageScene/Cars/jqs_jetfire")->GetComponent<CarInformations>();
    EXPECT_EQ(RewardClaimGui::ConfirmationText(one, "jqs_jetfire", car), "jqs_jetfire");
    EXPECT_EQ(RewardClaimGui::ConfirmationText(one, "coins_50", nullptr), "coins 50");
    EXPECT_EQ(RewardClaimGui::ConfirmationText(nos, "nos_5", nullptr), "nos 8");
    EXPECT_EQ(RewardClaimGui::ConfirmationText(one, "jqs_wheel_7", nullptr), "Star rim");
    // Without a matching item in the rim panel the text falls back to the id with spaces for
    // underscores.
    EXPECT_EQ(RewardClaimGui::ConfirmationText(one, "jqs_wheel_9", nullptr), "jqs wheel 9") << "a wheel the editor does not sell";
    // The instance is static, so it is cleared to keep it from pointing at this test's editor
    // later on.
    ProjectorNGUI::Instance = nullptr;
}

TEST_F(ClaimPopupTest, ATapAsksOnceDecliningAllowsAnotherAndConfirmingClaimsTheCellsProduct) {
    RewardClaimGui& popup = Open(Merged{"Daily", 0, {Make(51, {"nos_5", "coins_50"})}});
    popup.OnClick(popup.cars[0]->gameObject());
    Frames(1);
    ASSERT_TRUE(popup.messageObject);
    // This reference turns false once its object is destroyed, which is how the check after OnNo
    // sees that the question is gone.
    engine::Ref<engine::GameObject> first = popup.messageObject;
    popup.OnClick(popup.cars[1]->gameObject());
    Frames(1);
    // The same object is still there, so the second tap neither replaced the question nor opened
    // another one.
    EXPECT_EQ(popup.messageObject.get(), first.get()) << "a second tap while asking does nothing";
    popup.OnNo();
    Frames(1);
    EXPECT_FALSE(first);
    popup.OnClick(popup.cars[1]->gameObject());
    Frames(1);
    EXPECT_EQ(popup.selectedReward, "coins_50");
    popup.OnYes();
    // The claim travels over the network, so the test keeps the game running until the request has
    // arrived before it reads the fields.
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("claim_reward.jsp")) >= 1; }));
    // Only the product of the cell tapped last is claimed; the declined nos_5 does not appear in
    // the array.
    EXPECT_EQ(server.RequestsTo(StorePath("claim_reward.jsp")).front().Field("products"), R"(["coins_50"])");
}

TEST_F(ClaimPopupTest, ClosingWithoutAClaimShowsTheCheckButtonAndAfterTheLastClaimDoesNot) {
    engine::Ref<engine::GameObject> popup(Open(Merged{"Daily", 0, {Make(61, {"nos_5"})}}).gameObject());
    // Switched off first, so that finding it on afterwards can only come from the closing.
    checker->checkRewardsButton->SetActive(false);
    engine::Destroy(popup.get());
    Frames(1);
    EXPECT_TRUE(checker->checkRewardsButton->activeSelf());

    RewardClaimGui& again = Open(Merged{"Daily", 0, {Make(62, {"nos_5"})}});
    engine::Ref<engine::GameObject> second(again.gameObject());
    checker->Claim("nos_5");
    // Waits for the server's answer, since what closing the screen does depends on the claim
    // having succeeded.
    ASSERT_TRUE(Until([&] { return checker->claimSucceed; }));
    EXPECT_FALSE(checker->checkRewardsButton->activeSelf());
    engine::Destroy(second.get());
    Frames(1);
    // The group's only reward has been claimed, so nothing is left to check for and closing leaves
    // the button hidden.
    EXPECT_FALSE(checker->checkRewardsButton->activeSelf());
}

TEST_F(ClaimPopupTest, NoPendingGroupDestroysThePopupAtOnce) {
    profiletest::LogCapture log;
    checker->Rewards.clear();
    auto* screen = GuiManager::ShowRewardClaim();
    ASSERT_NE(screen, nullptr);
    // Taken before Initialize, because the screen pointer must not be used once the popup has
    // destroyed itself.
    engine::Ref<engine::GameObject> go(screen->gameObject());
    screen->Initialize();
    // No frame runs in between, so the object is gone by the time Initialize returns and not at
    // the end of a frame.
    EXPECT_FALSE(go);
    EXPECT_GT(log.CountContaining("No competitions wins"), 0u);
}

} // namespace
