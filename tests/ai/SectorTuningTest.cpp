/*
 * Checks the tuning tool's search without driving: a static hook stands in for a trial and returns
 * a lap time computed from the line's modifiers, with infinity meaning failure. The hill climbing
 * on one modifier is run directly as a routine; whole runs begin with StartTrial and are stepped
 * frame by frame on a manual clock. The rest covers recovery after a failed reference trial,
 * refused starts and failed saves. Some hooks hold references to a test's locals, so they must not
 * be called after that test returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "ai/BaseCheckpointManager.h"
#include "ai/BaseMachineLearning.h"
#include "ai/BaseRacingLine.h"
#include "ai/ProRacingAI.h"
#include "ai/RacingAIProvider.h"
#include "ai/RacingLine.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;
using Parameter = BaseMachineLearning::Parameter;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// A car's stand-in: offers a racing AI that never drives (track position 0).
class FakeDriver : public engine::Behaviour, public RacingAIProvider {
public:
    ProRacingAI ai;
    // The interface's method is const but hands out a modifiable AI, hence the cast.
    ProRacingAI* GetAI() const override { return const_cast<ProRacingAI*>(&ai); }
};

class SectorTuning : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        BaseMachineLearning::ResetForTests();
        BaseCheckpointManager::ResetForTests();
    }
    void TearDown() override {
        BaseMachineLearning::ResetForTests();
        BaseCheckpointManager::ResetForTests();
        engine::Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }

    // A closed 240 m square of 24 nodes with six equal sectors, written to a file.
    std::string TrackFile() {
        auto* line = GameObject::Create("Source")->AddComponent<RacingLine>();
        std::vector<RacingLineNode> nodes;
        for (int i = 0; i < 24; ++i) {
            // The nodes stand 15 degrees apart on a circle of radius 40, without a duplicate of
            // the first.
            const float a = 6.2831853f * static_cast<float>(i) / 24.0f;
            RacingLineNode n;
            n.position = Vector3(40.0f * std::sin(a), 0.0f, 40.0f * std::cos(a));
            nodes.push_back(n);
        }
        line->SetNodes(nodes);
        std::vector<TrackSector> sectors(6);
        // Counting from i + 1 makes the last end exactly 1, so no fraction lies past the last
        // sector.
        for (int i = 0; i < 6; ++i) sectors[static_cast<std::size_t>(i)].percentageEndOfSector = static_cast<float>(i + 1) / 6.0f;
        line->SetSectors(sectors);
        line->ApplyChanges();
        const std::string path = Path("track.json");
        EXPECT_TRUE(engine::AtomicFile::Write(path, BaseRacingLine::ToJson(*line)));
        // The source object is removed at once, so it does not stay in the scene beside the line
        // later read back from the file.
        engine::DestroyImmediate(line->gameObject());
        return path;
    }
    std::string Path(const std::string& name) const { return (std::filesystem::path(data->path()) / name).string(); }

    BaseMachineLearning* Tool() {
        auto* tool = GameObject::Create("MachineLearning")->AddComponent<MachineLearning>();
        // This frame lets the tool start up, which is when it looks for the AI car. A test that
        // needs a car must therefore create it before calling this.
        RunFrames(1, 0.02);
        return tool;
    }
    // Runs a routine of the tool on the manual clock until it ends (or the step limit).
    void RunToEnd(BaseMachineLearning* tool, engine::Routine routine, int limit = 2000) {
        engine::RoutineHandle handle = tool->StartRoutine(std::move(routine));
        // The limit keeps a routine that does not end from hanging the test; the check below then
        // reports it.
        for (int i = 0; i < limit && handle.IsRunning(); ++i) RunFrames(1, 0.02);
        EXPECT_FALSE(handle.IsRunning()) << "ended within " << limit << " steps";
    }
    // The tool with a loaded line, as "Start Trial" leaves it, but no run started.
    BaseMachineLearning* Loaded() {
        BaseMachineLearning* tool = Tool();
        std::string text;
        engine::AtomicFile::ReadAll(TrackFile(), text);
        // The line is attached to the tool's own object, so destroying that object takes the line
        // with it.
        tool->racingLine = BaseRacingLine::FromJson(text, tool->gameObject());
        tool->saveFile = Path("save.json");
        tool->gripStep = tool->decelerationStep = tool->lookAheadStep = 0.01f;
        return tool;
    }
    TrackSector& Sector(BaseMachineLearning* tool, int i) { return tool->racingLine->sectors()[static_cast<std::size_t>(i)]; }

    std::vector<float> seen;   // the modifier under test at each scripted trial
    DebugLogCapture debug;
};

// Hill climbing on one modifier; each case's trial time is a function of sector 0's grip.
TEST_F(SectorTuning, TestingOneModifierClimbsAndTurnsAsTheTimesSay) {
    // With steps of 0.01, the first case tries 0.51, undoes it, takes 0.49, 0.48 and 0.47, then
    // undoes 0.46: five trials. The second takes 0.51 to 0.53 and undoes 0.54: four. The third
    // reaches 0.60 in ten steps, then 1.20 in six steps of 0.1, and undoes 1.30: seventeen. The
    // last undoes 0.015, and -0.005 is rejected before it is driven: one.
    const struct {
        const char* name;
        float start;
        std::function<float(float)> time;
        float endGrip;
        int trials;
        float firstTried, secondTried;
    } cases[] = {
        {"a worse first step is undone, then the other way", 0.5f, [](float g) { return 50.0f + 1000.0f * std::fabs(g - 0.47f); }, 0.47f, 5,
         0.51f, 0.49f},
        {"an improving first step never tries the other way", 0.5f, [](float g) { return 50.0f + 1000.0f * std::fabs(g - 0.53f); }, 0.53f,
         4, 0.51f, 0.52f},
        {"ten improvements in a row make the step ten times larger", 0.5f, [](float g) { return g <= 1.2001f ? 100.0f - g * 10.0f : 1000.0f; },
         1.2f, 17, 0.51f, 0.52f},
        {"a step to zero grip is undone without a trial", 0.005f, [](float g) { return 50.0f + g; }, 0.005f, 1, 0.015f, kInf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        BaseMachineLearning* tool = Loaded();
        Sector(tool, 0).gripModifier = c.start;
        BaseMachineLearning::scriptedTrial = [&](const BaseRacingLine& r) {
            const float g = const_cast<BaseRacingLine&>(r).sectors()[0].gripModifier;
            seen.push_back(g);
            return c.time(g);
        };
        // This is the time to beat. In a whole run an earlier trial supplies it; here it has to be
        // worked out for the start value, or the first step would be judged against an unrelated
        // time.
        tool->currentTime = c.time(c.start);
        RunToEnd(tool, tool->TestParameter(0, Parameter::Grip));
        EXPECT_NEAR(Sector(tool, 0).gripModifier, c.endGrip, 1e-4f);
        EXPECT_NEAR(tool->currentTime, c.time(c.endGrip), 1e-3f) << "the best time stays";
        ASSERT_EQ(static_cast<int>(seen.size()), c.trials);
        EXPECT_NEAR(seen[0], c.firstTried, 1e-4f);
        // The case with a single trial has no second value, so its infinity in the table is a
        // filler that is not compared.
        if (seen.size() > 1) {
            EXPECT_NEAR(seen[1], c.secondTried, 1e-4f);
        }
        if (c.trials == 17) {
            EXPECT_NEAR(seen[10], 0.70f, 1e-4f) << "the eleventh trial steps 0.1";
        }
        engine::DestroyImmediate(tool->gameObject());
    }
}

TEST_F(SectorTuning, DecelerationHasNoLowerLimit) {
    BaseMachineLearning* tool = Loaded();
    Sector(tool, 0).decelerationModifier = 0.005f;
    BaseMachineLearning::scriptedTrial = [&](const BaseRacingLine& r) {
        seen.push_back(const_cast<BaseRacingLine&>(r).sectors()[0].decelerationModifier);
        return 50.0f + std::fabs(seen.back() + 0.005f) * 100.0f;
    };
    // 51 is the time at the start value 0.005. A step up to 0.015 gives 52 and is undone, -0.005
    // gives 50 and is kept, and -0.015 gives 51 again and is undone.
    tool->currentTime = 51.0f;
    RunToEnd(tool, tool->TestParameter(0, Parameter::Deceleration));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_NEAR(seen[1], -0.005f, 1e-5f) << "tried below zero";
    EXPECT_NEAR(Sector(tool, 0).decelerationModifier, -0.005f, 1e-5f);
}

TEST_F(SectorTuning, AWholeRunSavesEveryCompletedTrialShrinksStepsAndQuits) {
    BaseMachineLearning* tool = Tool();
    tool->openFile = TrackFile();
    tool->saveFile = Path("save.json");
    // Only the grip of sector 0 pays, up to 0.52; every other change costs time.
    BaseMachineLearning::scriptedTrial = [](const BaseRacingLine& line) {
        auto& r = const_cast<BaseRacingLine&>(line);
        // The file's grip of 0.5 is 0.02 off the best and costs 20, so the reference time is 70
        // and the best possible is 50.
        float t = 50.0f + 1000.0f * std::fabs(r.sectors()[0].gripModifier - 0.52f);
        for (std::size_t i = 0; i < r.sectors().size(); ++i) {
            const TrackSector& s = r.sectors()[i];
            if (i > 0) t += 1000.0f * std::fabs(s.gripModifier - 0.5f);
            t += 1000.0f * std::fabs(s.decelerationModifier - 0.1f) + 1000.0f * std::fabs(s.lookAheadDistance - 0.01f);
        }
        return t;
    };
    ASSERT_TRUE(tool->StartTrial());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 10.0f);
    std::string before;
    for (int i = 0; i < 4000 && tool->iterationCounter < 1; ++i) {
        engine::AtomicFile::ReadAll(tool->saveFile, before);
        RunFrames(1, 0.02);
    }
    ASSERT_EQ(tool->iterationCounter, 1);
    EXPECT_FLOAT_EQ(tool->gripStep, 0.01f) << "the grip improved: its step stays";
    // A pass in which no change of a modifier helped divides that modifier's step by ten, here
    // from 0.01 to 0.001.
    EXPECT_FLOAT_EQ(tool->decelerationStep, 0.001f);
    EXPECT_FLOAT_EQ(tool->lookAheadStep, 0.001f);
    EXPECT_NEAR(tool->racingLine->sectors()[0].gripModifier, 0.52f, 1e-4f);
    EXPECT_LE(tool->previousTime, 70.0f) << "no worse than the reference";
    std::string saved, backup;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(tool->saveFile, saved));
    ASSERT_TRUE(engine::AtomicFile::ReadAll(tool->saveFile + ".BAK", backup));
    RacingLine* reread = BaseRacingLine::FromJson(saved, GameObject::Create("Reread"));
    ASSERT_TRUE(reread);
    EXPECT_NEAR(reread->sectors()[0].gripModifier, 0.52f, 1e-4f);
    EXPECT_NE(backup, saved);
    BaseCheckpointManager* manager = BaseCheckpointManager::instance();
    ASSERT_EQ(manager->checkpoints.size(), 3u) << "made at 0, 0.33333 and 0.66666";
    for (int i = 0; i < 3; ++i) {
        const Vector3 at = tool->racingLine->GetNode(static_cast<float>(i) * 0.33333f).position;
        EXPECT_LT(Vector3::Distance(manager->checkpoints[static_cast<std::size_t>(i)]->gameObject()->transform()->position(), at), 1e-3f);
        EXPECT_TRUE(manager->checkpoints[static_cast<std::size_t>(i)]->isTrigger());
    }

    // The loop above stopped after one pass; this one goes on until the tool ends the run by
    // itself, which also asks the application to quit.
    for (int i = 0; i < 4000 && !tool->ended(); ++i) RunFrames(1, 0.02);
    ASSERT_TRUE(tool->ended());
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_FALSE(tool->racingLine) << "the loaded line is destroyed";
    EXPECT_EQ(debug.Errors(), 0);
}

TEST_F(SectorTuning, AFailedReferenceRunScalesTheSectorsRoundTheCar) {
    GameObject* car = GameObject::Create("Car");
    // Without gravity the car stays where it was created. It also has to exist before Tool() runs,
    // or it would not be found.
    car->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    car->AddComponent<FakeDriver>();
    BaseMachineLearning* tool = Tool();
    EXPECT_EQ(tool->AIRigidbody.get(), car->GetComponent<engine::Rigidbody>()) << "found among the scene's bodies";
    EXPECT_FALSE(car->activeSelf()) << "deactivated until a trial";
    tool->openFile = TrackFile();
    tool->saveFile = Path("save.json");
    // At a higher multiplier a single step can run several trials; at 1 the loop below can stop
    // right after the second.
    tool->simulationSpeedMultiplier = 1.0f;   // one trial a step
    int trials = 0;
    std::vector<TrackSector> recovered;   // the sectors the second trial drove
    BaseMachineLearning::scriptedTrial = [&](const BaseRacingLine& r) {
        if (++trials == 2) recovered = const_cast<BaseRacingLine&>(r).sectors();
        return trials == 1 ? kInf : 60.0f;
    };
    ASSERT_TRUE(tool->StartTrial());
    for (int i = 0; i < 50 && trials < 2; ++i) RunFrames(1, 0.02);
    ASSERT_GE(trials, 2);
    ASSERT_EQ(recovered.size(), 6u);
    // The car is in sector 0, which is scaled by 0.8. Sectors one away (1 and 5) get 0.82, two
    // away (2 and 4) get 0.88, and the opposite sector 3 keeps its values. Distance counts both
    // ways round the loop, and the same factor applies to all three modifiers: grip 0.5 becomes
    // 0.4 in sector 0.
    const float expected[] = {0.8f, 0.82f, 0.88f, 1.0f, 0.88f, 0.82f};   // k = 0, wrapping round
    for (int i = 0; i < 6; ++i) {
        const TrackSector& s = recovered[static_cast<std::size_t>(i)];
        EXPECT_NEAR(s.gripModifier, 0.5f * expected[i], 1e-5f) << "sector " << i;
        EXPECT_NEAR(s.decelerationModifier, 0.1f * expected[i], 1e-6f) << "sector " << i;
        EXPECT_NEAR(s.lookAheadDistance, 0.01f * expected[i], 1e-7f) << "sector " << i;
    }
}

TEST_F(SectorTuning, BadStartsAndFailedSavesAreHandled) {
    BaseMachineLearning* tool = Tool();
    tool->saveFile = Path("save.json");
    const std::string empty = Path("empty.json"), invalid = Path("invalid.json");
    ASSERT_TRUE(engine::AtomicFile::Write(empty, std::string_view("")));
    ASSERT_TRUE(engine::AtomicFile::Write(invalid, std::string_view("{not json")));
    for (const std::string& file : {empty, invalid, Path("missing.json")}) {
        tool->openFile = file;
        EXPECT_FALSE(tool->StartTrial()) << file;
        EXPECT_FALSE(tool->running());
        // A refused start must not leave a line behind, or the next attempt would begin with an
        // old one.
        EXPECT_FALSE(tool->racingLine);
    }

    // No car with a racing AI: the trial fails at once and the recovery ends the run.
    tool->openFile = TrackFile();
    debug.Clear();
    // The file is valid, so the start succeeds and the failure comes later, in the trial itself.
    // No hook is set at this point, so the tool needs a real car. The run ends with one logged
    // error and without a request to quit.
    ASSERT_TRUE(tool->StartTrial());
    for (int i = 0; i < 200 && !tool->ended(); ++i) RunFrames(1, 0.02);
    EXPECT_TRUE(tool->ended());
    EXPECT_EQ(debug.Errors(), 1);
    EXPECT_FALSE(engine::Application::quitRequested());
    // The first tool is removed so that the second part runs with only one in the scene.
    engine::DestroyImmediate(tool->gameObject());

    // A save path in a missing folder ends the run with one error.
    BaseMachineLearning* second = Tool();
    second->openFile = TrackFile();
    second->saveFile = Path("no/such/folder/save.json");
    // Trials now succeed with a fixed time, so the run gets as far as saving and the one error
    // comes from the write.
    BaseMachineLearning::scriptedTrial = [](const BaseRacingLine&) { return 60.0f; };
    debug.Clear();
    ASSERT_TRUE(second->StartTrial());
    for (int i = 0; i < 200 && !second->ended(); ++i) RunFrames(1, 0.02);
    EXPECT_TRUE(second->ended());
    EXPECT_EQ(debug.Errors(), 1) << debug.Last();
}

} // namespace
