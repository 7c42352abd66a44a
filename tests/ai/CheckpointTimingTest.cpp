/*
 * Checks the race clock that turns checkpoint crossings into start, lap, sector and total times. A
 * body's record is its start time plus a list of crossing times per lap, and the queries answer
 * from that. Checkpoints count only in order, and a lap ends at its last checkpoint, where the
 * next lap's time begins. The table test registers crossings by hand at set physics times, the
 * query test writes the record directly, and the last test moves real colliders into the volumes.
 * The manager is reached statically, so each test begins and ends with a reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "ai/BaseCheckpoint.h"
#include "ai/BaseCheckpointManager.h"
#include "ai/BaseStartTimeCollider.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;
using Times = std::optional<float>;

namespace {

constexpr float kStep = 0.02f;

class CheckpointTiming : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Time::SetFixedDeltaTime(kStep);
        BaseCheckpointManager::ResetForTests();
    }
    void TearDown() override {
        BaseCheckpointManager::ResetForTests();
        EngineFixture::TearDown();
    }

    void Steps(int n) { RunFrames(n, kStep); }
    // Whole steps until the physics clock reads `seconds`.
    void At(float seconds) {
        // Rounded, not truncated: from base + 0.02 to base + 1.0 is 49 steps, and float error
        // could put the quotient just under 49, which a cast alone would cut to 48. A time already
        // reached runs nothing.
        const int n = static_cast<int>(std::lround((seconds - engine::Time::fixedTime()) / kStep));
        if (n > 0) Steps(n);
    }

    static GameObject* Crate(const char* name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 1, 1));
        g->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        return g;
    }
    // The box reaches 2 units from its centre on each axis. It is not made a trigger here; the
    // manager does that in its first frame.
    static engine::BoxCollider* Volume(const char* name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(4, 4, 4));
        return box;
    }

    // A manager timing one body over `count` checkpoints; its first frame has run. A case's
    // times count from `base`.
    CheckpointManager* Manager(int count, int laps, bool startVolume = false) {
        // The body waits at z -100 while the volumes lie at z 0, so physics adds no crossing to
        // those registered by hand.
        body = Crate("Car", Vector3(0, 1, -100))->GetComponent<engine::Rigidbody>();
        auto* m = GameObject::Create("CheckpointManager")->AddComponent<CheckpointManager>();
        m->laps = laps;
        m->vehicles->emplace_back(body);
        for (int i = 0; i < count; ++i) m->checkpoints.emplace_back(Volume("Checkpoint", Vector3(100.0f * static_cast<float>(i + 1), 0, 0)));
        if (startVolume) m->startTimeCollider = Volume("Start", Vector3(0, 0, 0));
        base = engine::Time::fixedTime();   // the first frame's start-up runs before its step
        Steps(1);
        return m;
    }

    engine::Rigidbody* body = nullptr;
    float base = 0.0f;
};

// A crossing: at a physics time, checkpoint c (-1: the start volume).
struct Crossing {
    float time;
    int checkpoint;
};

// Times are in seconds, and an empty one means the query must have no answer. Lap and sector
// numbers begin at 0, with -1 for none completed.
struct CrossingCase {
    const char* name;
    int checkpoints, laps;
    bool startVolume;
    std::vector<Crossing> crossings;
    float queryAt;                 // the clock when the queries are asked
    Times start;
    int lastLap, lastSector;
    Times lap0, lap1, total;
};

TEST_F(CheckpointTiming, CrossingsAtSetTimesGiveTheLapsAndTotals) {
    const Times none;
    const std::vector<CrossingCase> cases = {
        {"checkpoint 1 before checkpoint 0 opens no lap", 3, 3, false, {{1.0f, 1}}, 2.0f, 0.0f, -1, -1, none, none, 2.0f},
        {"then checkpoint 0 opens it", 3, 3, false, {{1.0f, 1}, {2.0f, 0}, {3.0f, 1}}, 3.0f, 0.0f, -1, 1, none, none, 3.0f},
        {"one checkpoint opens and closes every lap", 1, 3, false, {{1.0f, 0}, {2.5f, 0}}, 3.0f, 0.0f, 1, 0, 1.0f, 1.5f, 3.0f},
        {"skipped and repeated checkpoints leave no trace", 3, 3, false, {{1.0f, 0}, {1.5f, 0}, {2.0f, 2}, {2.5f, 1}, {3.0f, 2}}, 3.0f,
         0.0f, 0, 2, 3.0f, none, 3.0f},
        {"after the last lap the total stays at the finish", 2, 2, false, {{1.0f, 0}, {2.0f, 1}, {3.0f, 0}, {4.0f, 1}, {5.0f, 0}, {6.0f, 1}},
         8.0f, 0.0f, 1, 1, 2.0f, 2.0f, 4.0f},
        {"without a start crossing nothing is timed", 2, 3, true, {{1.0f, 0}, {2.0f, 1}}, 3.0f, none, -1, -1, none, none, none},
        {"a second start crossing keeps the first start", 2, 3, true, {{1.0f, -1}, {2.0f, 0}, {3.0f, -1}, {4.0f, 1}}, 4.0f, 1.0f, 0, 1,
         3.0f, none, 3.0f},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.name);
        BaseCheckpointManager* m = Manager(c.checkpoints, c.laps, c.startVolume);
        for (const Crossing& x : c.crossings) {
            // The clock must move first: RegisterCheckpoint is given no time, so the crossing
            // counts at the current physics time.
            At(base + x.time);
            if (x.checkpoint < 0) m->RegisterStartOfRace(body, engine::Time::fixedTime());
            else m->RegisterCheckpoint(body, m->checkpoints[static_cast<std::size_t>(x.checkpoint)].get());
        }
        At(base + c.queryAt);
        auto near = [](Times got, Times want) {
            // On a mismatch this returns from the lambda, so an empty result is never dereferenced
            // below.
            ASSERT_EQ(got.has_value(), want.has_value());
            if (want) {
                EXPECT_NEAR(*got, *want, 1e-3f);
            }
        };
        const Times start = m->GetStartTime(body);
        // The start is a clock reading, so base comes off; laps and totals are already
        // differences.
        near(start ? Times(*start - base) : start, c.start);
        EXPECT_EQ(m->GetLastCompletedLap(body), c.lastLap);
        EXPECT_EQ(m->GetLastCompletedSector(body), c.lastSector);
        EXPECT_EQ(m->GetCurrentLap(body), c.lastLap + 1);
        near(m->GetLapTime(body, 0), c.lap0);
        near(m->GetLapTime(body, 1), c.lap1);
        near(m->GetTotalTime(body), c.total);
        // A manager left alive would make the next case's one a second, and a second manager
        // removes itself.
        engine::DestroyImmediate(m->gameObject());
        engine::DestroyImmediate(body->gameObject());
    }
}

// Queries on a hand-made record: three checkpoints, three laps.
TEST_F(CheckpointTiming, QueriesAnswerFromTheRecordAndNoneWhereItHasNothing) {
    BaseCheckpointManager* m = Manager(3, 3);
    engine::Rigidbody* stranger = Crate("Stranger", Vector3(0, 1, 50))->GetComponent<engine::Rigidbody>();
    auto& record = m->info[body->GetInstanceID()];
    record.startTime = 10.0f;
    // Each row is a lap and each number the clock at a checkpoint. A lap runs from the previous
    // lap's last crossing, or from the start: 72 - 10 = 62, 133.5 - 72 = 61.5, 195 - 133.5 = 61.5.
    // Sectors run from crossing to crossing, so sector 2 of lap 2 is 195 - 160 = 35.
    record.laps = {{20.0f, 40.0f, 72.0f}, {80.0f, 100.0f, 133.5f}, {140.0f, 160.0f, 195.0f}};
    EXPECT_EQ(m->GetBestLap(body), 1) << "62, 61.5, 61.5: the earliest of the best";
    EXPECT_FLOAT_EQ(*m->GetBestLapTime(body), 61.5f);
    EXPECT_FLOAT_EQ(*m->GetSectorTime(body, 0, 0), 10.0f);
    EXPECT_FLOAT_EQ(*m->GetSectorTime(body, 1, 0), 8.0f) << "from the last checkpoint of lap 0";
    EXPECT_FLOAT_EQ(*m->GetSectorTime(body, 2, 2), 35.0f);
    EXPECT_FLOAT_EQ(*m->GetTotalTime(body, 1, 1), 90.0f);
    EXPECT_FLOAT_EQ(*m->GetTotalTime(body), 185.0f);

    record.laps.pop_back();
    // Lap 2 is now in progress with one crossing, so its sector 1 and its lap time have no answer,
    // and the total follows the clock again.
    record.laps.push_back({140.0f});
    struct NoneRow {
        const char* name;
        Times value;
    };
    const NoneRow rows[] = {
        {"start of a body without a record", m->GetStartTime(stranger)},
        {"lap time of a negative lap", m->GetLapTime(body, -1)},
        {"lap time of the lap in progress", m->GetLapTime(body, 2)},
        {"sector of a negative lap", m->GetSectorTime(body, -1, 0)},
        {"sector beyond the current lap", m->GetSectorTime(body, 3, 0)},
        {"sector not yet recorded", m->GetSectorTime(body, 2, 1)},
        {"negative sector", m->GetSectorTime(body, 0, -1)},
        {"total of a sector outside the lap", m->GetTotalTime(body, 0, 3)},
        {"total of a body without a record", m->GetTotalTime(stranger)},
        {"best lap time of a body without a record", m->GetBestLapTime(stranger)},
    };
    for (const NoneRow& row : rows) EXPECT_FALSE(row.value) << row.name;
    EXPECT_EQ(m->GetBestLap(stranger), -1);
    EXPECT_EQ(m->GetLastCompletedLap(stranger), -1);
    EXPECT_EQ(m->GetLastCompletedSector(stranger), -1);
    EXPECT_NEAR(*m->GetTotalTime(body), engine::Time::fixedTime() - 10.0f, 1e-4f) << "running while the race lasts";
    record.startTime.reset();
    EXPECT_EQ(m->GetLastCompletedLap(body), -1) << "no start, no laps";
    EXPECT_FALSE(m->GetLapTime(body, 0));
}

TEST_F(CheckpointTiming, TriggerCrossingsOfTimedBodiesRegisterThroughTheVolumes) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(Vector3(0, 1, -100));
    auto* carBody = car->AddComponent<engine::Rigidbody>();
    carBody->SetUseGravity(false);
    // The collider sits on a child with no body of its own, so a crossing must be traced up to the
    // parent's rigidbody to match the timed list.
    GameObject* shell = GameObject::Create("Shell");
    shell->transform()->SetParent(car->transform(), false);
    shell->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 1, 1));
    GameObject* stranger = Crate("Stranger", Vector3(0, 1, -200));

    auto* m = GameObject::Create("CheckpointManager")->AddComponent<CheckpointManager>();
    m->vehicles->emplace_back(carBody);
    engine::BoxCollider* first = Volume("Checkpoint0", Vector3(0, 1, 0));
    GameObject* meshObject = GameObject::Create("Checkpoint1");
    meshObject->transform()->SetPosition(Vector3(0, 1, 50));
    auto* mesh = meshObject->AddComponent<engine::MeshCollider>();
    m->checkpoints = {first, mesh};
    Steps(1);
    EXPECT_TRUE(first->isTrigger());
    EXPECT_TRUE(mesh->isTrigger());
    EXPECT_TRUE(mesh->convex());
    ASSERT_TRUE(first->GetComponent<Checkpoint>());
    EXPECT_EQ(first->GetComponent<Checkpoint>()->vehicles, m->vehicles) << "one shared list";
    EXPECT_EQ(engine::Application::backgroundLoadingPriority(), engine::ThreadPriority::BelowNormal);
    ASSERT_TRUE(m->GetStartTime(carBody)) << "no start volume: started at once";

    car->transform()->SetPosition(Vector3(0, 1, 0));
    // At x 1 the crate spans 0.5 to 1.5, inside the volume's reach of 2, so only its absence from
    // the timed list keeps it out of the records.
    stranger->transform()->SetPosition(Vector3(1, 1, 0));
    Steps(1);
    EXPECT_EQ(m->GetLastCompletedSector(carBody), 0) << "the collider on the body's child counts";
    EXPECT_EQ(m->info.count(stranger->GetComponent<engine::Rigidbody>()->GetInstanceID()), 0u);
    EXPECT_EQ(m->GetLastCompletedSector(stranger->GetComponent<engine::Rigidbody>()), -1);

    // A second manager removes itself; Init replaces the first.
    GameObject::Create("Second")->AddComponent<CheckpointManager>();
    Steps(1);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(BaseCheckpointManager::instance(), m);
    // From here on m serves only as an address to compare, since Init replaces the manager it
    // pointed to.
    BaseCheckpointManager::Init();
    BaseCheckpointManager* made = BaseCheckpointManager::instance();
    EXPECT_NE(made, m);
    Steps(1);
    EXPECT_EQ(engine::FindObjectsOfType<BaseCheckpointManager>().size(), 1u);
    EXPECT_EQ(made->gameObject()->name(), "CheckpointManager");

    // Quitting must be signalled before the manager goes, or instance() would make a new one
    // instead of returning null.
    engine::Engine::SendAppQuit();
    engine::DestroyImmediate(made->gameObject());
    EXPECT_EQ(BaseCheckpointManager::instance(), nullptr) << "none is made while quitting";
}

} // namespace
