/*
 * Drives the racing AI one decision at a time and checks the pedals, steering, progress, laps and
 * respawns that come out. A test first builds its line or target, then makes a driver, whose Init
 * picks up the lines present at that moment, and then calls Drive, which sets pose and velocity
 * and asks for one decision. Time passes only as the fixed step of 0.02 s that the driver adds up
 * per decision, so durations are counted in calls. The input record and the car outlive a driver,
 * while progress and timers start afresh with each new one.
 */
#include <cmath>
#include <memory>

#include "ai/KDTree.h"
#include "ai/ProRacingAI.h"
#include "ai/RacingLine.h"
#include "engine/DebugDraw.h"
#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Decisions of one GetInput each, with the car's pose and velocity set by hand (no physics step).
class RacingAITest : public EngineFixture {
protected:
    // The base set-up comes first, as the objects and the time step belong to the engine it
    // prepares. The step of 0.02 s is built into the expected numbers: 150 decisions make 3 s, and
    // 10 m/s covers 0.2 m per decision.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        car = engine::GameObject::Create("Car");
        body = car->AddComponent<engine::Rigidbody>();
    }

    // Open, along +z from 0 to 1000 m; default nodes and sector.
    static RacingLine* Straight(const char* name = "Straight") {
        // Eleven nodes 100 m apart make the length 1000 m, so a track percentage is simply z /
        // 1000: z = 200 reads as 0.2. ApplyChanges comes last so that it works from the new nodes
        // and the open flag.
        RacingLine* line = engine::GameObject::Create(name)->AddComponent<RacingLine>();
        std::vector<RacingLineNode> nodes(11);
        for (int i = 0; i < 11; ++i) nodes[static_cast<std::size_t>(i)].position = Vector3(0, 0, 100.0f * static_cast<float>(i));
        line->closedPath = false;
        line->SetNodes(nodes);
        line->ApplyChanges();
        return line;
    }

    // A circle of radius 100 m starting at (100, 0, 0) and heading towards -z, so its centre is on
    // the driver's right. The 64 nodes lie about 9.8 m apart; closedPath keeps its default.
    static RacingLine* Loop() {
        RacingLine* line = engine::GameObject::Create("Loop")->AddComponent<RacingLine>();
        std::vector<RacingLineNode> nodes(64);
        for (int i = 0; i < 64; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 64.0f;
            nodes[static_cast<std::size_t>(i)].position = Vector3(100.0f * std::cos(a), 0, -100.0f * std::sin(a));
        }
        line->SetNodes(nodes);
        line->ApplyChanges();
        return line;
    }

    // Replaces the previous driver and destroys it, so a reference from an earlier call is dead
    // afterwards. Lines must exist before this call, because Init gathers them.
    ProRacingAI& Driver() {
        ai = std::make_unique<ProRacingAI>();
        ai->Init(body);
        return *ai;
    }

    // The pose is written straight to the transform and the velocity to the body; with no physics
    // step the velocity does not move the car, it only feeds the decision.
    void Pose(Vector3 position, Vector3 heading, Vector3 velocity = Vector3::zero()) {
        car->transform()->SetPosition(position);
        car->transform()->SetRotation(Quaternion::LookRotation(heading));
        body->SetVelocity(velocity);
    }

    // Passes the same record p every time and returns a copy, so an earlier result stays intact
    // for comparison, and a field the driver does not write keeps its old value.
    ProRacingAI::InputParameters Drive(Vector3 position, Vector3 heading, Vector3 velocity = Vector3::zero()) {
        Pose(position, heading, velocity);
        ai->GetInput(p);
        return p;
    }

    // Target speed on a straight: default grip 0.5 with the radius held at 10000 m, about 221 m/s
    // for a gravity of 9.81.
    static float StraightSpeed() { return std::sqrt(10000.0f * 0.5f * engine::Physics::gravity().magnitude()); }

    engine::GameObject* car = nullptr;
    engine::Rigidbody* body = nullptr;
    std::unique_ptr<ProRacingAI> ai;
    // Kept between decisions on purpose: several tests fill it first to see which fields the
    // driver leaves alone.
    ProRacingAI::InputParameters p;
    // Lives from before SetUp to the end of the test, so its counts cover every driver the test
    // makes.
    DebugLogCapture debug;
};

