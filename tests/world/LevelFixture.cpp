/*
 * Builds the complete test level before each test and takes it down again. SetUp brings up the
 * engine, resets shared state, registers content, builds the objects and then runs frames until
 * their starts are done. The helpers afterwards create cars through the session and look up or
 * count objects by name.
 */
#include "LevelFixture.h"

#include "content/CarEffects.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "content/TestLevel.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/AndroidVibration.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/NitroAwards.h"
#include "startup/QualityManager.h"
#include "world/CollidableFXObject.h"
#include "world/FollowCone.h"
#include "world/LevelTriggers.h"

namespace {
// Puts back static state that outlives the engine's world. It runs at both ends of a test, so
// neither an earlier test's values nor its FollowCone pointers reach the next one.
void ResetStatics() {
    GameManager::IsFullReplay = false;
    GameManager::PauseReplay = false;
    GameManager::isWatcher = false;
    Settings::DirectorTimeScale = 1.0f;
    QualityManager::SetMeasuredForTests(150);
    NitroAwards::ResetAll();
    FollowCone::allInstances.clear();
    FollowCone::lastScored = nullptr;
    CollidableFXObject::ResetStatics();
    platform::AndroidActivity::ResetForTests();
    KeepInBounds::targetPosition = engine::Vector3::zero();
    platform::RoomClient::SetGame(nullptr);
}
} // namespace

void LevelFixture::SetUp() {
    EngineFixture::SetUp();
    ResetStatics();
    // These tests read no picture: the level is not drawn.
    engine::RenderSystem::SetEnabled(false);
    // Matches the frame length used by Step, which gives one physics step per frame.
    engine::Time::SetFixedDeltaTime(0.02f);
    content::RegisterPhysicsLayers();
    content::RegisterSessionContent();
    content::RegisterCarEffects();
    content::BuildTestArena();
    content::BuildSessionObjects();
    content::BuildTestLevelObjects();
    // Read only after BuildSessionObjects, which puts the session into the world.
    session = GameSession::Instance.get();
    Step(10);   // every start, and the level preloader's push after 0.1 s
}

// The base teardown comes last, so the time scale and drawing are restored while the engine is
// still up.
void LevelFixture::TearDown() {
    ResetStatics();
    QualityManager::ResetForTests();
    engine::Time::SetTimeScale(1.0f);
    engine::RenderSystem::SetEnabled(true);
    EngineFixture::TearDown();
}

// Returns null when the session creates no car, so callers check the result before using it.
NetworkRigidbody* LevelFixture::MakeCar(int carId, bool mine, engine::Vector3 at) {
    auto action = session->CreateCar(1, carId, mine, "Dodge_Challenger", at, engine::Quaternion::identity(), !mine, "");
    return action ? action->rigid.get() : nullptr;
}

// The path is resolved below the "TestLevel" root; a missing root or child gives null.
engine::GameObject* LevelFixture::Level(const std::string& path) const {
    engine::GameObject* root = engine::GameObject::Find("TestLevel");
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

int LevelFixture::CountNamed(const std::string& prefix) {
    int n = 0;
    // Walks root objects only: a matching child below another object is not counted.
    for (engine::GameObject* g : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (g->name().rfind(prefix, 0) == 0) ++n;
    return n;
}
