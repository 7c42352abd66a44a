/*
 * Drives the tuning panel through simulated mouse and keyboard input and follows one run to its
 * saved file. The fixture loads the scene, finds the tool and turns panel coordinates into clicks
 * and typing. The test fills the rows, checks when the start button appears, and replaces real
 * driving with a scripted lap time. It then compares the saved line, its backup and the
 * checkpoints in the scene. The rows are addressed by fixed pixels, so the screen size set at the
 * start must match them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/BaseCheckpointManager.h"
#include "ai/BaseMachineLearning.h"
#include "ai/BaseRacingLine.h"
#include "ai/RacingLine.h"
#include "content/TestTrack.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "support/EngineFixture.h"

namespace {

using engine::Input;

class SectorTuningPanel : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        engine::Time::SetFixedDeltaTime(0.02f);
        // Static state is reset before the scene loads, so that the new objects do not start from
        // what an earlier test left. The two frames afterwards let them start before the tool is
        // looked up.
        BaseMachineLearning::ResetForTests();
        BaseCheckpointManager::ResetForTests();
        content::RegisterTestTrackScene();
        engine::SceneManager::LoadScene("SectorTuning");
        RunFrames(2, 0.02);
        tool = engine::FindObjectOfType<BaseMachineLearning>();
    }
    void TearDown() override {
        BaseMachineLearning::ResetForTests();
        BaseCheckpointManager::ResetForTests();
        engine::Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }
    // Panel coordinates: y from the top.
    void Click(float x, float y) {
        // Input counts y from the bottom of the 720-pixel screen, so the panel's y is turned
        // round. Press and release get a frame each, so the panel sees them as separate events.
        Input::SetMousePosition(x, 720.0f - y);
        RunFrames(1, 0.02);
        Input::SetMouseButton(0, true);
        RunFrames(1, 0.02);
        Input::SetMouseButton(0, false);
        RunFrames(1, 0.02);
    }
    // A click on the field of the row at y, then the text typed.
    void TypeInRow(float y, const std::string& text) {
        Click(295.0f, y + 15.0f);
        Input::AddInputString(text);
        RunFrames(1, 0.02);
    }
    // Pixels of the "Start Trial" row's right half that differ from the panel's own colour.
    static int StartRowInk() {
        const engine::RenderTexture& screen = engine::ScreenBuffer::Get();
        const auto& px = screen.pixels();
        // Pixel rows are stored from the bottom up, so y is turned round before it becomes an
        // index.
        const auto at = [&](int x, int y) { return px[static_cast<std::size_t>(screen.height() - 1 - y) * static_cast<std::size_t>(screen.width()) + static_cast<std::size_t>(x)]; };
        const engine::Color32 panel = at(300, 415);
        int ink = 0;
        for (int y = 372; y < 398; ++y)
            for (int x = 212; x < 378; ++x) {
                const engine::Color32 c = at(x, y);
                if (std::abs(c.r - panel.r) + std::abs(c.g - panel.g) + std::abs(c.b - panel.b) > 30) ++ink;
            }
        return ink;
    }
    std::string Path(const std::string& name) const { return (std::filesystem::path(data->path()) / name).string(); }

    BaseMachineLearning* tool = nullptr;
    DebugLogCapture debug;
};

TEST_F(SectorTuningPanel, ThePanelSetsUpATrialAndTheFirstPassSavesTheTunedLine) {
    ASSERT_TRUE(tool);
    ASSERT_TRUE(tool->AIRigidbody) << "the scene's AI car";
    EXPECT_FALSE(tool->AIRigidbody->gameObject()->activeSelf()) << "parked until a trial";
    EXPECT_EQ(engine::GameObject::Find("RacingLine"), nullptr);

    TypeInRow(130.0f, "\b1");
    EXPECT_EQ(BaseCheckpointManager::instance()->laps, 1);
    // Two backspaces clear the old number. 150 is above the range, whose upper limit is itself
    // excluded, so the largest float below 100 is kept.
    TypeInRow(160.0f, "\b\b150");
    EXPECT_EQ(tool->simulationSpeedMultiplier, std::nextafter(100.0f, 0.0f));
    TypeInRow(190.0f, "x");
    EXPECT_EQ(tool->stepValue, 0.01f) << "a text that does not parse changes nothing";

    EXPECT_LT(StartRowInk(), 20) << "no button without both names";
    const std::string copy = Path("TestTrack.json"), save = Path("tuned.json");
    std::filesystem::copy_file(engine::Application::dataPath() + "/resources/TestTrack.json", copy);
    TypeInRow(310.0f, Path("missing.json"));
    TypeInRow(340.0f, save);
    EXPECT_GT(StartRowInk(), 200) << "\"Start Trial\" is drawn";
    Click(295.0f, 385.0f);
    EXPECT_FALSE(tool->running()) << "a missing track file starts nothing";

    Click(295.0f, 325.0f);
    // The field still holds the old path, so one backspace for each of its characters goes in
    // front of the new one.
    Input::AddInputString(std::string(Path("missing.json").size(), '\b') + copy);
    RunFrames(1, 0.02);
    ASSERT_EQ(tool->openFile, copy);

    // Trials take their times from the line: looking further ahead in sector 0 pays up to a
    // point; every other change from the file's modifiers costs time.
    std::vector<TrackSector> original;
    float reference = -1.0f;
    std::string beforeLatest;
    BaseMachineLearning::scriptedTrial = [&](const BaseRacingLine& line) {
        const std::vector<TrackSector>& s = const_cast<BaseRacingLine&>(line).sectors();
        if (original.empty()) original = s;
        // The first trial runs with the file's own modifiers and is 0.02 short of the best
        // look-ahead, so the reference is 40 + 500 * 0.02 = 50. The best possible time, 40, needs
        // only sector 0 to look 0.02 further.
        float t = 40.0f + 500.0f * std::fabs(s[0].lookAheadDistance - (original[0].lookAheadDistance + 0.02f));
        for (std::size_t i = 0; i < s.size(); ++i) {
            t += 500.0f * (std::fabs(s[i].gripModifier - original[i].gripModifier) +
                           std::fabs(s[i].decelerationModifier - original[i].decelerationModifier));
            if (i > 0) t += 500.0f * std::fabs(s[i].lookAheadDistance - original[i].lookAheadDistance);
        }
        if (reference < 0.0f) reference = t;
        // A time no worse than the best so far leads to a save, so the file is read here, just
        // before it is overwritten. The last text read is what the backup must hold.
        if (t <= tool->previousTime) engine::AtomicFile::ReadAll(tool->saveFile, beforeLatest);
        return t;
    };
    Click(295.0f, 385.0f);
    ASSERT_TRUE(tool->running());
    for (int i = 0; i < 200 && tool->iterationCounter < 1; ++i) RunFrames(1, 0.02);
    ASSERT_GE(tool->iterationCounter, 1) << "a pass ended (at this speed a frame runs a hundred trials)";

    std::string saved, backup;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(save, saved));
    ASSERT_TRUE(engine::AtomicFile::ReadAll(save + ".BAK", backup));
    EXPECT_EQ(backup, beforeLatest) << "the backup holds the file before the latest write";
    RacingLine* reread = BaseRacingLine::FromJson(saved, engine::GameObject::Create("Reread"));
    ASSERT_TRUE(reread);
    EXPECT_LE(tool->previousTime, reference);
    BaseCheckpointManager* manager = BaseCheckpointManager::instance();
    ASSERT_EQ(manager->checkpoints.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The expected positions come from the line read back from disk, so this also shows that
        // the saved line and the scene's checkpoints agree.
        const engine::Vector3 at = reread->GetNode(static_cast<float>(i) * 0.33333f).position;
        EXPECT_LT(engine::Vector3::Distance(manager->checkpoints[static_cast<std::size_t>(i)]->gameObject()->transform()->position(), at), 1e-3f);
    }
    EXPECT_EQ(debug.Errors(), 0);
}

} // namespace
