// The soccer arena's content: two goals (four in the capture variant) with freeze points and
// boards, the replay camera, the ball's trails and glow, and the car's jump effect.
#include <gtest/gtest.h>

#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/SoccerArena.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIButton.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"
#include "race_view/cameras/ReplayCamera.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "session/GameSession.h"
#include "ui/UITextureDynamic.h"
#include "support/EngineFixture.h"
#include "world/Jumper.h"

namespace {

// Loads arena scenes and templates by name and checks the objects built into them. The fixture
// brings up the engine first, then registers the layers, the session content and the arena,
// because every lookup in the tests goes through those registrations. The scene tests load a name,
// run one frame and then read shared statics such as FootballGoal::all and GameSession::Instance,
// which belong to the scene loaded last. The template tests read or instantiate prefabs without
// loading a scene.
class SoccerArena : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::RegisterSoccerArena();
    }
};

TEST_F(SoccerArena, ScenesHoldTheirGoalsAndTheReplayCamera) {
    engine::SceneManager::LoadScene("SoccerDrift");
    // The frame comes before the checks so that the loaded scene's goals are in the statics when
    // they are read.
    RunFrames(1);
    ASSERT_TRUE(FootballGoal::RedGoal);
    ASSERT_TRUE(FootballGoal::BlueGoal);
    EXPECT_EQ(FootballGoal::RedGoal->Team, FootballTeam::Red);
    EXPECT_TRUE(FootballGoal::RedGoal->freezBallPos);
    EXPECT_TRUE(FootballGoal::BlueGoal->Board);
    EXPECT_EQ(FootballGoal::all.size(), 2u);
    engine::GameObject* camera = engine::GameObject::Find("ReplayCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<ReplayCamera>(), nullptr);
    engine::SceneManager::LoadScene("SoccerDrift_CTF");
    RunFrames(1);
    // Four and not six: the two goals of the scene loaded before must have left the static list,
    // or stale goals would be counted here.
    EXPECT_EQ(FootballGoal::all.size(), 4u);
    // Ids 0 and 1 belong to the red and blue goals, so 3 asks for one of the two extra goals of
    // the capture arena.
    EXPECT_NE(FootballGoal::Get(3), nullptr);
    EXPECT_EQ(FootballGoal::RedGoal->Id, 0);
    EXPECT_EQ(FootballGoal::BlueGoal->Id, 1);
}

// One builder behind every arena name; the old names are gone.
TEST_F(SoccerArena, TheArenaNamesLoadWithTheirGoalCounts) {
    const struct {
        const char* scene;
        std::size_t goals;
    } cases[] = {{"SoccerDrift", 2}, {"SoccerDrift_Night", 2}, {"SoccerDrift_CTF", 4}};
    for (const auto& c : cases) {
        engine::SceneManager::LoadScene(c.scene);
        RunFrames(1);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.scene);
        EXPECT_EQ(FootballGoal::all.size(), c.goals) << c.scene;
    }
    // Asks the registry instead of loading, since absence is the expected answer.
    for (const char* gone : {"SoccerArena", "SoccerArenaCapture"}) EXPECT_FALSE(engine::SceneRegistry::Has(gone)) << gone;
}

// The watcher tips on the arena's HUD, each with its button to the session; the session car's
// nitro mount and the kit fitted there.
TEST_F(SoccerArena, TheHudCarriesThreeWatcherTipsAndTheCarItsNitroMount) {
    engine::SceneManager::LoadScene("SoccerDrift");
    RunFrames(1);
    auto* online = engine::GameObject::Find("MAIN")->GetComponent<InitializeMultiplayerTimeTrialMode>();
    ASSERT_TRUE(online);
    ASSERT_EQ(online->spectatorTutorials.size(), 3u);
    for (const auto& tip : online->spectatorTutorials) {
        ASSERT_TRUE(tip);
        // Tips start hidden, so the button below has to be found through the transform of an
        // inactive object.
        EXPECT_FALSE(tip->activeSelf());
        engine::Transform* button = tip->transform()->Find("GotIt");
        ASSERT_TRUE(button);
        auto* send = button->gameObject()->GetComponent<engine::UIButtonMessage>();
        ASSERT_TRUE(send);
        // The button reaches the session by object and method name. The compiler cannot check that
        // string, so renaming the method without the arena's content would show up only in a test
        // like this.
        EXPECT_EQ(send->target.get(), online->gameObject());
        EXPECT_EQ(send->functionName, "StartMultiGame");
    }
    engine::GameObject* car = engine::Resources::LoadTemplate("Dodge_Challenger");
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->transform()->Find("nostank"));
    engine::GameObject* kit = engine::Resources::LoadTemplate("NOS_kit");
    ASSERT_TRUE(kit);
    EXPECT_GT(kit->GetComponentsInChildren<engine::MeshRenderer>().size(), 0u);
}

// The capture arena's score panel: the two time labels and one goal post per goal.
TEST_F(SoccerArena, TheCaptureArenasPanelHoldsItsClockAndAPostPerGoal) {
    engine::SceneManager::LoadScene("SoccerDrift_CTF");
    RunFrames(1);
    GameSession* session = GameSession::Instance.get();
    // The session is tested before its member, so a null session fails the assert instead of being
    // dereferenced.
    ASSERT_TRUE(session && session->teamScoreObject);
    engine::Transform* capture = session->teamScoreObject->transform()->Find("Panel-CTF");
    ASSERT_TRUE(capture);
    EXPECT_TRUE(capture->Find("CaptureClock/value"));
    EXPECT_TRUE(capture->Find("CaptureClock/value2"));
    int posts = 0;
    // Passing true asks for inactive children as well, so a post counts whether or not it is shown
    // at this moment.
    for (UITextureDynamic* picture : capture->gameObject()->GetComponentsInChildren<UITextureDynamic>(true))
        posts += picture->gameObject()->name().find("goalpost") != std::string::npos ? 1 : 0;
    EXPECT_EQ(posts, static_cast<int>(FootballGoal::all.size()));
}

TEST_F(SoccerArena, BallAndCarCarryTheirEffects) {
    engine::GameObject* ball = engine::Instantiate(engine::Resources::LoadTemplate("SoccerBall"));
    auto* component = ball->GetComponent<NetworkBall>();
    ASSERT_TRUE(component->glow);
    // A copied component whose glow still pointed into the template would find the template as
    // parent, not this ball.
    EXPECT_EQ(component->glow->gameObject()->transform()->parent(), ball->transform());   // the copy's own
    // The exact count also keeps the colour loop below from passing on an empty list.
    EXPECT_EQ(component->Wind->GetComponentsInChildren<engine::TrailRenderer>(true).size(), 2u);
    component->ChangeWindColor(engine::Color::red());
    for (auto* trail : component->Wind->GetComponentsInChildren<engine::TrailRenderer>(true)) {
        EXPECT_EQ(trail->material()->color(), engine::Color::red());
    }
    engine::GameObject* car = engine::Instantiate(engine::Resources::LoadTemplate("Dodge_Challenger"));
    // The effect sits somewhere below the car's root and may be inactive, hence the search through
    // children with true.
    EXPECT_NE(car->GetComponentInChildren<Jumper>(true), nullptr);
}

} // namespace
