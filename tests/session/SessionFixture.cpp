/*
 * Builds a running session around each test and gives the tests short ways to add players and cars
 * and to count log records. SetUp starts the engine first, then registers layers and templates
 * before building the arena and session objects that need them. The session it finds in
 * GameSession::Instance is the one all helpers work on, so a test that rebuilds the session must
 * replace that pointer.
 */
#include "SessionFixture.h"

#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "session/NitroAwards.h"
#include "startup/QualityManager.h"

namespace {
// These values outlive a test, so they are reset both before and after each one.
void ResetStatics() {
    GameManager::IsFullReplay = false;
    GameManager::PauseReplay = false;
    GameManager::isWatcher = false;
    Settings::DirectorTimeScale = 1.0f;
    QualityManager::SetMeasuredForTests(150);
    NitroAwards::ResetAll();
}
} // namespace

void SessionFixture::SetUp() {
    EngineFixture::SetUp();
    ResetStatics();
    Debug::Enable = true;
    engine::Time::SetFixedDeltaTime(0.02f);
    content::RegisterPhysicsLayers();
    content::RegisterSessionContent();
    content::BuildTestArena();
    content::BuildSessionObjects();
    session = GameSession::Instance.get();
    Step(2);   // start: the goal sound and the record pools
}

void SessionFixture::TearDown() {
    ResetStatics();
    QualityManager::ResetForTests();
    engine::Time::SetTimeScale(1.0f);
    EngineFixture::TearDown();
}

std::shared_ptr<GameSessionPlayer> SessionFixture::AddPlayer(int id, FootballTeam team, const std::string& name) {
    auto p = std::make_shared<GameSessionPlayer>(false, id, name.empty() ? "P" + std::to_string(id) : name);
    p->team = team;
    session->AddPlayers({p});
    return p;
}

NetworkRigidbody* SessionFixture::MakeCar(int playerId, int carId, bool mine, engine::Vector3 at) {
    // No action comes back when the operation is refused, as in a full replay; the result is then
    // null. The caller does not own the car.
    auto action = session->CreateCar(playerId, carId, mine, "Dodge_Challenger", at, engine::Quaternion::identity(),
                                     false, "paint");
    return action ? action->rigid.get() : nullptr;
}

int SessionFixture::TypeCount(std::uint16_t typeId) const {
    int n = 0;
    for (const auto& a : session->actions) n += a->TypeId == typeId ? 1 : 0;
    return n;
}
