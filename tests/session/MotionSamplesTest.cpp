// Car and ball samples and ball hits applied to a session: starts in both directions, the
// superseded test, interpolation and long gaps, and the hit window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SessionFixture.h"
#include "ai/AICar.h"
#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/ReplayCamera.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionUtil.h"
#include "replay/StateActions.h"
#include "session/arena/NetworkBall.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

struct Inputs {
    float motor, steer, brake, handbrake;
};


void ExpectInputs(const CarControl& c, Inputs want, const std::string& what) {
    EXPECT_FLOAT_EQ(c.motorInput, want.motor) << what;
    EXPECT_FLOAT_EQ(c.steerInput, want.steer) << what;
    EXPECT_FLOAT_EQ(c.brakeInput, want.brake) << what;
    EXPECT_FLOAT_EQ(c.handbrakeInput, want.handbrake) << what;
}

// One session with a red player 1, that player's car 7 and a ball of their own. Car and Ball only
// append samples to the list; nothing touches the session until a test calls Start, Interpolate,
// End or Seek on a sample, usually after Link.
class MotionSamples : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        owner = AddPlayer(1, FootballTeam::Red, "Ann");
        car = MakeCar(1, 7, true, {0, 0.5f, 0});
        ASSERT_NE(car, nullptr);
        control = car->gameObject()->GetComponent<CarControl>();
        session->CreateBall(1, 0, true);
        ball = session->myBall.get();
        ASSERT_NE(ball, nullptr);
    }

    // The returned pointer is borrowed: the list holds the owning reference, so it stays valid as
    // long as the list keeps the sample. TimeEnd is 0.2 s after the start whatever the distance to
    // the next sample, so tests make a gap by spacing the starts further apart.
    CarStateAction* Car(float t, Vector3 p, Inputs in = {0.5f, 0.25f, 0.0f, 0.0f}, Quaternion r = Quaternion::identity()) {
        auto a = std::make_shared<CarStateAction>();
        a->TimeStart = t;
        a->TimeEnd = t + 0.2f;
        a->CarId = 7;
        a->Position = p;
        a->Rotation = r;
        a->MotorInput = in.motor;
        a->SteerInput = in.steer;
        a->BrakeInput = in.brake;
        a->HandbrakeInput = in.handbrake;
        list.push_back(a);
        return a.get();
    }

    BallStateAction* Ball(float t, Vector3 p, bool wind = false) {
        auto a = std::make_shared<BallStateAction>();
        a->TimeStart = t;
        a->TimeEnd = t + 0.2f;
        a->Position = p;
        a->WindActive = wind;
        list.push_back(a);
        return a.get();
    }

    // Has to come after the last Car or Ball call of a run, since samples added later are not
    // joined to their neighbours.
    void Link() { GameSessionUtil::FixBallAndCarsStates(list); }
    // Sets the session time without running a frame, so a sample can be started at an exact moment
    // while physics stands still.
    void Clock(float t) { session->currentTime = t; }
    Vector3 CarAt() const { return car->transform()->position(); }

    ActionList list;
    std::shared_ptr<GameSessionPlayer> owner;
    NetworkRigidbody* car = nullptr;
    CarControl* control = nullptr;
    NetworkBall* ball = nullptr;
};

