// The per-step correction of a remote car and the per-step housekeeping of every car.
#include <gtest/gtest.h>

#include <cmath>

#include "NetworkCarFixture.h"
#include "ai/AICar.h"
#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using State = NetworkRigidbody::State;

constexpr float h = 0.02f;

State At(Vector3 pos, Quaternion rot = Quaternion::identity(), Vector3 vel = Vector3::zero()) {
    State s;
    s.pos = pos;
    s.rot = rot;
    s.velocity = vel;
    return s;
}

TEST(CarCorrection, FarMovesAndReplacesNearPullsExactlyFiveIsNear) {
    struct Case {
        float gap;
        bool paused;
        bool far;
    };
    const Case cases[] = {{4.9f, false, false}, {5.0f, false, false}, {5.1f, false, true},
                          {4.9f, true, false},  {5.1f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << (c.paused ? " paused" : ""));
        State s = At({0, 1, 10}, Quaternion::Euler(0, 10, 0));
        const Vector3 R(c.gap, 1, 10);
        const Vector3 V(1, 0, 0);
        const auto out = NetworkRigidbody::Correct(s, R, V, Quaternion::identity(), Vector3::zero(), h, c.paused);
        EXPECT_EQ(s.timeProcess, static_cast<double>(h));
        EXPECT_EQ(out.far, c.far);
        if (c.far) {
            EXPECT_EQ(out.replaceVelocities, true);
            EXPECT_EQ(out.movePosition, !c.paused);
            EXPECT_EQ(out.setRotation, !c.paused);
            EXPECT_FALSE(out.addVelocity);
            if (!c.paused) {
                EXPECT_EQ(out.position, Vector3::Slerp(R, Vector3(0, 1, 10), 10 * h));
                EXPECT_EQ(out.rotation, Quaternion::Slerp(Quaternion::identity(), s.rot, 10 * h));
            }
            continue;
        }
        EXPECT_FALSE(out.replaceVelocities);
        EXPECT_FALSE(out.movePosition);
        ASSERT_TRUE(out.addVelocity);
        // E = 0.25 (P - (R + V h)); Q = P + 0 (no velocity); change = E + 0.1 (Q - (R + V)).
        const Vector3 P(0, 1, 10);
        const Vector3 expected = (P - (R + V * h)) * 0.25f + (P - (R + V)) * 0.1f;
        EXPECT_NEAR(out.velocityChange.x, expected.x, 1e-5f);
        EXPECT_NEAR(out.velocityChange.y, 0.0f, 1e-6f);
        EXPECT_TRUE(out.addTorque);   // yaw 10, flat: the torque, paused or not
    }
}

TEST(CarCorrection, APredictionOutOfReachIsNotFollowed) {
    // Half a wild clock difference as the correction: the prediction overflows.
    State s = At({0, 0.5f, 0}, Quaternion::Euler(0, 10, 0), {0, 0, 10});
    s.timestampCorrection = 1.5e38;
    const auto out = NetworkRigidbody::Correct(s, {0, 0.5f, 0}, Vector3::zero(), Quaternion::identity(),
                                               Vector3::zero(), h, false);
    EXPECT_TRUE(out.far);
    EXPECT_FALSE(out.movePosition);
    EXPECT_TRUE(out.setRotation);
    EXPECT_TRUE(out.replaceVelocities);
    // At the bound it is still followed.
    State edge = At({0, 0, NetworkRigidbody::kReachPosition});
    edge.timeProcess = -static_cast<double>(h);
    EXPECT_TRUE(NetworkRigidbody::Correct(edge, {0, 0, 0}, Vector3::zero(), Quaternion::identity(), Vector3::zero(),
                                          h, false).movePosition);
}

TEST(CarCorrection, TheYawLimitIsInclusiveAndTiltTakesTheInterpolation) {
    struct Case {
        Quaternion car;
        bool paused;
        bool torque;
    };
    const Case cases[] = {
        {Quaternion::Euler(0, 45, 0), false, true},
        {Quaternion::Euler(0, -45, 0), false, true},
        {Quaternion::Euler(0, 45.1f, 0), false, false},
        {Quaternion::Euler(24, 20, 0), false, true},
        {Quaternion::Euler(26, 20, 0), false, false},
        {Quaternion::Euler(0, 20, -26), false, false},
        {Quaternion::Euler(0, 45.1f, 0), true, false},
    };
    for (const Case& c : cases) {
        const Vector3 e = c.car.eulerAngles();
        SCOPED_TRACE(testing::Message() << "car " << e.x << " " << e.y << " " << e.z << (c.paused ? " paused" : ""));
        State s = At({0, 0, 0});
        const auto out = NetworkRigidbody::Correct(s, {1, 0, 0}, Vector3::zero(), c.car, Vector3::zero(), h, c.paused);
        EXPECT_FALSE(out.far);
        EXPECT_EQ(out.addTorque, c.torque);
        if (c.torque) {
            EXPECT_FALSE(out.setRotation);
            EXPECT_FLOAT_EQ(out.torqueChange.y, -0.007f * out.lookAhead.y);
            EXPECT_EQ(out.torqueChange.x, 0.0f);
        } else {
            EXPECT_EQ(out.setRotation, !c.paused);
            if (!c.paused) {
                EXPECT_EQ(out.rotation, Quaternion::Slerp(c.car, s.rot, 2 * h));
            }
        }
    }
}

