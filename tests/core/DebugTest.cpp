/*
 * Checks that the debug helpers stay silent until the global switch is on, and that they format
 * text and draw timed lines correctly once it is. Results are read from the captured log and from
 * the list of debug lines. Both switch and lines are global, so TearDown resets them.
 */
#include <string>
#include <vector>

#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/DebugDraw.h"
#include "support/EngineFixture.h"

namespace {

class DebugTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::DebugDraw::Clear();
    }
    void TearDown() override {
        Debug::Enable = false;
        engine::DebugDraw::Clear();
        EngineFixture::TearDown();
    }
    // One pass makes one log, one warning, two errors, two exceptions and two lines. The counts in
    // the next test depend on this, so change them together.
    void EverythingOnce() {
        Debug::Log("a");
        Debug::LogWarning("b");
        Debug::LogError("c");
        Debug::LogException(std::runtime_error("d"));
        Debug::LogException("e");
        Debug::LogErrorFormat("{0} and {1}", "f", 2);
        Debug::DrawLine({0, 0, 0}, {1, 0, 0}, engine::Color::red());
        Debug::DrawRay({0, 0, 0}, {0, 2, 0});
    }
};

TEST_F(DebugTest, SilentUntilEnabled) {
    EverythingOnce();
    EXPECT_EQ(log.Total(), 0);
    EXPECT_TRUE(engine::DebugDraw::Lines().empty());

    Debug::Enable = true;
    EverythingOnce();
    EXPECT_EQ(log.Count(engine::LogType::Log), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 2);
    EXPECT_TRUE(log.Contains("f and 2"));
    auto lines = engine::DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 2u);
    // A ray is given by start and direction and is stored as a line: from the origin along (0, 2,
    // 0) it ends at y = 2.
    EXPECT_EQ(lines[1].to.y, 2.0f);
    EXPECT_EQ(lines[1].color.g, 1.0f);   // a ray is white unless coloured
}

TEST_F(DebugTest, IsDebugBuildIgnoresTheSwitch) {
    for (bool dev : {false, true}) {
        engine::Application::SetDevelopmentBuild(dev);
        Debug::Enable = false;
        EXPECT_EQ(Debug::isDebugBuild(), dev);
        Debug::Enable = true;
        EXPECT_EQ(Debug::isDebugBuild(), dev);
    }
}

TEST_F(DebugTest, FormatPlacesArgumentsByIndex) {
    struct Case {
        const char* format;
        // Doubled braces stand for literal ones. A placeholder with no matching argument, no
        // closing brace or no number is left in the text as it is.
        const char* expected;
    } cases[] = {
        {"{1} before {0}", "b before a"},
        {"{0}{0}", "aa"},
        {"{{0}} literal", "{0} literal"},
        {"missing {5}", "missing {5}"},
        {"open { brace", "open { brace"},
        {"{x}", "{x}"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(Debug::Format(c.format, {"a", "b"}), c.expected) << c.format;

    Debug::Enable = true;
    Debug::LogErrorFormat("{0}|{1}|{2}|{3}", 1.0f / 3.0f, -7, true, std::string("s"));
    // Floats are written with seven significant digits and booleans with a capital letter.
    EXPECT_EQ(log.Last(), "0.3333333|-7|True|s");
}

TEST_F(DebugTest, LinesLastTheirDuration) {
    Debug::Enable = true;
    Debug::DrawLine({0, 0, 0}, {1, 1, 1}, engine::Color::green(), 2.0f);
    // A duration of zero keeps the line only briefly: it is listed right after the call and gone
    // at the next check.
    Debug::DrawRay({0, 0, 0}, {1, 0, 0}, engine::Color::blue(), 0.0f, false);
    EXPECT_EQ(engine::DebugDraw::Lines().size(), 2u);
    EXPECT_FALSE(engine::DebugDraw::Lines()[1].depthTest);
    RunGameSeconds(1.0);
    EXPECT_EQ(engine::DebugDraw::Lines().size(), 1u);
    // Now 2.5 seconds have passed in total, more than the 2 seconds of the green line.
    RunGameSeconds(1.5);
    EXPECT_TRUE(engine::DebugDraw::Lines().empty());
}

} // namespace
