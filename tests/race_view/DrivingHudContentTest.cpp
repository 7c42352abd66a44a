// The driving scene's HUD content: the named top objects, the record button, the menus and the
// score card with its button.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "content/DrivingScene.h"
#include "content/HudContent.h"
#include "content/HudLayout.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIWidget.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "race_view/hud/EveryplayManager.h"
#include "race_view/hud/RankBoard.h"
#include "race_view/hud/ScoreCard.h"
#include "race_view/hud/ScoreCardButton.h"

namespace {

// Builds the complete driving scene for each test, so the checks are made on the real content and
// not on hand-made widgets.
class DrivingHud : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // All the content is registered before the scene is built from it, and the two frames
        // after that let the new components start before a test looks at them.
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
    // The objects are asked for by name, so renaming one in the content breaks the code that looks
    // it up. The failing name is printed.
    for (const char* name : {"Anchor - FPS", "Anchor - Director", "Speedometer", "Camera Button", "Anchor - Ranklabel",
                             "Anchor - Ranklabel2", "EveryPlay Button", "inboxButton", "pause"}) {
        EXPECT_TRUE(gui->RestoreObject(name)) << name;
    }
    EXPECT_TRUE(gui->RestoreObject("pause")->transform()->parent());
    EXPECT_TRUE(engine::GameObject::Find("Anchor - HUD Menu"));
    EXPECT_TRUE(gui->matchHistoryButton);
    EXPECT_TRUE(gui->teamLabel);
    ASSERT_TRUE(EveryplayManager::Instance());
    // The icon for the idle state: nothing is being recorded when the scene opens.
    EXPECT_EQ(EveryplayManager::Instance()->Image->spriteName(), "Recordicon");
}

TEST_F(DrivingHud, TheScoreCardButtonOpensTwoBoardsOfThreeRows) {
    ASSERT_TRUE(ScoreCard::Instance);
    ScoreCard* card = ScoreCard::Instance.get();
    EXPECT_FALSE(card->gui->activeSelf());
    ASSERT_TRUE(ScoreCardButton::instance);
    // The click arrives as a message by name, the way the UI sends it, so the handler has to keep
    // the name OnClick.
    ScoreCardButton::instance->gameObject()->SendMessage("OnClick");
    EXPECT_TRUE(ScoreCard::IsVisible);
    EXPECT_TRUE(card->gui->activeInHierarchy());
    EXPECT_EQ(card->rankBoardRed->rankRows.size(), static_cast<std::size_t>(content::kScoreCardRows));
    EXPECT_EQ(card->rankBoardBlue->rankRows.size(), static_cast<std::size_t>(content::kScoreCardRows));
    // The combined list holds the rows of both boards, hence twice the count of one. A row missing
    // from it would point to a board that was left out.
    EXPECT_EQ(card->allRows.size(), static_cast<std::size_t>(2 * content::kScoreCardRows));
    // Hiding the button also closes the card it opened, so the card cannot stay on screen without
    // its button.
    ScoreCardButton::instance->Hide();
    EXPECT_FALSE(card->gui->activeSelf());
}

} // namespace

namespace {

// The HUD's looks are made in code: its atlas, pictures and layers.
TEST_F(DrivingHud, DrawsOnItsOwnLayerFromTheHudAtlasAndPictures) {
    auto atlas = content::HudAtlas();
    ASSERT_TRUE(atlas);
    // Filled in digit order, and a missing sprite ends the test, so the index into this list is
    // the digit itself.
    std::vector<int> lit;
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(atlas->texture());
    ASSERT_TRUE(texture);
    for (int d = 0; d < 10; ++d) {
        const engine::UIAtlas::Sprite* s = atlas->GetSprite("digit_" + std::to_string(d));
        ASSERT_TRUE(s) << d;
        // Sprite rectangles count rows from the top, but GetPixel counts from the bottom, so the
        // row is turned over: the first row of a sprite at the top edge is read from height - 1.
        // Without this another part of the atlas would be counted.
        int n = 0;   // the glyph's lit pixels (rows of the texture count from the bottom)
        for (int y = 0; y < static_cast<int>(s->outer.height); ++y)
            for (int x = 0; x < static_cast<int>(s->outer.width); ++x)
                if (texture->GetPixel(static_cast<int>(s->outer.x) + x, texture->height() - 1 - static_cast<int>(s->outer.y) - y).a > 0.5f) ++n;
        lit.push_back(n);
    }
    // Glyphs of the theme's font: each digit inked, a "1" thinner than an "8".
    for (int d = 0; d < 10; ++d) EXPECT_GT(lit[d], 40) << d;
    // Written with whole numbers, this says that the "1" has less than two thirds of the pixels of
    // the "8": with 90 in the "8", 59 would pass and 60 would not. It fails if all digits share
    // one picture.
    EXPECT_LT(lit[1] * 3, lit[8] * 2);
    for (const char* sprite : {"white", "Recordicon", "Recordingicon"}) EXPECT_TRUE(atlas->GetSprite(sprite)) << sprite;
    for (const char* picture : {"theme1/HD/profile", "theme1/HD/ai", "theme1/HD/eye_icon"})
        EXPECT_TRUE(engine::Resources::Load<engine::Texture>(picture)) << picture;

    engine::GameObject* hud = engine::GameObject::Find("HUD");
    ASSERT_TRUE(hud);
    for (auto* widget : hud->GetComponentsInChildren<engine::UIWidget>(true))
        EXPECT_EQ(widget->gameObject()->layer(), content::kLayerHud) << widget->gameObject()->name();
    auto* camera = engine::GameObject::Find("HUD Camera")->GetComponent<engine::Camera>();
    // The HUD camera sees this single layer, so a widget on any other would vanish from the
    // screen.
    EXPECT_EQ(camera->cullingMask, 1 << content::kLayerHud);
    // The reverse check: a world camera with this layer in its mask would draw the HUD a second
    // time, within the scene.
    for (engine::Camera* world : engine::Camera::allCameras()) {
        if (world == camera) continue;
        EXPECT_EQ(world->cullingMask & (1 << content::kLayerHud), 0) << world->gameObject()->name();
    }
}

} // namespace
