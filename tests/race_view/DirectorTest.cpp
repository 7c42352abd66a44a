// The photo mode on the test arena: the camera kept clear of walls, sliding moves, the link and
// follow modes, speed and step, closing by pause, game over and Escape, online play, drags.
#include <gtest/gtest.h>

#include <memory>

#include "CameraFixture.h"
#include "car/input/RelayGUIInput.h"
#include "content/PhysicsLayers.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "menus/Settings.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "race_view/cameras/Director.h"
#include "race_view/cameras/SoccerCamera.h"
#include "replay/SessionFlowActions.h"
#include "session/GameSession.h"
#include "support/LogCapture.h"
#include "ui/GuiManager.h"

using engine::Vector3;

namespace {

// Fixture with a player car, the camera rig of the base class and the director opened through the
// GUI manager as in the game.
class DirectorTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        MakePlayerCar(Vector3(0.0f, 0.5f, 0.0f));
        engine::GameObject* main = engine::GameObject::Create("MAIN");
        relay = main->AddComponent<RelayGUIInput>();
        RunFrames(2);
    }
    void TearDown() override {
        // The screen goes first, because closing a director sets the game's speed again. The two
        // time scales are put back to 1 only after that, so a test that ended frozen or at half
        // speed cannot slow down the next one.
        GuiManager::ClearGui();
        platform::RoomClient::SetGame(nullptr);
        client.reset();
        hub.reset();
        Settings::DirectorTimeScale = 1.0f;
        engine::Time::SetTimeScale(1.0f);
        CameraFixture::TearDown();
    }

    // A wall on the wall layer: centre and size.
    engine::GameObject* Wall(Vector3 at, Vector3 size) {
        engine::GameObject* w = engine::GameObject::Create("Wall");
        // The layer decides whether the director's camera treats the box as an obstacle, so a wall
        // without it would not stop a move.
        w->SetLayer(content::kLayerWall);
        w->transform()->SetPosition(at);
        w->AddComponent<engine::BoxCollider>()->SetSize(size);
        return w;
    }

    // Places the rig and turns it to the car before opening, because the director takes over from
    // where the rig's camera stands. Returns null when the screen or its component is not there,
    // so callers assert on the result before using it.
    Director* Open(Vector3 cameraAt) {
        rig->transform()->SetPosition(cameraAt);
        rig->transform()->LookAt(car->transform()->position());
        engine::GameObject* screen = GuiManager::SetGui("Director", "");
        Director* d = screen ? screen->GetComponent<Director>() : nullptr;
        if (d) d->Open();
        return d;
    }
    // The object the director moves belongs to the rig, not to the screen. It outlives the
    // director, which is why a test can still inspect it after Close.
    engine::Transform* Body() const { return rig->DirectorObj->transform(); }

    // The assertion at the end only leaves this helper, not the test that called it. Callers
    // therefore have to check HasFatalFailure before going on.
    void GoOnline() {
        hub = std::make_unique<platform::RoomHub>();
        client = std::make_unique<platform::RoomClient>(hub->Connector());
        client->ConnectToRegion("eu");
        for (int i = 0; i < 4; ++i) client->Service();
        platform::RoomClient::SetGame(client.get());
        ASSERT_TRUE(client->IsConnected());
    }

    RelayGUIInput* relay = nullptr;
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> client;
};

TEST_F(DirectorTest, OpeningFreezesAndKeepsTheCameraOnTheCarsSideOfAWall) {
    // The wall is half a unit thick and centred at z = -5, so the face toward the car is at -4.75.
    // The rig starts behind it at -10, and one unit toward the car from that face gives the -3.75
    // expected below.
    Wall(Vector3(0.0f, 1.0f, -5.0f), Vector3(10.0f, 10.0f, 0.5f));
    Director* d = Open(Vector3(0.0f, 0.5f, -10.0f));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Director::IsVisible);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Settings::DirectorTimeScale, 0.0f);
    EXPECT_NEAR(Body()->position().z, -3.75f, 1e-3f);   // the near face, one unit toward the car
    ASSERT_NE(Body()->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
    // Continuous detection keeps a fast camera from passing through a thin wall between two
    // physics steps.
    EXPECT_EQ(Body()->gameObject()->GetComponent<engine::Rigidbody>()->collisionDetectionMode(),
              engine::CollisionDetectionMode::Continuous);
    EXPECT_TRUE(d->stepButton->activeSelf());
    EXPECT_TRUE(d->zoomInButton->activeSelf());
}