// The share is the car's speed over the target speed. Below the target the throttle eases off, to
// two thirds at 0.95; above it the brake comes in, half at 1.075 and full by 1.2. The car sits on
// the line and points along it, so steering must be exactly 0.
TEST_F(RacingAITest, ThrottleAndBrakeAgainstTheTargetSpeed) {
    Straight();
    const struct {
        float share, throttle, brake;
    } cases[] = {{0.5f, 1.0f, 0.0f}, {0.95f, 2.0f / 3.0f, 0.0f}, {1.075f, 0.0f, 0.5f}, {1.2f, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        Driver();
        const auto in = Drive(Vector3(0, 0.5f, 500), Vector3::forward(), Vector3(0, 0, c.share * StraightSpeed()));
        EXPECT_NEAR(in.throttle, c.throttle, 2e-3f) << c.share;
        EXPECT_NEAR(in.brake, c.brake, 2e-3f) << c.share;
        EXPECT_EQ(in.steering, 0.0f) << c.share;
    }
}

TEST_F(RacingAITest, StandingStillFacingAwayTurnsRound) {
    Straight();
    // The destination is behind on the left; the line point straight across ahead.
    const struct {
        // The line point lies along +x from the car. A heading of (1, 0, -0.3) is about 17 degrees
        // off it and (1, 0, -1.2) about 50, one on each side of the 40 degree limit. Reversing on
        // right lock also swings the nose left, towards the destination.
        Vector3 heading;
        float throttle, brake, steering;
    } cases[] = {
        {Vector3(1, 0, -0.3f), 1.0f, 0.0f, -1.0f},   // line point within 40 degrees: forward, full left lock
        {Vector3(1, 0, -1.2f), 0.0f, 1.0f, 1.0f},    // outside 40 degrees: brake (reverse), full right lock
    };
    for (const auto& c : cases) {
        Driver();
        const auto in = Drive(Vector3(-2, 0.5f, 505), c.heading);
        EXPECT_EQ(in.throttle, c.throttle);
        EXPECT_EQ(in.brake, c.brake);
        EXPECT_EQ(in.steering, c.steering);
    }
}

TEST_F(RacingAITest, EdgeAvoidanceGrowsFromBorderToWall) {
    Straight();
    // Borders 10 and walls 15: the share runs from 7.5 m to 11.25 m off the line.
    const struct {
        // At 9.375 m the share is (9.375 - 7.5) / 3.75 = 0.5; at 13 m the same sum gives about
        // 1.47 and is held at 1.
        float offset, share;
    } cases[] = {{7.0f, 0.0f}, {9.375f, 0.5f}, {11.25f, 1.0f}, {13.0f, 1.0f}};
    for (const auto& c : cases)
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 at(side * c.offset, 0.5f, 500);
            // The run without avoidance measures the ordinary steering back to the line, so the
            // difference between the two runs is the avoidance alone. It points away from the near
            // edge: negative on the right, positive on the left.
            Driver().traits.avoidTrackLimits = false;
            const auto plain = Drive(at, Vector3::forward());
            Driver();
            const auto avoiding = Drive(at, Vector3::forward());
            EXPECT_NEAR(avoiding.steering - plain.steering, -side * c.share, 1e-4f) << c.offset << " " << side;
            EXPECT_NEAR(avoiding.throttle, 1.0f - 0.1f * c.share, 1e-5f) << c.offset;
        }
}