TEST_F(MotionSamples, CarStartsInBothDirections) {
    CarStateAction* first = Car(0.0f, {1, 0.5f, 1}, {0.9f, 0.9f, 0.0f, 0.0f});
    CarStateAction* mid = Car(0.2f, {2, 0.5f, 2}, {0.5f, -0.5f, 0.25f, 0.75f}, {0, 0, 0, 2});
    CarStateAction* zero = Car(0.4f, {3, 0.5f, 3}, {0.1f, 0.2f, 0.3f, 0.4f}, {0, 0, 0, 0});
    // The next sample starts at 1.5, which leaves 0.9 s after this one and puts it over the 0.5 s
    // limit.
    CarStateAction* gap = Car(0.6f, {4, 0.5f, 4});
    CarStateAction* last = Car(1.5f, {5, 0.5f, 5}, {0.7f, 0.7f, 0.0f, 0.0f});
    Link();
    car->rigidbody()->SetVelocity({3, 0, 0});
    for (bool forward : {true, false}) {
        const std::string dir = forward ? "forward " : "backward ";
        // A linked start renormalises, moves the body and sets the inputs.
        Clock(0.2f);
        // Start writes the normalised rotation back into the sample, so the backward pass has to
        // restore the length of 2 or it would check nothing.
        mid->Rotation = {0, 0, 0, 2};
        mid->Start(session, forward);
        EXPECT_EQ(mid->Rotation.w, 1.0f) << dir;
        EXPECT_EQ(car->rigidbody()->position().x, 2.0f) << dir;
        ExpectInputs(*control, {0.5f, -0.5f, 0.25f, 0.75f}, dir + "mid");
        Clock(0.4f);
        // A quaternion of length zero cannot be normalised by division; the sample is expected to
        // fall back to w = 1.
        zero->Rotation = {0, 0, 0, 0};
        zero->Start(session, forward);
        EXPECT_EQ(zero->Rotation.w, 1.0f) << dir;
        EXPECT_EQ(car->rigidbody()->position().z, 3.0f) << dir;
        // A gap over 0.5 s zeroes the velocity.
        car->rigidbody()->SetVelocity({3, 0, 0});
        Clock(0.6f);
        gap->Start(session, forward);
        EXPECT_EQ(car->rigidbody()->velocity(), Vector3::zero()) << dir;
        // The first and the last sample snap with zero velocity and no drive.
        for (CarStateAction* edge : {first, last}) {
            // The clock stands at the sample's own start, so neither direction can treat it as
            // superseded.
            Clock(edge->TimeStart);
            car->rigidbody()->SetVelocity({3, 0, 0});
            edge->Start(session, forward);
            EXPECT_EQ(CarAt(), edge->Position) << dir;
            EXPECT_EQ(car->rigidbody()->velocity(), Vector3::zero()) << dir;
            ExpectInputs(*control, {0, 0, 1, 1}, dir + "edge");
        }
    }
}

TEST_F(MotionSamples, FirstForwardCrossingReachesTheControl) {
    // Full throttle beforehand shows that the first start really reaches the control: motor has to
    // drop from 1 to 0 while both brakes go to 1.
    control->motorInput = 1.0f;
    CarStateAction* first = Car(0.0f, {1, 0.5f, 1});
    Car(0.2f, {2, 0.5f, 2});
    Link();
    // The sample has not looked up its car's control yet, so Start has to find it before it can
    // set any input.
    ASSERT_FALSE(first->carControl);
    first->Start(session, true);
    ExpectInputs(*control, {0, 0, 1, 1}, "first start");
    // Swept, its span's inputs follow at once.
    auto copy = std::static_pointer_cast<CarStateAction>(first->Copy());
    // The link is set by hand so that the copy has a following sample and therefore a span to
    // interpolate over.
    copy->Next = first->Next;
    copy->Seek(session, true, session->currentTime);
    ExpectInputs(*control, {0.5f, 0.25f, 0, 0}, "first swept");
}