TEST_F(DirectorTest, MovesSlideAlongAWallAndStopInACorner) {
    Director* d = Open(Vector3(0.0f, 0.5f, -3.0f));
    ASSERT_NE(d, nullptr);
    Wall(Vector3(20.0f, 1.0f, 0.0f), Vector3(0.5f, 10.0f, 40.0f));   // its face at x = 19.75
    // The function takes any transform, so a bare probe can be moved and the director's own camera
    // stays out of the picture.
    engine::GameObject* probe = engine::GameObject::Create("Probe");
    probe->transform()->SetPosition(Vector3(18.0f, 1.0f, 0.0f));
    // The full move would end at x = 19.5, a quarter unit from the face. The part that runs into
    // the wall is taken out and the part along it is kept, so the probe gains one unit in z and
    // none in x.
    d->MoveWithCollision(probe->transform(), Vector3(1.5f, 0.0f, 1.0f));   // within reach of the wall
    EXPECT_NEAR((probe->transform()->position() - Vector3(18.0f, 1.0f, 1.0f)).magnitude(), 0.0f, 1e-3f);   // slid along it
    // This face is at z = 2.75. The slid move would take the probe from z = 1 to 2, too close to
    // it, so there is no direction left and the probe stays put instead of being pushed through
    // either wall.
    Wall(Vector3(18.0f, 1.0f, 3.0f), Vector3(6.0f, 10.0f, 0.5f));   // a corner: the slid move meets it too
    d->MoveWithCollision(probe->transform(), Vector3(1.5f, 0.0f, 1.0f));
    EXPECT_NEAR((probe->transform()->position() - Vector3(18.0f, 1.0f, 1.0f)).magnitude(), 0.0f, 1e-3f);
    d->MoveWithCollision(probe->transform(), Vector3(-1.0f, 0.0f, 0.0f));   // away from both: free
    EXPECT_NEAR(probe->transform()->position().x, 17.0f, 1e-3f);
}

TEST_F(DirectorTest, LinkTurnsFollowOnAndDistanceDropsIt) {
    Director* d = Open(Vector3(0.0f, 1.5f, -2.0f));
    ASSERT_NE(d, nullptr);
    // Following is off at the start, so what is seen after ToggleLink comes from the link: it
    // turns following on, saves both choices and hangs the selfie stick on the car.
    ASSERT_FALSE(d->shouldFollow());
    d->ToggleLink();
    EXPECT_TRUE(d->Link());
    EXPECT_TRUE(d->shouldFollow());
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("DirectorLink"), 1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("DirectorShouldFollow"), 1);
    EXPECT_EQ(d->SelfieStickObject->parent(), car->transform());
    // Farther than 3.4 from the car: link off, its button hidden; back within 3.2 while stopped: shown.
    d->linkButton->SetActive(true);
    d->Setlink(false);
    Body()->SetPosition(Vector3(0.0f, 1.5f, -6.0f));
    // Shown again by hand, so that it is the step below that hides it and not an earlier call.
    d->linkButton->SetActive(true);
    // A step of zero seconds checks the distance without moving the camera by time.
    d->CameraStep(0.0f);
    EXPECT_FALSE(d->linkButton->activeSelf());
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("DirectorLink"), 0);
    // Two limits instead of one keep the button from flickering while the camera hovers near the
    // edge: it has to come clearly closer before the button returns.
    Body()->SetPosition(Vector3(0.0f, 1.5f, -3.3f));
    d->CameraStep(0.0f);
    EXPECT_FALSE(d->linkButton->activeSelf());   // between 3.2 and 3.4 nothing changes
    Body()->SetPosition(Vector3(0.0f, 1.5f, -2.5f));
    d->CameraStep(0.0f);
    EXPECT_TRUE(d->linkButton->activeSelf());
}

// Follows one director through its states. The chosen speed is kept in timeXScale apart from the
// speed in force, so it survives a pause and a single step.
TEST_F(DirectorTest, SpeedStepAndCloseSetTheGamesPace) {
    Director* d = Open(Vector3(0.0f, 1.5f, -6.0f));
    ASSERT_NE(d, nullptr);
    d->ToggleTimeX();
    EXPECT_EQ(d->timeXScale, 0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);   // frozen: only the shown speed changes
    EXPECT_EQ(Settings::DirectorTimeScale, 0.0f);
    d->TogglePlayPause();
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(Settings::DirectorTimeScale, 0.5f);
    EXPECT_FALSE(d->zoomInButton->activeSelf());   // playing hides the camera controls
    d->PauseClicked();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // A step runs at speed 1 for 0.01 s of real time, whatever the chosen speed.
    d->PlayStep();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Settings::DirectorTimeScale, 1.0f);
    // One frame of 0.03 s is longer than the step, so the step ends within it and the game stands
    // still again.
    RunFrames(1, 0.03);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Settings::DirectorTimeScale, 0.0f);
    // Closing while stopped resumes at the chosen speed; destroying resets the director's factor.
    d->Close();
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(Director::IsVisible);
    // The rigid body and the sphere were put on the rig's object for the time the director is
    // open. Left behind, they would let physics push the camera around afterwards.
    EXPECT_EQ(Body()->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(Body()->gameObject()->GetComponent<engine::SphereCollider>(), nullptr);
    engine::DestroyImmediate(d->gameObject());
    EXPECT_EQ(Settings::DirectorTimeScale, 1.0f);
}