// The car is moved 300 m between two decisions, though at 10 m/s it could have covered only 0.2 m.
// Without shortcuts the percentage therefore grows by 0.2 / 1000, from 0.2 to 0.2002; with them it
// jumps to 0.5.
TEST_F(RacingAITest, NearestNodeJumpsAreHeldToTheDistanceTravelled) {
    Straight();
    for (bool shortcuts : {false, true}) {
        Driver().respawn.allowShortcuts = shortcuts;
        Drive(Vector3(0, 0.5f, 200), Vector3::forward(), Vector3(0, 0, 10));
        const float before = ai->trackPercentage();
        EXPECT_NEAR(before, 0.2f, 1e-3f);
        Drive(Vector3(0, 0.5f, 500), Vector3::forward(), Vector3(0, 0, 10));
        if (shortcuts) EXPECT_NEAR(ai->trackPercentage(), 0.5f, 1e-3f);
        else EXPECT_FLOAT_EQ(ai->trackPercentage(), before + 10.0f * 0.02f / ai->trackLength());
    }
}

TEST_F(RacingAITest, LapsOnALoopAndAtTheEndOfAnOpenLine) {
    RacingLine* loop = Loop();
    Driver();
    const RacingLineNode late = loop->GetNode(0.99f), early = loop->GetNode(0.01f);
    Drive(late.position, late.rotation * Vector3::forward());
    const int lap = ai->lapNumber();
    EXPECT_EQ(lap, -1);   // started away from the line's start
    EXPECT_TRUE(debug.Contains("There is wrong : may be you did not start driving car from start point"));
    // Falling from 0.99 to 0.01 counts as crossing the start, which takes the lap from -1 to 0.
    Drive(early.position, early.rotation * Vector3::forward());
    EXPECT_EQ(ai->lapNumber(), lap + 1);

    // The loop has to be gone at once, or the next driver would find it beside the straight.
    engine::DestroyImmediate(loop->gameObject());
    Straight();
    Driver();
    Drive(Vector3(0, 0.5f, 970), Vector3::forward());
    const int before = ai->lapNumber();
    // Near the end of an open line each decision respawns the car and resets the percentage to -1.
    // The lap is added the first time only; the repeats log a respawn but add no lap.
    for (int i = 0; i < 3; ++i) {
        Drive(Vector3(0, 0.5f, 990), Vector3::forward());
        EXPECT_EQ(ai->trackPercentage(), -1.0f);
    }
    EXPECT_EQ(debug.CountExact("Respawn Respawn Respawn"), 3u);
    EXPECT_EQ(ai->lapNumber(), before + 1);
}

TEST_F(RacingAITest, RespawnBeyondAWallKeepsOrTakesTheHeight) {
    Straight();
    for (auto mode : {ProRacingAI::Distance::Distance2D, ProRacingAI::Distance::Distance3D}) {
        ProRacingAI& d = Driver();
        d.distance = mode;
        Drive(Vector3(-14, 3, 500), Vector3::forward(), Vector3(0, 0, 20));
        EXPECT_EQ(car->transform()->position().x, -14.0f);   // off by default
        d.respawn.respawnOutOfLimits = true;
        // At 16 m the car is past the left wall, which stands at 15 m.
        Drive(Vector3(-16, 3, 500), Vector3::forward(), Vector3(0, 0, 20));
        const Vector3 at = car->transform()->position();
        EXPECT_NEAR(at.x, 0.0f, 1e-3f);
        EXPECT_NEAR(at.z, 500.0f, 0.5f);
        // The respawn lifts the car by 1 m. With 2D distance it starts from the car's own height,
        // 3 + 1 = 4; with 3D distance from the line's height, 0 + 1 = 1.
        EXPECT_FLOAT_EQ(at.y, mode == ProRacingAI::Distance::Distance2D ? 4.0f : 1.0f);
        EXPECT_EQ(body->velocity(), Vector3::zero());
    }
}

