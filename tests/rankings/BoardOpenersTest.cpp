/*
 * Checks which board a tap on the leaderboard button opens: DriftKingBoard in a garage scene,
 * DriftKingBoard_ingame in a race. InScene builds both scenes in the same way, so their names are
 * all that can make the difference. The tests tap the button, run game time past its short wait
 * and then poll until the board appears. The last test drives the retired components and looks at
 * their log lines and gui fields.
 */
#include <gtest/gtest.h>

#include "RankingsFixture.h"
#include "garage/CameraRotate.h"
#include "rankings/MultiplayerLeaderboard2.h"
#include "rankings/RetiredBoardStubs.h"

namespace {

class BoardOpenersTest : public RankingsFixture {
protected:
    MultiplayerLeaderboard2* button = nullptr;

    void InScene(const std::string& name) {
        engine::SceneRegistry::Add(name, [] { content::BuildSceneGuiManager(); });
        engine::SceneManager::LoadScene(name);
        // The pending load is carried out at once, so the button is created in the new scene and
        // not in the one being left. The frame after it lets the button start before a test taps
        // it.
        engine::SceneManager::ProcessPendingLoads();
        button = engine::GameObject::Create("LeaderboardButton")->AddComponent<MultiplayerLeaderboard2>();
        Frame();
    }
    static std::size_t Boards() { return engine::FindObjectsOfType<LeaderBoardView2>(true).size(); }
};

TEST_F(BoardOpenersTest, InAGarageTheBoardOpensAfterTheIndicatorOnceAndHoldsTheCamera) {
    InScene("MainmenuGarageTest");
    auto* rotate = engine::GameObject::Create("GarageCamera")->AddComponent<CameraRotate>();
    Frame();
    button->OnClick();
    // A frame of zero length runs the button's code without using up any of its wait, so the
    // indicator is seen before the board can be due.
    Frame(0.0);
    EXPECT_NE(GuiManager::lastProgress.get(), nullptr) << "the waiting indicator";
    Frame(0.1);
    EXPECT_EQ(engine::GameObject::Find("DriftKingBoard"), nullptr) << "before 0.2 s";
    // 0.1 s has passed, and this brings the total to 0.6 s, beyond the 0.2 s wait. The polling
    // after it allows for a load that takes further frames.
    Run(0.5, 0.1);
    ASSERT_TRUE(Until([] { return engine::GameObject::Find("DriftKingBoard") != nullptr; }));
    Run(0.3, 0.1);
    // The second of slack covers the game time that has gone by since the hold was set.
    EXPECT_GT(rotate->DisableRotating, MultiplayerLeaderboard2::kHoldCameraSeconds - 1.0f);
    auto* view = engine::GameObject::Find("DriftKingBoard")->GetComponent<LeaderBoardView2>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ingame);
    // Open: another tap does nothing.
    ASSERT_EQ(Boards(), 1u);
    button->OnClick();
    // The board opens with a delay, so a whole second must pass before a count of one proves that
    // the second tap started nothing.
    Run(1.0, 0.1);
    EXPECT_EQ(Boards(), 1u);
    EXPECT_EQ(engine::GameObject::Find("DriftKingBoard_ingame"), nullptr);
}

TEST_F(BoardOpenersTest, InARaceTheInGameBoardOpens) {
    InScene("SoccerDriftTest");
    button->OnClick();
    Run(0.5, 0.1);
    ASSERT_TRUE(Until([] { return engine::GameObject::Find("DriftKingBoard_ingame") != nullptr; }));
    auto* view = engine::GameObject::Find("DriftKingBoard_ingame")->GetComponent<LeaderBoardView2>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ingame);
    EXPECT_EQ(engine::GameObject::Find("DriftKingBoard"), nullptr);
}

TEST_F(BoardOpenersTest, RetiredComponentsOnlyLog) {
    auto* go = engine::GameObject::Create("Retired");
    auto* pressed = go->AddComponent<MultiplayerLeaderboard>();
    auto* stats = go->AddComponent<LoadStats>();
    auto* tip = go->AddComponent<OpenAchievementTip>();
    engine::GameObject::Create("dune")->AddComponent<GetDuneHighscore>();
    engine::GameObject::Create("race")->AddComponent<GetRaceHighscore>();
    Frame();
    Frame();
    EXPECT_TRUE(log.Contains("Is this used ??? GetDuneHighscore"));
    EXPECT_TRUE(log.Contains("Is this used ??? GetRaceHighscore"));
    // This component fills its gui on its own within the two frames, while the pressed one below
    // stays empty until a real press.
    EXPECT_NE(stats->gui, nullptr);
    pressed->OnPress(false);   // a release is not a press
    EXPECT_EQ(pressed->gui, nullptr);
    pressed->OnPress(true);
    EXPECT_NE(pressed->gui, nullptr);
    tip->OnClick();
    EXPECT_TRUE(log.Contains("Is this used?"));
}

} // namespace