TEST_F(DirectorTest, OnlineThePauseLeavesTheGameRunning) {
    GoOnline();
    // Stops the test if the connection failed inside the helper, since the checks below mean
    // nothing offline.
    if (HasFatalFailure()) return;
    Director* d = Open(Vector3(0.0f, 1.5f, -6.0f));
    ASSERT_NE(d, nullptr);
    // Other players share the race, so it cannot be stopped for one of them. The controls that act
    // on time are hidden, and those that only move the camera stay.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(d->stepButton->activeSelf());
    EXPECT_FALSE(d->timeXGui->activeSelf());
    EXPECT_TRUE(d->zoomInButton->activeSelf());
    // Called directly although its button is hidden, to show that the time scale stays at 1
    // whichever way a step is asked for.
    d->PlayStep();
    d->CameraStep(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(DirectorTest, AMouseDragTurnsTheCameraAndLettingGoStopsIt) {
    Director* d = Open(Vector3(0.0f, 1.5f, -6.0f));
    ASSERT_NE(d, nullptr);
    RunFrames(2);
    engine::Input::SetMousePresent(true);
    engine::Input::SetMousePosition(640.0f, 400.0f);   // clear of every button
    engine::Input::SetMouseButton(0, true);
    // The button is held at one spot first, so the drag has a starting point before the pointer
    // moves.
    RunFrames(2);
    // The pointer travels 60 pixels across and 30 up. At a hundredth a pixel that is about 0.6 and
    // 0.3, and the bounds below leave room on both sides.
    for (float x = 640.0f; x <= 700.0f; x += 10.0f) {
        engine::Input::SetMousePosition(x, 400.0f + (x - 640.0f) * 0.5f);
        RunFrames(1);
    }
    // Free look: the drag's way, flipped, a hundredth a pixel.
    EXPECT_GT(d->rotateVector.x, 0.3f);
    EXPECT_LT(d->rotateVector.x, 0.7f);
    EXPECT_GT(d->rotateVector.y, 0.1f);
    // The rotation has to fall to exactly zero on release, or the camera would go on turning by
    // itself.
    engine::Input::SetMouseButton(0, false);
    RunFrames(2);
    EXPECT_EQ(d->rotateVector.x, 0.0f);
    EXPECT_EQ(d->rotateVector.y, 0.0f);
}

TEST_F(DirectorTest, PauseGameOverAndEscapeCloseAnOpenDirector) {
    struct Way {
        const char* name;
        void (*close)(GameSession*);
    };
    // The lambdas capture nothing, so they convert to plain function pointers. That is what lets
    // the loop compare an entry with the first one further down.
    const Way ways[] = {
        {"pause", [](GameSession* s) { PauseGameAction::TogglePause(s); }},
        {"game over", [](GameSession* s) { ShowGameOverAction().Start(s, true); }},
        {"escape", [](GameSession*) { GuiManager::OnEscape(); }},
    };
    for (const Way& w : ways) {
        // The round before leaves one of these flags set, and each way has to start from a running
        // game.
        session->gamePaused = false;
        session->isGameOver = false;
        ASSERT_NE(Open(Vector3(0.0f, 1.5f, -6.0f)), nullptr) << w.name;
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
        w.close(session);
        RunFrames(1);
        EXPECT_EQ(Director::instance.get(), nullptr) << w.name;
        EXPECT_FALSE(Director::IsVisible) << w.name;
        EXPECT_EQ(Settings::DirectorTimeScale, 1.0f) << w.name;
        // Pausing is left out because it holds the time itself. After the other two the game must
        // run again, so the freeze of the director may not be left behind.
        if (w.close != ways[0].close) {
            EXPECT_GT(engine::Time::timeScale(), 0.0f) << w.name;   // the pause itself stands still
        }
        // Removes whatever screen this way of closing has opened, so the next round starts with an
        // empty GUI.
        GuiManager::ClearGui();
    }
}

TEST_F(DirectorTest, MissingPartsAreLogged) {
    // Created before the director opens, so it is already listening when the messages are written.
    LogCapture log;
    Director* d = Open(Vector3(0.0f, 1.5f, -6.0f));
    ASSERT_NE(d, nullptr);
    // A missing car is reported in the log and the call returns, so the director stays usable for
    // what follows.
    d->setTarget(nullptr);
    EXPECT_TRUE(log.Contains("Car object is null"));
    engine::DestroyImmediate(d->sp.get());
    engine::DestroyImmediate(d->rig.get());
    const Vector3 at = Body()->position();
    d->zoomIn(true);
    d->CameraStep(0.1f);
    EXPECT_TRUE(log.Contains("rig is null"));
    EXPECT_EQ(Body()->position(), at);
}

} // namespace