TEST_F(RacingAITest, WrongWayRespawnsOnlyWithTheStuckSwitch) {
    Straight();
    for (bool stuckSwitch : {false, true}) {
        ProRacingAI& d = Driver();
        d.respawn.respawnOnWrongWay = true;
        d.respawn.respawnOnStuck = stuckSwitch;
        int respawnedAt = -1;
        // The limit of 200 decisions is 4 s, one second more than the respawn needs.
        for (int i = 0; i < 200 && respawnedAt < 0; ++i) {
            Drive(Vector3(0, 0.5f, 500), Vector3::back(), Vector3(0, 0, -5));
            // Each Drive turns the car backwards again, so a forward heading right after the
            // decision can only come from a respawn inside it.
            if ((car->transform()->rotation() * Vector3::forward()).z > 0.0f) respawnedAt = i;
        }
        if (stuckSwitch) {
            EXPECT_EQ(respawnedAt, 150);   // 3 s of wrong way, then turned along the line
            EXPECT_EQ(d.wrongWayCount(), 1);
        } else {
            EXPECT_EQ(respawnedAt, -1);
            EXPECT_EQ(d.wrongWayCount(), 0);
        }
    }
}

// The velocity points 30 degrees to the right of the heading. That exceeds a threshold of 1 but
// not one of 40, and at 4 m/s the same angle does not count. One drifting decision adds one step,
// 0.02 s, to a fresh driver's zero.
TEST_F(RacingAITest, DriftCountsAboveTheThresholdAndAboveWalkingPace) {
    Straight();
    const Vector3 slip(std::sin(30.0f * 0.0174532924f), 0, std::cos(30.0f * 0.0174532924f));
    const struct {
        float speed, threshold;
        bool drifting;
    } cases[] = {{10.0f, 1.0f, true}, {10.0f, 40.0f, false}, {4.0f, 1.0f, false}};
    for (const auto& c : cases) {
        Driver().traits.driftThreshold = c.threshold;
        Drive(Vector3(0, 0.5f, 500), Vector3::forward(), slip * c.speed);
        EXPECT_EQ(ai->driftingTime(), c.drifting ? 0.02f : 0.0f) << c.speed << " " << c.threshold;
    }
}

TEST_F(RacingAITest, CurrentRacingLineClampsAndSetRacingLineLogs) {
    ProRacingAI& none = Driver();
    EXPECT_EQ(none.currentRacingLine(), -1);
    // The fields are throttle, brake, steering and handBreak, in that order.
    p = {0.1f, 0.2f, 0.3f, 0.4f};
    Drive(Vector3(0, 0.5f, 10), Vector3::forward());
    EXPECT_EQ(p.throttle, 0.1f);   // no line: the record keeps what it had
    EXPECT_EQ(p.handBreak, 0.4f);

    RacingLine* a = Straight("A");
    Straight("B");
    ProRacingAI& d = Driver();
    EXPECT_EQ(d.racingLineInformation.size(), 2u);
    // With two lines the valid indices are 0 and 1, so 5 becomes 1 and -3 becomes 0.
    d.SetCurrentRacingLine(5);
    EXPECT_EQ(d.currentRacingLine(), 1);
    d.SetCurrentRacingLine(-3);
    EXPECT_EQ(d.currentRacingLine(), 0);
    d.SetCurrentRacingLine(1);
    d.SetRacingLine(a);
    EXPECT_TRUE(debug.Has("Current Racing Line is : 0  1"));
    EXPECT_EQ(d.racingLine(), a);
    // Changing lines sets both percentages to -1, so a place on the old line is not taken for
    // progress on the new one.
    EXPECT_EQ(d.previousTrackPercentage, -1.0f);
    EXPECT_EQ(d.trackPercentage(), -1.0f);
}