TEST_F(MotionSamples, InterpolationMidSpanAndHeldGap) {
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    CarStateAction* a = Car(1.0f, {0, 0.5f, 0}, {0.2f, -0.4f, 0.0f, 1.0f});
    CarStateAction* b = Car(1.2f, {2, 0.5f, 4}, {0.6f, 0.4f, 1.0f, 0.0f}, turned);
    CarStateAction* c = Car(2.0f, {9, 0.5f, 9});
    Car(2.2f, {9, 0.5f, 9});
    Link();
    Clock(1.0f);
    a->Start(session, true);
    // Cleared so that the gear 1 checked below can only have come from Interpolate.
    control->gearInput = 0;
    const Vector3 before = CarAt();
    a->Interpolate(session, true, 0.5f);
    // Halfway between the two samples: motor 0.2 and 0.6 give 0.4, steer -0.4 and 0.4 cancel to 0,
    // and the two brakes cross at 0.5.
    ExpectInputs(*control, {0.4f, 0.0f, 0.5f, 0.5f}, "mid");
    EXPECT_EQ(control->gearInput, 1);
    const Vector3 p{1, 0.5f, 2};
    EXPECT_EQ(CarAt(), p);
    // The velocity is the distance moved by this call over the frame time, here (1, 0, 2) from the
    // start pose. The floor of 0.001 keeps a zero frame time from dividing by zero.
    const Vector3 v = (p - before) / std::max(engine::Time::deltaTime(), 0.001f);
    EXPECT_NEAR((car->rigidbody()->velocity() - v).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(car->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.5f);
    // Inputs take t unclamped; position and rotation clamp it.
    a->Interpolate(session, true, 2.0f);
    // Motor runs on past the second sample, 0.2 + 2 * 0.4 = 1.0, while the position stops at that
    // sample.
    EXPECT_FLOAT_EQ(control->motorInput, 1.0f);
    EXPECT_EQ(CarAt(), b->Position);
    // A gap over 0.5 s holds the first sample with no drive.
    b->End(session, true);
    b->Interpolate(session, true, 0.5f);
    EXPECT_EQ(CarAt(), b->Position);
    EXPECT_EQ(car->rigidbody()->velocity(), Vector3::zero());
    ExpectInputs(*control, {0, 0, 1, 1}, "held");
    (void)c;
}

TEST_F(MotionSamples, SupersededSamplesDoNothing) {
    std::vector<CarStateAction*> s;
    // The x position equals the sample's index and the starts are 0.2 s apart, so x tells which
    // sample, or which point between two, was applied.
    for (int i = 0; i < 4; ++i) s.push_back(Car(0.2f * static_cast<float>(i), {static_cast<float>(i), 0.5f, 0}));
    Link();
    struct Row {
        int sample;
        float clock;
        bool forward;
        bool applied;
    };
    // Going forward, a sample is dropped once its successor's 0.2 s span is over: at 0.45 sample 0
    // is dropped because sample 1 ended at 0.4, but sample 1 still applies because sample 2 runs
    // to 0.6. Going backward, it is dropped once the clock is before its predecessor's start: at
    // 0.15 sample 2 is dropped because sample 1 starts at 0.2.
    const Row rows[] = {
        {1, 0.45f, true, true},   {0, 0.45f, true, false},  {1, 0.65f, true, false}, {2, 0.65f, true, true},
        {1, 0.15f, false, true}, {2, 0.15f, false, false}, {3, 0.15f, false, false}, {2, 0.35f, false, true},
        {3, 0.5f, false, true},
    };
    for (const Row& row : rows) {
        // No sample has x = -50, so any other value afterwards means that Start moved the car.
        car->transform()->SetPosition({-50, 0.5f, 0});
        Clock(row.clock);
        s[static_cast<std::size_t>(row.sample)]->Start(session, row.forward);
        const bool moved = CarAt().x != -50.0f;
        EXPECT_EQ(moved, row.applied) << "sample " << row.sample << " at " << row.clock << " forward " << row.forward;
    }
    // A forward seek over the run skips the first sample and ends inside the third's span.
    Clock(0.45f);
    for (auto& a : list) a->Seek(session, true, session->currentTime);
    // 0.45 is a quarter of the way from 0.4 to 0.6, hence a quarter of the way from x 2 to x 3.
    EXPECT_FLOAT_EQ(CarAt().x, 2.25f);
}

TEST_F(MotionSamples, UnknownCarAndBadPosesAreLogged) {
    CarStateAction* a = Car(0.0f, {1, 0.5f, 1});
    a->CarId = 99;
    a->Start(session, true);
    EXPECT_TRUE(log.Contains("rigid is null for car 99"));
    // One bad component is enough to reject the whole pose, so the car keeps the place it had.
    CarStateAction* bad = Car(0.0f, {std::numeric_limits<float>::quiet_NaN(), 0, 0});
    const Vector3 at = CarAt();
    bad->Start(session, true);
    EXPECT_EQ(CarAt(), at);
    EXPECT_TRUE(log.Contains("pose is not finite"));
}

TEST_F(MotionSamples, BallSamples) {
    BallStateAction* first = Ball(0.0f, {0, 2, 0});
    BallStateAction* slow = Ball(0.05f, {0, 2, 1}, true);
    BallStateAction* longGap = Ball(0.1f, {0, 2, 2});
    BallStateAction* after = Ball(1.5f, {0, 2, 5});
    Ball(1.7f, {0, 2, 6});
    Link();
    ball->showSpeedFor = 1.0f;
    ball->Wind->SetActive(false);
    // Under 0.1 s counts as 0.1: 1 m in 0.05 s shows 10, not 20.
    Clock(0.05f);
    slow->Start(session, true);
    EXPECT_EQ(ball->shownSpeed, 10);
    EXPECT_FLOAT_EQ(slow->rangeInv, 10.0f);
    EXPECT_EQ(ball->transform()->position(), slow->Position);
    EXPECT_FALSE(ball->Wind->activeSelf());   // the wind follows the sample only in replays
    // A gap over 1 s stops the ball and shows 0.
    ball->rigidbody->SetVelocity({0, 0, 5});
    Clock(0.1f);
    // The next sample starts at 1.5, 1.4 s later.
    longGap->Start(session, true);
    EXPECT_EQ(ball->shownSpeed, 0);
    EXPECT_EQ(ball->rigidbody->velocity(), Vector3::zero());
    longGap->Interpolate(session, true, 0.5f);
    // Held at its own z of 2; interpolating would have given 3.5.
    EXPECT_EQ(ball->transform()->position(), longGap->Position);
    // Inside a short span the ball is interpolated.
    first->Interpolate(session, true, 0.5f);
    // Halfway from z 0 to z 1. The first sample was never started here, so Interpolate has to work
    // without a Start before it.
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 2, 0.5f));
    // In a full replay the wind follows the sample.
    GameManager::IsFullReplay = true;
    Clock(0.05f);
    slow->Start(session, false);
    EXPECT_TRUE(ball->Wind->activeSelf());
    (void)after;
    // Comes last because the checks above need the session's ball; without one, Start has to log
    // and return.
    session->myBall = nullptr;
    slow->Start(session, true);
    EXPECT_TRUE(log.Contains("No ball in session "));
}

