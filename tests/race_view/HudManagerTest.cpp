// The in-race HUD manager's player HUD switch and the per-scene references.
#include <gtest/gtest.h>

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "content/CameraRigContent.h"
#include "content/InputContent.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/HudGUIManager.h"
#include "race_view/hud/RankBoard.h"
#include "race_view/hud/ScoreCard.h"
#include "race_view/hud/TakeThings.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"

namespace {

// Builds its own HUD with two anchors and a ball camera button, and keeps the input relay at hand,
// because showGUI also decides whether the controls are read.
class HudManager : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        content::RegisterInputContent();
        content::RegisterCameraRigContent();
        relay = engine::GameObject::Create("MAIN")->AddComponent<RelayGUIInput>();
    }
    // The mode flags are static, so they are put back for the next test.
    void TearDown() override {
        GameManager::IsFullReplay = false;
        GameManager::isWatcher = false;
        EngineFixture::TearDown();
    }
    // The HUD root built inactive, then activated as a scene does.
    GUIManager* MakeHud() {
        hud = engine::GameObject::Create("HUD");
        // Components added to an inactive root wake at the final SetActive(true), when the
        // anchors, camera and template are already in place. Activating earlier would have
        // TakeThings start without them.
        hud->SetActive(false);
        auto* gui = hud->AddComponent<GUIManager>();
        for (const char* name : {"Anchor - FPS", "Anchor - Director"}) {
            auto* anchor = engine::GameObject::Create(name);
            anchor->transform()->SetParent(hud->transform(), false);
            gui->restoreObjects.emplace_back(anchor);
        }
        auto* cameraGo = engine::GameObject::Create("HUD Camera");
        cameraGo->transform()->SetParent(hud->transform(), false);
        things = hud->AddComponent<TakeThings>();
        things->Cam = cameraGo->AddComponent<engine::Camera>();
        things->CarControlTemplate = engine::Resources::LoadTemplate("CarControls");
        things->BallCamButton = engine::GameObject::Create("BallCam");
        // The button's two looks are children found by these names, so the names must match what
        // setCam and SelectBallCam look up.
        for (const char* child : {"enable", "disable"}) {
            engine::GameObject::Create(child)->transform()->SetParent(things->BallCamButton->transform(), false);
        }
        hud->SetActive(true);
        return gui;
    }
    RelayGUIInput* relay = nullptr;
    engine::GameObject* hud = nullptr;
    TakeThings* things = nullptr;
};

TEST_F(HudManager, TheControlSetIsMadeUnderTheHudCameraOutsideFullReplays) {
    MakeHud();
    ASSERT_TRUE(things->CarControlsObj);
    EXPECT_EQ(things->CarControlsObj->transform()->parent(), things->Cam->transform());
    EXPECT_EQ(CarControls::instance.get(), things->CarControlsObj.get());
    EXPECT_FALSE(things->CarControlsObj->IsLayout);
    EXPECT_EQ(TakeThings::instance.get(), things);
    // The first HUD goes before the second is built, so the static instances do not refer to two
    // at once.
    engine::DestroyImmediate(hud);

    // The template is still set here, so it is the flag alone that keeps the control set from
    // being made.
    GameManager::IsFullReplay = true;
    MakeHud();
    EXPECT_FALSE(things->CarControlsObj);
}

TEST_F(HudManager, ShowGuiSwitchesControlsAnchorsAndInput) {
    GUIManager* gui = MakeHud();
    EXPECT_EQ(GUIManager::instance(), gui);
    struct Case {
        bool fullReplay, watcher, visible;
        bool controlsActive, input;
    };
    // Anchors follow the visible flag in each row. A watcher (third row) gets the control object
    // but no input, and a full replay (fourth row) gets neither, even with the HUD visible.
    for (const Case& c : {Case{false, false, true, true, true}, Case{false, false, false, false, false},
                          Case{false, true, true, true, false}, Case{true, false, true, false, false}}) {
        GameManager::IsFullReplay = c.fullReplay;
        GameManager::isWatcher = c.watcher;
        // Starts each row with the controls off, so an expected true shows that showGUI switched
        // them on and is not left over from the row before.
        things->CarControlsObj->gameObject()->SetActive(false);
        gui->showGUI(c.visible);
        EXPECT_EQ(things->CarControlsObj->gameObject()->activeSelf(), c.controlsActive);
        EXPECT_EQ(gui->RestoreObject("Anchor - FPS")->activeSelf(), c.visible);
        EXPECT_EQ(gui->RestoreObject("Anchor - Director")->activeSelf(), c.visible);
        EXPECT_EQ(relay->enableControls(), c.input);
    }
}

TEST_F(HudManager, SetCamSwitchesTheBallCameraButton) {
    // The rig has to exist before setCam, which works through SoccerCamera::Instance.
    content::BuildCameraRig();
    MakeHud();
    things->setCam(CamType::FrontCam);
    EXPECT_EQ(SoccerCamera::Instance->Current(), CamType::FrontCam);
    EXPECT_EQ(SoccerCamera::Instance->currentOfList, CamType::FrontCam);
    things->SelectBallCam();
    EXPECT_EQ(SoccerCamera::Instance->Current(), CamType::BallCam);
    // The ball camera is laid over the chosen one: Current changes to BallCam while currentOfList
    // keeps FrontCam, so the earlier choice is not lost.
    EXPECT_EQ(SoccerCamera::Instance->currentOfList, CamType::FrontCam);
    EXPECT_TRUE(things->BallCamButton->transform()->Find("enable")->gameObject()->activeSelf());
    EXPECT_FALSE(things->BallCamButton->transform()->Find("disable")->gameObject()->activeSelf());
}

TEST_F(HudManager, TheScoreCardStaysUpWhileTheMatchIsOver) {
    auto* go = engine::GameObject::Create("ScoreCard");
    auto* card = go->AddComponent<ScoreCard>();
    card->gui = engine::GameObject::Create("card");
    card->Show();
    EXPECT_TRUE(ScoreCard::IsVisible);
    EXPECT_TRUE(card->gui->activeSelf());
    card->Hide();
    EXPECT_FALSE(card->gui->activeSelf());
    // Up to here the card had no session and Hide switched it off. With a finished game in the
    // session, Hide leaves the card's object active.
    auto* session = engine::GameObject::Create("Session")->AddComponent<GameSession>();
    session->isGameOver = true;
    card->session = session;
    card->Show();
    card->Hide();
    EXPECT_TRUE(card->gui->activeSelf());
    // The flag and the object part ways here: IsVisible drops to false although the card is still
    // on screen.
    EXPECT_FALSE(ScoreCard::IsVisible);

    auto* board = engine::GameObject::Create("Board")->AddComponent<RankBoard>();
    auto* row = engine::GameObject::Create("Row")->AddComponent<RankItem>();
    row->nameLabel = engine::GameObject::Create("name")->AddComponent<engine::UILabel>();
    row->nameLabel->SetText("Ana");
    // Clear blanks the text of a row that is already listed, so the row can be filled again.
    board->rankRows.emplace_back(row);
    board->Clear();
    EXPECT_EQ(row->nameLabel->text(), "");
}

} // namespace