// No line exists here: the override alone is enough to drive. At 6 m/s the car brakes for a target
// speed of 5 and accelerates for 7 or 100. The handbrake follows the distance, on at 8 m and off
// at 50 m, whatever the angle.
TEST_F(RacingAITest, OverrideDestinationDrivesAtAPoint) {
    auto* agent = car->AddComponent<engine::NavMeshAgent>();
    auto* target = engine::GameObject::Create("Target");
    const struct {
        float distance, angle, throttle, brake, handBreak;
    } cases[] = {
        {8.0f, 30.0f, 0.0f, 1.0f, 1.0f},    // target speed 5 at 6 m/s
        {50.0f, 30.0f, 1.0f, 0.0f, 0.0f},   // target speed 7
        {8.0f, 15.0f, 1.0f, 0.0f, 1.0f},    // target speed 100
    };
    for (const auto& c : cases) {
        ProRacingAI& d = Driver();
        const float a = c.angle * 0.0174532924f;
        // The target is placed before SetOvrideDest, which hands its position to the agent at
        // once. The angle is measured to the right of the car's heading, hence the positive
        // steering.
        target->transform()->SetPosition(Vector3(c.distance * std::sin(a), 0.5f, c.distance * std::cos(a)));
        d.SetOvrideDest(target->transform());
        EXPECT_EQ(agent->destination(), target->transform()->position() - Vector3(0, 105, 0));
        const auto in = Drive(Vector3(0, 0.5f, 0), Vector3::forward(), Vector3(0, 0, 6));
        EXPECT_EQ(in.throttle, c.throttle) << c.distance << " " << c.angle;
        EXPECT_EQ(in.brake, c.brake);
        EXPECT_EQ(in.handBreak, c.handBreak);
        EXPECT_GT(in.steering, 0.0f);
    }
}

// The target is about 4.5 m away, near enough for the handbrake. As the record carries over, the
// first decision after the override has to write 0 itself, or the 1 would stay; later decisions do
// not touch the field.
TEST_F(RacingAITest, HandBrakeOfTheOverrideIsReleasedOnceItEnds) {
    Straight();
    auto* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition(Vector3(4, 0.5f, 502));
    ProRacingAI& d = Driver();
    d.SetOvrideDest(target->transform());
    EXPECT_EQ(Drive(Vector3(0, 0.5f, 500), Vector3::forward()).handBreak, 1.0f);
    d.SetOvrideDest(nullptr);
    EXPECT_EQ(Drive(Vector3(0, 0.5f, 500), Vector3::forward()).handBreak, 0.0f);
    p.handBreak = 0.7f;   // afterwards the line mode leaves it alone
    EXPECT_EQ(Drive(Vector3(0, 0.5f, 500), Vector3::forward()).handBreak, 0.7f);
}

TEST_F(RacingAITest, OverrideRespawnUsesTheArenaWhenItHasARadius) {
    auto* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition(Vector3(0, 0.5f, 100));
    auto* arena = engine::GameObject::Create("AreanaCenter");
    arena->transform()->SetPosition(Vector3(50, 0, 0));
    // The order matters: the edge object made in the second pass stays in the scene, so the case
    // without a radius has to run first.
    for (bool radius : {false, true}) {
        if (radius) {
            auto* edge = engine::GameObject::Create("Edge");
            // Parented without keeping its world position and then set locally, the edge lies 20 m
            // from the arena's centre, which gives the arena its radius.
            edge->transform()->SetParent(arena->transform(), false);
            edge->transform()->SetLocalPosition(Vector3(0, 0, 20));
        }
        ProRacingAI& d = Driver();
        d.SetOvrideDest(target->transform());
        // Presetting the timer saves 150 decisions of standing still; the next one carries it past
        // the limit.
        d.SetTimeStuck(3.0f);
        const auto in = Drive(Vector3(0, 0.5f, 0), Vector3::forward());   // standing: stuck past the limit
        EXPECT_EQ(in.brake, 1.0f);
        EXPECT_EQ(in.throttle, 0.0f);
        const Vector3 at = car->transform()->position();
        // Without a radius the car is only lifted 1 m where it stands, from 0.5 to 1.5; with one
        // it is moved to the arena's centre.
        EXPECT_EQ(at, radius ? Vector3(50, 1.5f, 0) : Vector3(0, 1.5f, 0));
        EXPECT_EQ(d.TimeStuck(), 0.0f);
    }
}