TEST(CarCorrection, TheLookAheadRunsNineStepsOfBothSpins) {
    State s = At({0, 0, 0});
    s.angularVelocity = {0, 100, 0};   // read as degrees per second
    const auto out = NetworkRigidbody::Correct(s, {1, 0, 0}, Vector3::zero(), Quaternion::identity(), {0, 50, 0}, h, false);
    // A^-1 B turns by (50 - 100) x h per step: -1 now, -9 nine steps ahead.
    EXPECT_NEAR(out.yawNow, -1.0f, 1e-3f);
    EXPECT_NEAR(out.lookAhead.y, -9.0f, 1e-3f);
    EXPECT_NEAR(out.torqueChange.y, 0.063f, 1e-5f);
}

class CarCorrectionStep : public NetworkCarFixture {
public:
    void SetUp() override {
        NetworkCarFixture::SetUp();
        owner = AddPlayer(2);
        car = MakeCar(2, 2001, false, {0, 0.5f, 0});
        ASSERT_NE(car, nullptr);
        Step();
        body = car->rigidbody();
    }
    void Receive(Vector3 pos, Vector3 vel, int counter, Quaternion rot = Quaternion::identity()) {
        CarMessage m;
        m.position = pos;
        m.velocity = vel;
        m.rotation = rot;
        m.clock = session->currentTime;
        m.counter = counter;
        m.motor = 1.0f;
        platform::RoomStream stream(m.Items(), 2);
        car->OnStateStream(stream);
    }
    std::shared_ptr<GameSessionPlayer> owner;
    NetworkRigidbody* car = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(CarCorrectionStep, FarCarIsMovedWithItsVelocitiesReplacedUnlessPaused) {
    session->currentTime = 10.0f;
    Receive({20, 0.5f, 0}, {3, 0, 0}, 1);
    const Vector3 R = body->position();
    car->OnPhysicsStep();
    const Vector3 P = Vector3(20, 0.5f, 0) + Vector3(3, 0, 0) * h;
    EXPECT_EQ(body->position(), Vector3::Slerp(R, P, 10 * h));
    EXPECT_EQ(body->velocity(), Vector3(3, 0, 0));
    EXPECT_EQ(car->carControl->motorInput, 1.0f);   // the held inputs every step

    car->pauseTransformStreamingFor = 3.0f;
    const Vector3 before = body->position();
    body->SetVelocity({0, 0, 9});
    car->OnPhysicsStep();
    EXPECT_EQ(body->position(), before);
    EXPECT_EQ(body->velocity(), Vector3(3, 0, 0));
    EXPECT_FLOAT_EQ(car->pauseTransformStreamingFor, 3.0f - h);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// A peer's values that no car in the arena reaches: beyond the bounds the message is dropped
// whole; a wild clock leaves the prediction unfollowed. Either way physics never sees NaN.
TEST_F(CarCorrectionStep, ValuesBeyondReachKeepTheCopyFinite) {
    const Vector3 start(0, 0.5f, 0);
    struct Case {
        const char* name;
        Vector3 pos, vel, angular;
        float laterClock;   // above 0: a second message with this clock
        bool accepted;
    };
    const Case cases[] = {
        {"position 1e20", {1e20f, 0, 0}, {}, {}, 0, false},
        {"velocity 1e20", start, {1e20f, 0, 0}, {}, 0, false},
        {"position past the bound", {0, 0.5f, -1.001e5f}, {}, {}, 0, false},
        {"speed past the bound", start, {0, 7e3f, 7.2e3f}, {}, 0, false},
        {"spin 1e30", start, {}, {0, 1e30f, 0}, 0, true},
        {"a wild clock", start, {0, 0, 10}, {}, 3e38f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->m_HasState = car->m_HasPrevState = false;
        car->m_lastMsg = 0;
        car->freezeByDelay = false;
        car->m_State = car->m_PrevState = State{};
        car->gameObject()->transform()->SetPositionAndRotation(start, Quaternion::identity());
        body->SetPosition(start);
        body->SetRotation(Quaternion::identity());
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        log.Clear();
        CarMessage m;
        m.position = c.pos;
        m.velocity = c.vel;
        m.angularVelocity = c.angular;
        m.clock = session->currentTime;
        m.counter = 1;
        platform::RoomStream first(m.Items(), 2);
        car->OnStateStream(first);
        if (c.laterClock > 0) {
            Step();
            m.clock = c.laterClock;
            m.counter = 2;
            platform::RoomStream second(m.Items(), 2);
            car->OnStateStream(second);
        }
        EXPECT_EQ(car->m_HasState, c.accepted);
        EXPECT_EQ(log.Errors(), c.accepted ? 0 : 1);
        for (int i = 0; i < 30; ++i) {
            Step();
            ASSERT_TRUE(Finite(body->position()) && Finite(body->rotation())) << "step " << i;
            ASSERT_TRUE(Finite(body->velocity()) && Finite(body->angularVelocity())) << "step " << i;
            ASSERT_TRUE(Finite(car->gameObject()->transform()->position())) << "step " << i;
        }
        // Dropped: left to physics where it stood. The wild clock: moved by its velocity alone.
        const Vector3 expected = c.laterClock > 0 ? start + c.vel * (30 * h) : start;
        EXPECT_LT((body->position() - expected).magnitude(), 1.0f) << body->position().x << " "
                                                                   << body->position().y << " " << body->position().z;
    }
}

TEST_F(CarCorrectionStep, SilencePinsTheCarAndTheNextMessagePutsItOnTheState) {
    session->currentTime = 10.0f;
    Receive({0, 0.5f, 0}, {0, 0, 0}, 1);
    body->SetPosition({1, 0.5f, 1});
    body->SetVelocity({2, 0, 0});
    session->currentTime = 12.0f;   // exactly 2 s: not yet
    car->OnPhysicsStep();
    EXPECT_FALSE(car->freezeByDelay);
    session->currentTime = 12.1f;
    log.Clear();
    body->SetVelocity({2, 0, 0});
    car->OnPhysicsStep();
    EXPECT_TRUE(car->freezeByDelay);
    EXPECT_TRUE(log.Has("freezeByDelay"));
    EXPECT_EQ(body->velocity(), Vector3::zero());
    const Vector3 pinned = car->freezByDelayPos;
    body->SetPosition({5, 5, 5});
    car->OnPhysicsStep();
    EXPECT_EQ(body->position(), pinned);

    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    Receive({30, 0.5f, 4}, {1, 2, 3}, 2, turned);
    car->OnPhysicsStep();
    EXPECT_FALSE(car->freezeByDelay);
    EXPECT_EQ(body->position(), Vector3(30, 0.5f, 4));
    EXPECT_EQ(car->gameObject()->transform()->position(), Vector3(30, 0.5f, 4));
    const Quaternion q = body->rotation();   // packed rotations are not unit: compare the parts
    EXPECT_EQ((Vector3{q.x, q.y, q.z}), (Vector3{car->m_State.rot.x, car->m_State.rot.y, car->m_State.rot.z}));
    EXPECT_EQ(q.w, car->m_State.rot.w);
    EXPECT_EQ(body->velocity(), Vector3(1, 2, 3));
}

TEST_F(CarCorrectionStep, WhatLeavesTheCarAlone) {
    struct Case {
        const char* name;
        void (*arrange)(CarCorrectionStep&);
        bool inputsWritten;
    };
    const Case cases[] = {
        {"own car", [](CarCorrectionStep& t) {
             t.car->gameObject()->GetComponent<platform::NetworkView>()->view.ownerActor = t.offline->LocalPlayer().actor;
         }, false},
        {"goal replay", [](CarCorrectionStep& t) { t.session->isReplayPlaying = true; }, true},
        {"full replay", [](CarCorrectionStep&) { GameManager::IsFullReplay = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->isReplayPlaying = false;
        GameManager::IsFullReplay = false;
        car->gameObject()->GetComponent<platform::NetworkView>()->view.ownerActor = 0;
        session->currentTime += 0.1f;
        Receive({40, 0.5f, 0}, {1, 0, 0}, car->m_lastMsg + 1);
        c.arrange(*this);
        body->SetPosition({0, 0.5f, 0});
        body->SetVelocity({0, 0, 4});
        car->carControl->motorInput = 0.0f;
        car->OnPhysicsStep();
        EXPECT_EQ(body->position(), Vector3(0, 0.5f, 0));
        EXPECT_EQ(body->velocity(), Vector3(0, 0, 4));
        EXPECT_EQ(car->carControl->motorInput, c.inputsWritten ? 1.0f : 0.0f);
    }
    GameManager::IsFullReplay = false;
}

TEST_F(CarCorrectionStep, ARemotePausePinsTheCar) {
    car->gameObject()->transform()->SetPosition({3, 0.5f, 3});
    body->SetPosition({3, 0.5f, 3});
    car->receivePause();
    body->SetPosition({9, 9, 9});
    body->SetVelocity({1, 1, 1});
    car->OnPhysicsStep();
    EXPECT_EQ(body->position(), Vector3(3, 0.5f, 3));
    EXPECT_EQ(body->velocity(), Vector3::zero());
    car->receiveResume();
    EXPECT_FALSE(car->freez);
}

TEST_F(CarCorrectionStep, HitsOlderThanTwoSecondsGo) {
    session->currentTime = 10.0f;
    car->carHits.push_back({nullptr, {}, 7.5f});
    car->carHits.push_back({nullptr, {}, 8.0f});
    car->carHits.push_back({nullptr, {}, 9.0f});
    car->OnPhysicsStep();
    ASSERT_EQ(car->carHits.size(), 2u);
    EXPECT_EQ(car->carHits.front().time, 8.0f);
}

TEST_F(CarCorrectionStep, AnOwnerGoneFromThePlayersLosesItsCarAfterThreeSeconds) {
    for (bool withOwner : {true, false}) {
        SCOPED_TRACE(withOwner ? "owner left" : "no owner");
        engine::Ref<NetworkRigidbody> lone = MakeCar(2, withOwner ? 2002 : 2003, false, {10, 0.5f, 0});
        const std::string name = lone->gameObject()->name();
        if (withOwner) {
            lone->owner = std::make_shared<GameSessionPlayer>(false, 9, "gone");
        } else {
            lone->owner = nullptr;
        }
        const int deletes = TypeCount(7);
        log.Clear();
        for (int i = 0; i < 150; ++i) lone->OnPhysicsStep();   // 3 s
        EXPECT_EQ(TypeCount(7), deletes);
        lone->OnPhysicsStep();
        EXPECT_EQ(TypeCount(7), deletes + 1);
        EXPECT_FALSE(lone);
        EXPECT_TRUE(log.Has("================ car " + name + " of player " + (withOwner ? "9" : "null") +
                            " not exist any more ================= "));
    }
    // The listed owner keeps its car.
    const int deletes = TypeCount(7);
    for (int i = 0; i < 200; ++i) car->OnPhysicsStep();
    EXPECT_EQ(TypeCount(7), deletes);
}

TEST_F(CarCorrectionStep, AComputerCarFollowsItsRealOwner) {
    car->SetIsAI(true);
    auto* view = car->gameObject()->GetComponent<platform::NetworkView>();
    view->view.ownership = platform::ViewOwnership::Takeover;
    owner->realOwner.actor = offline->LocalPlayer().actor;
    car->OnPhysicsStep();
    ASSERT_TRUE(car->ai);
    auto* driver = dynamic_cast<AICar*>(car->ai.get());
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->runCount, 1);
    EXPECT_TRUE(view->IsMine());
    car->OnPhysicsStep();
    EXPECT_EQ(driver->runCount, 1);   // handed over once

    owner->realOwner.actor = 7;
    car->OnPhysicsStep();
    EXPECT_FALSE(car->ai);
    EXPECT_EQ(view->view.ownerActor, 7);
    EXPECT_EQ(car->photonOwner, 7);

    // A dealt computer car has no session player: never handed over.
    NetworkRigidbody* dealt = MakeCar(2, 2004, false, {10, 0.5f, 0});
    dealt->SetIsAI(true);
    dealt->owner = nullptr;
    dealt->photonOwner = 5;
    dealt->OnPhysicsStep();
    EXPECT_EQ(dealt->photonOwner, 5);
    EXPECT_FALSE(dealt->ai);
}

TEST_F(CarCorrectionStep, TheOlderOfTwoCarsOfOnePlayerIsDestroyed) {
    engine::Ref<NetworkRigidbody> second = MakeCar(2, 2005, false, {10, 0.5f, 0});
    second->owner = car->owner;
    session->currentTime = 20.0f;
    car->lastMessageTime = 17.0f;
    second->lastMessageTime = 14.9f;   // silent 2.1 s longer
    log.Clear();
    car->OnPhysicsStep();
    EXPECT_TRUE(log.Has("Player P2 has more than one car ,will delete it ."));
    EXPECT_EQ(std::count(session->cars.begin(), session->cars.end(), second), 0);
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(TypeCount(7), 0);   // not recorded

    // Two seconds apart, not more: both stay.
    NetworkRigidbody* third = MakeCar(2, 2006, false, {20, 0.5f, 0});
    third->owner = car->owner;
    session->currentTime = 40.0f;
    car->lastMessageTime = 37.0f;
    third->lastMessageTime = 35.0f;
    car->OnPhysicsStep();
    EXPECT_EQ(std::count(session->cars.begin(), session->cars.end(), engine::Ref<NetworkRigidbody>(third)), 1);
}

} // namespace
