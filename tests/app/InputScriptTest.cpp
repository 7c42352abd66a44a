// The --input-script format: what it reads, the first bad line it names, and how a played
// script feeds Input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/desktop/InputScript.h"
#include "support/EngineFixture.h"

using engine::InputScript;
using engine::InputScriptEvent;
using engine::KeyCode;

namespace {

// Covers the script parser and then the player that feeds parsed events to Input. The parser tests
// check field values for good text, and for bad text a message that starts with the line number.
// The playback test parses a small script, feeds it frame by frame through the engine fixture, and
// records what Input reports after each frame.
TEST(InputScriptFormat, ReadsEveryEventWithCommentsAndBlankLines) {
    const std::string text =
        "# first start\n"
        "\n"
        "  3 click 0 719\n"
        "3 key Return down\n"
        "4 key RightArrow up\n"
        "7 text \"say \\\"hi\\\" \\\\ o/\"\n"
        "9 screenshot shots/first start.png\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(engine::ParseInputScript(text, script, error)) << error;
    // Seven lines make five events, as the comment and the blank line yield none.
    ASSERT_EQ(script.events.size(), 5u);
    const auto& e = script.events;
    EXPECT_EQ(e[0].kind, InputScriptEvent::Kind::Click);
    EXPECT_EQ(e[0].frame, 3);
    EXPECT_EQ(e[0].x, 0);
    EXPECT_EQ(e[0].y, 719);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].key, KeyCode::Return);
    EXPECT_TRUE(e[1].down);
    EXPECT_EQ(e[2].key, KeyCode::RightArrow);
    EXPECT_FALSE(e[2].down);
    // Inside quotes, a backslash before a quote or another backslash is dropped and the character
    // after it kept.
    EXPECT_EQ(e[3].text, "say \"hi\" \\ o/");
    EXPECT_EQ(e[4].kind, InputScriptEvent::Kind::Screenshot);
    // The file name runs to the end of the line, so it needs no quotes around its space.
    EXPECT_EQ(e[4].text, "shots/first start.png");
    EXPECT_EQ(script.lastFrame(), 9);
}

TEST(InputScriptFormat, TheFirstBadLineIsNamedWithWhatIsWrong) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"x click 1 1", "not a frame number"},
        {"-1 click 1 1", "not a frame number"},
        {"5", "missing"},
        {"5 tap 1 1", "unknown event \"tap\""},
        {"5 click 1", "two whole numbers"},
        {"5 click 1 2 3", "two whole numbers"},
        {"5 click 1280 0", "outside the 1280 x 720 frame"},
        {"5 click 0 720", "outside"},
        {"5 click -1 0", "outside"},
        {"5 key Enter down", "unknown key \"Enter\""},
        {"5 key None down", "unknown key"},
        {"5 key Return pressed", "down or NAME up"},
        {"5 text hello", "quoted"},
        {"5 text \"open", "closing quote"},
        {"5 text \"a\" b", "after the closing quote"},
        {"5 text \"\\n\"", "unknown escape"},
        {"5 screenshot", "needs a file"},
        {"1 click 1 1", "comes before frame 4"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        // The tested line is the third, between valid ones. The event at frame 4 lets the frame 5
        // cases pass the order check, while "1 click 1 1" fails it.
        const std::string text = "# header\n4 key Tab down\n" + std::string(c.line) + "\n9 key Tab up\n";
        EXPECT_FALSE(engine::ParseInputScript(text, script, error)) << c.line;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
        EXPECT_TRUE(script.events.empty());
    }
}

class InputScriptPlay : public EngineFixture {};

TEST_F(InputScriptPlay, AClickIsDownAtItsFrameAndUpTheNextKeysAndTextAsFed) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(engine::ParseInputScript("1 click 100 20\n1 key Tab down\n2 key Tab up\n2 text \"ab\"\n", script, error));
    engine::InputScriptPlayer player(script);
    struct Seen {
        bool mouseDown, mouseUp, tabDown, tabUp;
        std::string text;
    };
    std::vector<Seen> seen;
    for (long frame = 0; !player.Done(frame); ++frame) {
        // Events must be fed before the frame runs, so that the sample taken after it shows them.
        player.BeforeFrame(frame);
        RunFrames(1);
        seen.push_back({engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButtonUp(0),
                        engine::Input::GetKeyDown(KeyCode::Tab), engine::Input::GetKeyUp(KeyCode::Tab),
                        engine::Input::inputString()});
        if (frame == 1) {
            EXPECT_EQ(engine::Input::mousePosition().x, 100.0f);
            EXPECT_EQ(engine::Input::mousePosition().y, 720.0f - 1.0f - 20.0f);   // rows from the bottom
        }
    }
    // Frames 0 to 2 reach the last event, and the player then asks for kTailFrames more before it
    // is done.
    ASSERT_EQ(seen.size(), 2u + 1u + engine::InputScriptPlayer::kTailFrames);
    EXPECT_FALSE(seen[0].mouseDown);
    EXPECT_TRUE(seen[1].mouseDown && seen[1].tabDown);
    // The script has no release for the mouse: the click at frame 1 brings its own at frame 2.
    EXPECT_TRUE(seen[2].mouseUp && seen[2].tabUp);
    EXPECT_EQ(seen[2].text, "ab");
    // Button changes last a single frame, so the first tail frame shows neither.
    EXPECT_FALSE(seen[3].mouseUp || seen[3].mouseDown);
}

} // namespace