TEST_F(RacingAITest, SamplingAndLinesThatCannotBeDriven) {
    RacingLine* line = Straight();
    // Built by hand because marginOfError must be set before Init does the sampling. A zero step
    // would sample the same spot for ever, so it stops after one node and logs once.
    ProRacingAI d;
    d.marginOfError = 0.0f;   // the step never moves along the line
    d.Init(body);
    EXPECT_EQ(d.nodes()->size(), 1u);
    EXPECT_EQ(debug.CountContaining("sampling stopped"), 1);

    // Four nodes on one spot give a line of zero length: the driver builds no tree, leaves the
    // input record as it was, and Respawn does not move the car.
    std::vector<RacingLineNode> same(4);
    for (auto& n : same) n.position = Vector3(5, 0, 5);
    line->SetNodes(same);
    line->ApplyChanges();
    ProRacingAI& flat = Driver();
    EXPECT_EQ(flat.nodeTree(), nullptr);
    EXPECT_TRUE(debug.Contains("has no length"));
    p = {0.1f, 0.2f, 0.3f, 0.4f};
    Drive(Vector3(5, 0.5f, 5), Vector3::forward());
    EXPECT_EQ(p.steering, 0.3f);
    flat.Respawn();   // nothing to respawn on
    EXPECT_EQ(car->transform()->position(), Vector3(5, 0.5f, 5));
}

TEST_F(RacingAITest, TrackFilesAbsentOrBrokenGiveEntriesWithoutALine) {
    ProRacingAI d;
    // One absent file, one that is not JSON and one that gives only closed_path. Each keeps its
    // entry, so an index into the information matches the index of the file, and the last is
    // enough for a line with a tree.
    d.racingLineFiles = {nullptr, std::make_shared<engine::TextAsset>("{nodes"),
                         std::make_shared<engine::TextAsset>(R"({"closed_path":false})")};
    // Named before Init, because the object made for the line takes the asset's name.
    d.racingLineFiles[2]->SetName("Good");
    d.Init(body);
    ASSERT_EQ(d.racingLineInformation.size(), 3u);
    EXPECT_FALSE(d.racingLineInformation[0].racingLine);
    EXPECT_FALSE(d.racingLineInformation[1].racingLine);
    ASSERT_TRUE(d.racingLineInformation[2].racingLine);
    EXPECT_TRUE(d.racingLineInformation[2].nodeTree);
    EXPECT_TRUE(debug.Has("BaseRacingLine : the track file is not JSON"));
    EXPECT_NE(engine::GameObject::Find("Good"), nullptr);
}

// At z = 900 the car is at 0.9, past both sector ends. Grip 2 gives a target of about 443 m/s for
// a gravity of 9.81, and 0.95 of it is about 421, where the throttle is two thirds. Under the
// default grip's 221 m/s the same speed would mean full braking.
TEST_F(RacingAITest, PastTheLastSectorDrivesOnItsValues) {
    RacingLine* line = Straight();
    TrackSector early, last;
    early.percentageEndOfSector = 0.5f;
    last.percentageEndOfSector = 0.8f;
    last.gripModifier = 2.0f;
    line->SetSectors({early, last});
    line->ApplyChanges();
    Driver();
    const float fast = std::sqrt(10000.0f * 2.0f * engine::Physics::gravity().magnitude());
    const auto in = Drive(Vector3(0, 0.5f, 900), Vector3::forward(), Vector3(0, 0, 0.95f * fast));
    EXPECT_NEAR(in.throttle, 2.0f / 3.0f, 2e-3f);   // the last sector's grip sets the target speed
    EXPECT_NEAR(ai->trackPercentage(), 0.9f, 1e-3f);
}

TEST_F(RacingAITest, DrawShowsTheSampledLineAndBothAims) {
    Straight();
    ProRacingAI& d = Driver();
    Drive(Vector3(2, 0.5f, 500), Vector3::forward());
    // Cleared after the decision, so that the lines counted are those Draw adds: one fewer than
    // the sampled nodes, then the two aims.
    engine::DebugDraw::Clear();
    d.Draw();
    const auto lines = engine::DebugDraw::Lines();
    ASSERT_EQ(lines.size(), d.nodes()->size() - 1 + 2);
    EXPECT_EQ(lines[0].color.g, 1.0f);                // cyan polyline at the car's height
    EXPECT_EQ(lines[0].from.y, 0.5f);
    EXPECT_EQ(lines[lines.size() - 2].color.r, 1.0f);   // red: to the destination
    EXPECT_EQ(lines.back().to, d.currentNodePosition);
}

} // namespace
