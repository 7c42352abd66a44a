/*
 * Runs the built racingline tool as a separate process on the test track and judges it by what a
 * user would see: its exit status, its printed lines and the file it leaves. Output files go to
 * the fixture's data folder and are read back through the game's own loader, so a file that the
 * game cannot load fails the test as well. A status of 0 means the output was written, 1 that the
 * input could not be used, and 2 that the command line was wrong.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/BaseRacingLine.h"
#include "ai/RacingLine.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "support/ChildProcess.h"
#include "support/EngineFixture.h"

namespace {

// Starts the tool afresh for each call, so nothing is shared between two runs except the files
// they name.
class RacingLineAuthoring : public EngineFixture {
protected:
    // Runs the built tool; its exit status, its output lines in `lines`.
    int Tool(const std::vector<std::string>& args, std::vector<std::string>* lines = nullptr) {
        ChildProcess child;
        // Error output is collected too, so the checks on the last line hold whichever stream the
        // tool prints to.
        child.withStderr = true;
        std::vector<std::string> argv{ChildProcess::BuiltTool("racingline")};
        argv.insert(argv.end(), args.begin(), args.end());
        EXPECT_TRUE(child.Start(argv));
        const int status = child.Wait(60.0);
        if (lines) *lines = child.Lines();
        return status;
    }
    std::string Scratch(const std::string& name) const { return (std::filesystem::path(data->path()) / name).string(); }
    static std::string TestTrackFile() { return engine::Application::dataPath() + "/resources/TestTrack.json"; }
    // Gives null when the file cannot be read. Each call makes a new object to hold the line, so
    // one test can keep several lines side by side.
    RacingLine* Read(const std::string& path) {
        std::string text;
        if (!engine::AtomicFile::ReadAll(path, text)) return nullptr;
        return BaseRacingLine::FromJson(text, engine::GameObject::Create("Read"));
    }
};

TEST_F(RacingLineAuthoring, TheToolRedistributesAndSectorsTheTestTrackIntoAReadableFile) {
    const std::string out = Scratch("dense.json");
    std::vector<std::string> lines;
    ASSERT_EQ(Tool({TestTrackFile(), out, "--redistribute", "--sectors"}, &lines), 0);
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the line begins with the word.
    EXPECT_EQ(lines.back().rfind("nodes ", 0), 0u) << lines.back();
    RacingLine* line = Read(out);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->closedPath);
    EXPECT_GT(line->nodes().size(), 550u) << "about one node a metre of a 600 m loop";
    EXPECT_LT(line->nodes().size(), 650u);
    EXPECT_GE(line->sectors().size(), 6u);
    // The counts that the tool prints must be those of the file it wrote, as the game reads them.
    EXPECT_NE(lines.back().find("nodes " + std::to_string(line->nodes().size()) + " sectors " + std::to_string(line->sectors().size())),
              std::string::npos)
        << lines.back();
    for (const RacingLineNode& n : line->nodes()) ASSERT_TRUE(std::isfinite(n.position.x) && std::isfinite(n.position.z));
    for (const TrackSector& s : line->sectors())
        ASSERT_TRUE(std::isfinite(s.gripModifier) && std::isfinite(s.decelerationModifier) && std::isfinite(s.lookAheadDistance));
}

TEST_F(RacingLineAuthoring, TheToolReversedTwiceGivesThePositionsBack) {
    const std::string once = Scratch("once.json"), twice = Scratch("twice.json");
    ASSERT_EQ(Tool({TestTrackFile(), once, "--reverse"}), 0);
    ASSERT_EQ(Tool({once, twice, "--reverse"}), 0);
    RacingLine* original = Read(TestTrackFile());
    RacingLine* reversed = Read(once);
    RacingLine* back = Read(twice);
    ASSERT_TRUE(original && reversed && back);
    ASSERT_EQ(back->nodes().size(), original->nodes().size());
    // Without this, a tool that ignored the option would pass, since copying twice also gives the
    // positions back.
    EXPECT_NE(reversed->nodes()[1].position, original->nodes()[1].position);
    // The positions have been through text twice, so they are compared to within a millimetre and
    // not exactly.
    for (std::size_t i = 0; i < back->nodes().size(); ++i)
        EXPECT_LT(engine::Vector3::Distance(back->nodes()[i].position, original->nodes()[i].position), 1e-3f) << i;
}

TEST_F(RacingLineAuthoring, TheToolRefusesGarbageAndBadOptions) {
    const std::string garbage = Scratch("garbage.json"), out = Scratch("out.json");
    ASSERT_TRUE(engine::AtomicFile::Write(garbage, std::string_view("this is no track\x01\x02")));
    // All cases share one output path that nothing creates beforehand, so each can check that a
    // refused run wrote no file.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"garbage", {garbage, out, "--sectors"}, 1},
        {"missing input", {Scratch("none.json"), out}, 1},
        {"unknown option", {TestTrackFile(), out, "--shuffle"}, 2},
        {"roll without a count", {TestTrackFile(), out, "--roll"}, 2},
        {"no output", {TestTrackFile()}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        EXPECT_EQ(Tool(c.args, &lines), c.status);
        EXPECT_FALSE(std::filesystem::exists(out)) << "OUT untouched";
        if (c.status == 2) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().rfind("usage: racingline", 0), 0u) << lines.back();
        }
    }
}

} // namespace
