// The driving scene's HUD content: the named top objects, the record button, the menus and the
// score card with its button.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "content/DrivingScene.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "race_view/hud/EveryplayManager.h"
#include "race_view/hud/RankBoard.h"
#include "race_view/hud/ScoreCard.h"
#include "race_view/hud/ScoreCardButton.h"

namespace {

class DrivingHud : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterInputContent();
        content::RegisterCameraRigContent();
        content::RegisterDrivingSceneContent();
        content::BuildDrivingScene();
        RunFrames(2);
    }
};

TEST_F(DrivingHud, CarriesEveryNamedHudObject) {
    GUIManager* gui = GUIManager::instance();
    ASSERT_TRUE(gui);
    for (const char* name : {"Anchor - FPS", "Anchor - Director", "Speedometer", "Camera Button", "Anchor - Ranklabel",
                             "Anchor - Ranklabel2", "EveryPlay Button", "inboxButton", "pause"}) {
        EXPECT_TRUE(gui->RestoreObject(name)) << name;
    }
    EXPECT_TRUE(gui->RestoreObject("pause")->transform()->parent());
    EXPECT_TRUE(engine::GameObject::Find("Anchor - HUD Menu"));
    EXPECT_TRUE(gui->matchHistoryButton);
    EXPECT_TRUE(gui->teamLabel);
    ASSERT_TRUE(EveryplayManager::Instance());
    EXPECT_EQ(EveryplayManager::Instance()->Image->spriteName(), "Recordicon");
}

TEST_F(DrivingHud, TheScoreCardButtonOpensTwoBoardsOfThreeRows) {
    ASSERT_TRUE(ScoreCard::Instance);
    ScoreCard* card = ScoreCard::Instance.get();
    EXPECT_FALSE(card->gui->activeSelf());
    ASSERT_TRUE(ScoreCardButton::instance);
    ScoreCardButton::instance->gameObject()->SendMessage("OnClick");
    EXPECT_TRUE(ScoreCard::IsVisible);
    EXPECT_TRUE(card->gui->activeInHierarchy());
    EXPECT_EQ(card->rankBoardRed->rankRows.size(), static_cast<std::size_t>(content::kScoreCardRows));
    EXPECT_EQ(card->rankBoardBlue->rankRows.size(), static_cast<std::size_t>(content::kScoreCardRows));
    EXPECT_EQ(card->allRows.size(), static_cast<std::size_t>(2 * content::kScoreCardRows));
    ScoreCardButton::instance->Hide();
    EXPECT_FALSE(card->gui->activeSelf());
}

} // namespace
