/*
 * Builds an online session with its arena on top of the engine fixture and gives car tests helpers
 * to add players, make cars and count recorded actions. The helpers go through the session pointer
 * that SetUp fills in, so they work only after it has run. A CarMessage is turned into the item
 * array from which a reading car takes its state.
 */
#include "NetworkCarFixture.h"

#include "content/NetworkCarContent.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "multiplayer/DataCompressor.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "replay/StateActions.h"
#include "startup/QualityManager.h"

namespace {
// Runs at both ends of a test, because these statics outlive the fixture and a leftover value
// would reach the next test.
void ResetStatics() {
    GameManager::IsFullReplay = false;
    GameManager::PauseReplay = false;
    QualityManager::SetMeasuredForTests(150);
}
} // namespace

void NetworkCarFixture::SetUp() {
    EngineFixture::SetUp();
    ResetStatics();
    Debug::Enable = true;
    engine::Time::SetFixedDeltaTime(0.02f);
    offline = std::make_unique<platform::RoomClient>();
    platform::RoomClient::SetGame(offline.get());
    content::RegisterPhysicsLayers();
    content::RegisterSessionContent();
    content::RegisterNetworkCarContent();
    content::BuildTestArena();
    content::BuildSessionObjects();
    session = GameSession::Instance.get();
    session->gameType = GameSession::GameType::Multiplayer;
    // Each of these frames holds one physics step only because the fixed delta set above equals
    // Step's 0.02 s frame.
    Step(2);
}

void NetworkCarFixture::TearDown() {
    ResetStatics();
    QualityManager::ResetForTests();
    engine::Time::SetTimeScale(1.0f);
    EngineFixture::TearDown();
    // Detached only while still registered, so a client a test put in its place is kept. This has
    // to come before the reset, which would leave the registered pointer dangling.
    if (platform::RoomClient::Game() == offline.get()) platform::RoomClient::SetGame(nullptr);
    offline.reset();
}

std::shared_ptr<GameSessionPlayer> NetworkCarFixture::AddPlayer(int id, const std::string& name) {
    // An empty name falls back to the id: player 2 becomes "P2".
    auto p = std::make_shared<GameSessionPlayer>(false, id, name.empty() ? "P" + std::to_string(id) : name);
    session->AddPlayers({p});
    return session->GetPlayer(id);
}

NetworkRigidbody* NetworkCarFixture::MakeCar(int playerId, int carId, bool mine, engine::Vector3 at) {
    auto action = session->CreateCar(playerId, carId, mine, "Dodge_Challenger", at, engine::Quaternion::identity(),
                                     false, "paint");
    // The pointer is borrowed from the action, and it is null when the session made no car.
    return action ? action->rigid.get() : nullptr;
}

int NetworkCarFixture::TypeCount(std::uint16_t typeId) const {
    int n = 0;
    for (const auto& a : session->actions) n += a->TypeId == typeId ? 1 : 0;
    return n;
}

platform::RoomArray CarMessage::Items() const {
    auto v = [](engine::Vector3 x) { return platform::RoomVector{x.x, x.y, x.z}; };
    platform::RoomArray all{v(position),
                            v(velocity),
                            DataCompressor::Compress(rotation),
                            v(angularVelocity),
                            nitro,
                            static_cast<std::int32_t>(gear),
                            CarStateAction::PackInputs(motor, steer, brake, handbrake),
                            visible,
                            jumping,
                            clock,
                            static_cast<std::int32_t>(counter)};
    // Cuts from the end: items = 9 keeps indices 0 to 8 and so leaves out the clock and the
    // counter.
    all.resize(static_cast<std::size_t>(items));
    return all;
}
