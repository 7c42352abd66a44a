// The network car offline: flags, creation, teleport, pause, hits and shake.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "car/vehicle/CarControl.h"
#include "content/TestCar.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/SoccerCamera.h"
#include "replay/GameSessionPlayer.h"
#include "session/arena/NetworkBall.h"
#include "world/Shake.h"

namespace {

using NetworkCar = SessionFixture;

// Each case pairs a setter and a getter with the bit they share in playerType. The starts 0, 15, 5
// and 10 (binary 0000, 1111, 0101, 1010) make sure each bit is tried both set and clear, beside
// neighbours in both states. With start 5 and bit 2, setting gives 7 and clearing gives 5 again.
TEST(NetworkCarFlags, EachAccessorChangesOnlyItsBit) {
    using Setter = void (NetworkRigidbody::*)(bool);
    using Getter = bool (NetworkRigidbody::*)() const;
    struct Case { Setter set; Getter get; std::int32_t bit; };
    const Case cases[] = {
        {&NetworkRigidbody::SetIsPlayer, &NetworkRigidbody::IsPlayer, 1},
        {&NetworkRigidbody::SetIsAI, &NetworkRigidbody::IsAI, 2},
        {&NetworkRigidbody::SetIsMultiplayer, &NetworkRigidbody::IsMultiplayer, 4},
        {&NetworkRigidbody::SetIsMine, &NetworkRigidbody::IsMine, 8},
    };
    for (const Case& c : cases) {
        for (std::int32_t start : {0, 15, 5, 10}) {
            NetworkRigidbody car;
            car.playerType = start;
            (car.*c.set)(true);
            EXPECT_EQ(car.playerType, start | c.bit);
            EXPECT_TRUE((car.*c.get)());
            (car.*c.set)(false);
            // Clearing must not simply bring the start value back: with start 15 and bit 4 the
            // result is 11, as the bit was already on before the setter ran.
            EXPECT_EQ(car.playerType, start & ~c.bit);
            EXPECT_FALSE((car.*c.get)());
        }
    }
}

TEST_F(NetworkCar, OfflineCreationMarksItMineAndSwitchesItOff) {
    // AddComponent is called here instead of MakeCar, and no frame is stepped, so the values
    // checked below must be in place as soon as the component has been added.
    engine::GameObject* object = content::BuildTestCar({0, 0.5f, 0});
    auto* car = object->AddComponent<NetworkRigidbody>();
    EXPECT_TRUE(car->IsMine());
    EXPECT_FALSE(car->enabled());
    EXPECT_NE(car->carControl.get(), nullptr);
    EXPECT_GE(car->carBodyLayer, 0);
}

TEST_F(NetworkCar, OfflineTeleportPlacesStopsAndResets) {
    NetworkRigidbody* car = MakeCar(1, -1, false);
    // Velocity, spin and motor input are made non-zero first; otherwise the zeros expected after
    // Teleport would prove nothing.
    car->rigidbody()->SetVelocity({3, 0, 0});
    car->rigidbody()->SetAngularVelocity({0, 1, 0});
    car->carControl->motorInput = 1.0f;
    car->Teleport({10, 1, 5}, engine::Quaternion::Euler({0, 90, 0}));
    EXPECT_TRUE(car->teleported);
    EXPECT_EQ(car->gameObject()->transform()->position(), engine::Vector3(10, 1, 5));
    EXPECT_EQ(car->rigidbody()->velocity(), engine::Vector3::zero());
    EXPECT_EQ(car->rigidbody()->angularVelocity(), engine::Vector3::zero());
    EXPECT_EQ(car->carControl->motorInput, 0.0f);

    // An object without a CarControl takes the other path: Teleport logs the missing control but
    // still raises the teleported flag.
    engine::GameObject* bare = engine::GameObject::Create("bare");
    auto* plain = bare->AddComponent<NetworkRigidbody>();
    // Drops anything logged while the two cars were made, so the message can only come from the
    // Teleport below.
    log.Clear();
    plain->Teleport({1, 2, 3}, engine::Quaternion::identity());
    EXPECT_TRUE(log.Has("CarControl is null"));
    EXPECT_TRUE(plain->teleported);
}

TEST_F(NetworkCar, ResumeWithoutPauseGivesZeroVelocities) {
    NetworkRigidbody* car = MakeCar(1, -1, false);
    car->rigidbody()->SetVelocity({4, 0, 0});
    // With no Pause before it, Resume has no stored velocity to give back, and the moving car ends
    // at zero.
    car->Resume();
    EXPECT_EQ(car->rigidbody()->velocity(), engine::Vector3::zero());
    // The first Resume stopped the car, so it needs its speed again before the matching Pause and
    // Resume can show that 4 comes back.
    car->rigidbody()->SetVelocity({4, 0, 0});
    car->Pause();
    car->Resume();
    EXPECT_EQ(car->rigidbody()->velocity(), engine::Vector3(4, 0, 0));
}

TEST_F(NetworkCar, TouchingCarsRecordEachOthersOwner) {
    auto ann = AddPlayer(1, FootballTeam::Red);
    auto bob = AddPlayer(2, FootballTeam::Blue);
    NetworkRigidbody* a = MakeCar(1, -1, false, {0, 0.5f, 0});
    NetworkRigidbody* b = MakeCar(2, -2, false, {0, 0.5f, 6});
    session->CreateBall(1, 0, true);
    // The cars stand 6 apart on z and only b moves, at 15 towards a, which closes the gap in well
    // under a second.
    b->rigidbody()->SetVelocity({0, 0, -15});
    // Stops as soon as both cars hold a hit, and gives up after 100 steps. The two assertions then
    // guard the front() calls, which are undefined on an empty list.
    for (int i = 0; i < 100 && (a->carHits.empty() || b->carHits.empty()); ++i) Step();
    ASSERT_FALSE(a->carHits.empty());
    ASSERT_FALSE(b->carHits.empty());
    EXPECT_EQ(a->carHits.front().player, bob);
    EXPECT_EQ(b->carHits.front().player, ann);
}

TEST_F(NetworkCar, TouchingTheBallRecordsNoHit) {
    AddPlayer(1, FootballTeam::Red);
    NetworkRigidbody* car = MakeCar(1, -1, false, {0, 0.5f, 0});
    session->CreateBall(1, 0, true);
    engine::Rigidbody* ball = session->myBall->rigidbody.get();
    // Body and transform get the same place, so neither is left where CreateBall put the ball when
    // the next step runs.
    ball->SetPosition({0, 1.0f, 5});
    session->myBall->transform()->SetPosition({0, 1.0f, 5});
    car->rigidbody()->SetVelocity({0, 0, 15});
    // Runs until the ball moves at 1 or faster, for 60 steps at most. An empty hit list means
    // something only after a real contact, hence the speed check that follows.
    for (int i = 0; i < 60 && ball->velocity().magnitude() < 1.0f; ++i) Step();
    EXPECT_GT(ball->velocity().magnitude(), 1.0f);   // the car did strike it
    EXPECT_TRUE(car->carHits.empty());
}

TEST_F(NetworkCar, LastHitBeforeSkipsAHitAtExactlyThatTime) {
    NetworkRigidbody car;
    // The comparison is strict: asking for 3.0 passes over the hit at 3.0 and finds 2.0, 3.5 finds
    // 3.0, and 1.0 has nothing earlier, which gives null.
    car.carHits = {{nullptr, {}, 1.0f}, {nullptr, {}, 2.0f}, {nullptr, {}, 3.0f}};
    ASSERT_NE(car.getLastCarHitBefore(3.0f), nullptr);
    EXPECT_EQ(car.getLastCarHitBefore(3.0f)->time, 2.0f);
    EXPECT_EQ(car.getLastCarHitBefore(3.5f)->time, 3.0f);
    EXPECT_EQ(car.getLastCarHitBefore(1.0f), nullptr);
}

TEST_F(NetworkCar, ThePlayerCarShakesWithATenthAboveForty) {
    engine::GameObject* cameraObject = engine::GameObject::Create("camera");
    auto* camera = cameraObject->AddComponent<SoccerCamera>();
    camera->ShakeAnimator = engine::GameObject::Create("shake");
    AddPlayer(1, FootballTeam::Red);
    NetworkRigidbody* car = MakeCar(1, -1, true);
    NetworkRigidbody* other = MakeCar(1, -2, false, {20, 0.5f, 0});
    struct Case { float speed; bool shakes; };
    for (const Case& c : {Case{40.0f, false}, Case{40.5f, true}, Case{200.0f, true}}) {
        car->rigidbody()->SetVelocity({c.speed, 0, 0});
        // An elapsed time of 2 serves as a marker: a shake that starts puts it back to 0, one that
        // does not leaves it alone. The guard covers a session with no shake before the first
        // call.
        if (session->shake) session->shake->elapsedShakeTime = 2.0f;
        car->DoShake();
        ASSERT_TRUE(session->shake);
        EXPECT_EQ(session->shake->elapsedShakeTime == 0.0f, c.shakes) << c.speed;
    }
    EXPECT_FLOAT_EQ(session->shake->shakeTime, 0.2f);
    // The last case ran at 200, so an amount of 0.1 shows that the strength does not grow with
    // speed.
    EXPECT_EQ(session->shake->shakeAmount.x, 0.1f);
    // The second car has the same owner but was not made as the player's car. At 100 it is well
    // over the limit, yet the marker must stay at 2.
    session->shake->elapsedShakeTime = 2.0f;
    other->rigidbody()->SetVelocity({100, 0, 0});
    other->DoShake();
    EXPECT_EQ(session->shake->elapsedShakeTime, 2.0f);
}

TEST_F(NetworkCar, LookupsByOwnerAndTeamArrows) {
    auto ann = AddPlayer(1, FootballTeam::Red);
    NetworkRigidbody* first = MakeCar(1, -1, false);
    // A second car for the same owner: each lookup has to return the one made first.
    MakeCar(1, -2, false, {10, 0.5f, 0});
    EXPECT_EQ(NetworkRigidbody::Get(ann), first);
    EXPECT_EQ(NetworkRigidbody::Get(1), first);
    platform::RoomPlayer roomPlayer;
    roomPlayer.actor = 1;
    EXPECT_EQ(NetworkRigidbody::Get(roomPlayer), first);
    EXPECT_EQ(NetworkRigidbody::Get(7), nullptr);
    EXPECT_EQ(NetworkRigidbody::Get(std::shared_ptr<GameSessionPlayer>()), nullptr);
    struct Case { FootballTeam team; FootballTeam arrow; };
    // Red is the one team here that gives a red arrow; Green and None fall back to blue.
    for (const Case& c : {Case{FootballTeam::Red, FootballTeam::Red}, Case{FootballTeam::Blue, FootballTeam::Blue},
                          Case{FootballTeam::Green, FootballTeam::Blue}, Case{FootballTeam::None, FootballTeam::Blue}}) {
        first->ChangeArrowColor(c.team);
        EXPECT_EQ(first->arrowTeam, c.arrow);
    }
}

} // namespace
