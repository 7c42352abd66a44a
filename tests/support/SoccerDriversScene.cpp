/*
 * Sets up a soccer scene in two steps: first the arena, then the cars and the ball through the
 * session's own create calls. The content has to be registered before the builders run, and the
 * session passed to the second step must already exist.
 */
#include "support/SoccerDriversScene.h"

#include <memory>

#include "content/AICarsContent.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/SoccerArena.h"
#include "content/TestArena.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "startup/QualityManager.h"

void BuildSoccerDriversArena(float fixedStep) {
    QualityManager::SetMeasuredForTests(150);
    engine::Time::SetFixedDeltaTime(fixedStep);
    content::RegisterPhysicsLayers();
    content::RegisterSessionContent();
    content::RegisterAICarsContent();
    content::BuildTestArena();
    content::BuildSessionObjects();
    content::BuildSoccerArenaGoals();
}

std::vector<NetworkRigidbody*> PlaceFourCarsAndBall(GameSession& session, const std::string& car, bool drivers) {
    // The first two places lie at negative z and the last two at positive z. With a yaw of 0 for
    // the former and 180 for the latter, both pairs look towards the centre.
    const engine::Vector3 spots[] = {{-15, 0.5f, -40}, {15, 0.5f, -60}, {-15, 0.5f, 40}, {15, 0.5f, 60}};
    std::vector<NetworkRigidbody*> cars;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_shared<GameSessionPlayer>(false, i + 1, "P" + std::to_string(i + 1));
        p->team = i < 2 ? FootballTeam::Red : FootballTeam::Blue;
        session.AddPlayers({p});
        auto rot = engine::Quaternion::Euler(engine::Vector3(0, i < 2 ? 0.0f : 180.0f, 0));
        auto action = session.CreateCar(i + 1, i + 1, true, car, spots[i], rot, drivers, "");
        // A car that could not be made leaves a null in its place, so index i still stands for
        // player i + 1.
        cars.push_back(action ? action->rigid.get() : nullptr);
    }
    session.CreateBall(1, 100, true);
    session.goCounterDone = true;
    return cars;
}