TEST_F(MotionSamples, BallHitWindowColoursAndCounters) {
    auto* glow = ball->glow.get();
    ASSERT_NE(glow, nullptr);
    auto hit = std::make_shared<BallHitAction>();
    hit->TimeStart = hit->TimeEnd = 10.0f;
    hit->CarId = 7;
    hit->Vel = {0, 0, 12};
    struct Row {
        float clock;
        bool forward;
        bool applied;
    };
    // The hit is at 10 and counts up to 2 s away in the direction of play: 11.9 going forward and
    // 8.1 going backward are inside, 12.1 and 7.9 are outside.
    const Row rows[] = {{11.9f, true, true}, {12.1f, true, false}, {8.1f, false, true}, {7.9f, false, false}};
    int expectedHits = 0;
    for (const Row& row : rows) {
        // Zeroed for each row, so a match with the hit's velocity cannot be left over from the row
        // before.
        ball->rigidbody->SetVelocity(Vector3::zero());
        Clock(row.clock);
        hit->Start(session, row.forward);
        // A backward hit adds to the counter like a forward one, so the four rows end at 2.
        expectedHits += row.applied ? 1 : 0;
        EXPECT_EQ(ball->rigidbody->velocity() == hit->Vel, row.applied) << row.clock;
        EXPECT_EQ(car->hitBallCount, expectedHits) << row.clock;
    }
    EXPECT_EQ(glow->material()->color(), ball->glowColorRed);
    EXPECT_EQ(ball->teamName1->color(), ball->teamColorRed);
    // The hit's own time is stored, not the clock, which stood at 8.1 for the last applied row.
    EXPECT_FLOAT_EQ(owner->lastBallHitTime, 10.0f);
    EXPECT_FLOAT_EQ(ball->showSpeedFor, 4.0f);
    // showSpeedFor is only set from 0 or less.
    ball->showSpeedFor = 1.5f;
    Clock(10.0f);
    hit->Start(session, true);
    EXPECT_FLOAT_EQ(ball->showSpeedFor, 1.5f);
    // Red and blue return to the neutral look 3 s later; other teams stay green.
    RunGameSeconds(3.1, 0.02);
    EXPECT_EQ(glow->material()->color(), ball->glowColorNormal);
    // The run above moved the clock on, so it goes back to the hit's time to be inside the window
    // again.
    Clock(10.0f);
    owner->team = FootballTeam::Blue;
    hit->Start(session, true);
    EXPECT_EQ(glow->material()->color(), ball->glowColorBlue);
    owner->team = FootballTeam::Green;
    hit->Start(session, true);
    EXPECT_EQ(glow->material()->color(), ball->glowColorGreen);
    // Off the ground the hit is aerial too; a computer driver hears of it.
    auto* driver = car->gameObject()->AddComponent<AICar>();
    // Attached after the earlier hits, so the driver's count of 1 below comes from the next Start
    // alone.
    car->ai = driver;
    control->grounded = false;
    const int aerial = car->aerialHitBallCount;
    hit->Start(session, true);
    EXPECT_EQ(car->aerialHitBallCount, aerial + 1);
    EXPECT_EQ(driver->ballHitCount, 1);
}

TEST_F(MotionSamples, BallHitWithoutOwnerCountsButLeavesColours) {
    // The colour depends on the owner's team. Without an owner the car's counter still goes up,
    // but the glow has to keep its colour.
    car->owner = nullptr;
    auto hit = std::make_shared<BallHitAction>();
    hit->TimeStart = hit->TimeEnd = 1.0f;
    hit->CarId = 7;
    Clock(1.0f);
    const engine::Color before = ball->glow->material()->color();
    hit->Start(session, true);
    EXPECT_EQ(car->hitBallCount, 1);
    EXPECT_EQ(ball->glow->material()->color(), before);
    EXPECT_TRUE(log.Contains("car owner is null for 7 of session MAIN"));
    EXPECT_TRUE(log.Contains("owner is null"));
    // No car 3 was made, which takes the branch that ends before any car is counted.
    hit->CarId = 3;
    hit->Start(session, true);
    EXPECT_TRUE(log.Contains("car is null"));
}

} // namespace
