/*
 * Puts a soccer session in a known state for driver tests and gives them players, cars and a ball
 * to place by hand. SetUp resets the shared switches, builds the arena and runs two frames;
 * TearDown resets the switches before the engine goes down. MakeCar goes through AddPlayer and the
 * session, and DriverOf then looks for the driver on the object of the returned body. The pointers
 * handed to tests do not own what they point at.
 */
#include "SoccerDriverFixture.h"

#include "ai/AICar.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "startup/QualityManager.h"
#include "support/SoccerDriversScene.h"

namespace {
// These values are static and would carry over from one test to the next, so both SetUp and
// TearDown set them.
void ResetStatics() {
    GameManager::IsFullReplay = false;
    GameManager::PauseReplay = false;
    GameManager::isWatcher = false;
    Settings::DirectorTimeScale = 1.0f;
    QualityManager::SetMeasuredForTests(150);
    AICar::UseDeffenderAI = true;
}
} // namespace

void SoccerDriverFixture::SetUp() {
    EngineFixture::SetUp();
    ResetStatics();
    Debug::Enable = true;
    BuildSoccerDriversArena(0.02f);
    // The hand-worked paths of these tests take the goals on the ground at z -60 and +60.
    for (const auto& goal : FootballGoal::all)
        if (goal) goal->transform()->SetPosition(engine::Vector3(0.0f, 0.0f, goal->transform()->position().z < 0.0f ? -60.0f : 60.0f));
    // Taken anew on each SetUp, so a test that tears down and sets up again sees the new session.
    session = GameSession::Instance.get();
    Step(2);
}

void SoccerDriverFixture::TearDown() {
    ResetStatics();
    // Has to follow ResetStatics, which sets the measured value to 150 again.
    QualityManager::ResetForTests();
    engine::Time::SetTimeScale(1.0f);
    EngineFixture::TearDown();
}

std::shared_ptr<GameSessionPlayer> SoccerDriverFixture::AddPlayer(int id, FootballTeam team) {
    auto p = std::make_shared<GameSessionPlayer>(false, id, "P" + std::to_string(id));
    p->team = team;
    session->AddPlayers({p});
    return p;
}

NetworkRigidbody* SoccerDriverFixture::MakeCar(int id, FootballTeam team, engine::Vector3 at, const std::string& model) {
    AddPlayer(id, team);
    auto action = session->CreateCar(id, id, true, model, at, engine::Quaternion::identity(), true, "paint");
    return action ? action->rigid.get() : nullptr;
}

AICar* SoccerDriverFixture::DriverOf(NetworkRigidbody* car) const {
    // Passes null through, so the result of a failed MakeCar can be handed straight in.
    return car ? car->gameObject()->GetComponent<AICar>() : nullptr;
}

NetworkBall* SoccerDriverFixture::MakeBall(engine::Vector3 at) {
    session->CreateBall(0, 100, true);
    NetworkBall* ball = session->myBall.get();
    if (ball) Pose(ball, at);
    return ball;
}

void SoccerDriverFixture::Pose(engine::Component* c, engine::Vector3 at, float yaw) {
    const engine::Quaternion rotation = engine::Quaternion::Euler(engine::Vector3(0.0f, yaw, 0.0f));
    // Transform and body are both written, so code reading either one sees the new pose before a
    // physics step has run.
    c->transform()->SetPosition(at);
    c->transform()->SetRotation(rotation);
    if (auto* body = c->gameObject()->GetComponent<engine::Rigidbody>()) {
        body->SetPosition(at);
        body->SetRotation(rotation);
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

void SoccerDriverFixture::SetVelocity(engine::Component* c, engine::Vector3 v) {
    if (auto* body = c->gameObject()->GetComponent<engine::Rigidbody>()) body->SetVelocity(v);
}

void SoccerDriverFixture::Analyse(AICar* driver) {
    // Drops what earlier frames queued, so the driver's state afterwards comes from the single
    // OnFrame call below.
    driver->ReplaceAll(AIRoutine());
    driver->OnFrame();
}
