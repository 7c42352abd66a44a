// The developer tools as a player of a development run (--dev) reaches them: the garage's
// developer entry and its tools scene, the race's frame rate and performance panel, and the
// about page's support facts (in every run).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "content/TestCarAI.h"
#include "content/TestTrack.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "menus/RecordSpeaker.h"
#include "platform/Clipboard.h"

namespace {

namespace fs = std::filesystem;

constexpr Rgb kPanelText{245, 245, 240};

// Counts newline characters, not lines of text: "a\nb" gives 1, and a last line without a newline
// at its end is not counted. The limits the about page test sets are in these units.
int Lines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// Runs the game with its working directory in a scratch folder, since the file browser takes its
// root from there and the recorder writes there. Both the directory and the development flag
// belong to the whole process, so TearDown has to put them back for the tests that follow.
class DevToolsPlaythrough : public GarageStartFixture {
protected:
    // As --dev does, with the working directory in a folder of the test's own.
    void BeforeStart() override {
        // Read here and not fixed in place, so a derived fixture can choose the other kind of run
        // in its constructor.
        engine::Application::SetDevelopmentBuild(development);
        home = fs::path(data->path()) / "DevToolsHome";
        fs::create_directories(home / "Music");
        // A decoy: the browser must leave it out of the opened folder. Each temporary stream
        // closes at the end of its statement, so the files are complete before the game starts.
        std::ofstream(home / "notes.txt") << "not a sound";
        const auto header = RecordSpeaker::Header(44, 44100);
        // Only the 44 header bytes are written, so this is a WAV file without any samples.
        std::ofstream(home / "silence.wav", std::ios::binary).write(reinterpret_cast<const char*>(header.data()), 44);
        // Has to be read before the change below, or TearDown would return to the scratch folder.
        previous = fs::current_path();
        fs::current_path(home);
    }

    void TearDown() override {
        GarageStartFixture::TearDown();
        engine::Application::SetDevelopmentBuild(false);
        platform::Clipboard::ResetForTests();
        // Still empty if the setup stopped before saving it; then there is no directory to go back
        // to.
        if (!previous.empty()) fs::current_path(previous);
    }

    // DEVTOOLS_SHOTS=1 keeps the frames the test reads in /tmp.
    static void Save(const engine::Picture& p, const std::string& name) { KeepShot(p, "DEVTOOLS_SHOTS", "/tmp/devtools-" + name + ".png"); }

    bool development = true;
    fs::path home;
    fs::path previous;
};

class PlainRunPlaythrough : public DevToolsPlaythrough {
protected:
    // The constructor body runs before BeforeStart reads the flag, so the game starts as a plain
    // run.
    PlainRunPlaythrough() { development = false; }
};

TEST_F(DevToolsPlaythrough, TheDeveloperEntryOpensTheToolsTheRecorderWritesAndBackLeads) {
    ASSERT_TRUE(Shown("Developer Button"));
    // A missing object gives an empty rectangle here, so an empty optional is not dereferenced.
    EXPECT_TRUE(RectHasInk(Frame(), ObjectRect("Developer Button").value_or(PixelRect{}), kTextInk));
    ASSERT_TRUE(ClickObject("Developer Button"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "DevTools" && Shown("Back"); }, 30.0)) << ActiveScene();
    RunSeconds(1.0);
    const engine::Picture tools = Frame();
    Save(tools, "scene");
    ExpectGolden(tools, "tests/playthrough/golden/dev_tools.png");
    // The browser's root is the working directory; the recorder's corner and the atlas are drawn.
    EXPECT_GT(CountContrast(tools, {420, 0, 200, 75}), 20) << "the folder's button";
    EXPECT_GT(CountContrast(tools, {1080, 0, 200, 200}), 20) << "the recorder's button";
    EXPECT_GT(CountContrast(tools, {0, 0, 400, 400}), 200) << "the atlas";

    // The root opens: its sub-folder and its sound file, not the text file.
    Click(520, 37);
    RunSeconds(0.3);
    const engine::Picture open = Frame();
    Save(open, "open");
    EXPECT_GT(CountContrast(open, {460, 75, 200, 150}), 20) << "the sub-folder and the WAV file";
    EXPECT_LT(CountContrast(open, {460, 230, 200, 70}), 5) << "nothing more";

    // Both clicks land on one spot, the middle of the 200 x 200 corner checked above (1080 + 100,
    // 100): the same button starts and stops the recording.
    Click(1180, 100);   // "Save"
    RunSeconds(0.5);
    Click(1180, 100);   // "Stop"
    RunSeconds(0.3);
    std::string wav;
    ASSERT_TRUE(engine::AtomicFile::ReadAll((home / "recTest.wav").string(), wav));
    // Has to stop the test on a short file, because substr throws when its start lies past the
    // end.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    // In a plain PCM header the data chunk starts at 36: 12 bytes of RIFF header, 8 of chunk
    // header and 16 of format.
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_TRUE(log.Has("rec stop"));

    ASSERT_TRUE(ClickObject("Back"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("Developer Button"); }, 30.0)) << ActiveScene();
    EXPECT_FALSE(Live("FileBrowser")) << "the browser stays with its scene";
}

TEST_F(DevToolsPlaythrough, TheRaceShowsTheFrameRateAndThePanelSwitchesTheComputerCars) {
    StartTimeTrialOnTestTrack();
    // A fatal assertion inside the helper only leaves the helper, so the test has to stop itself.
    if (HasFatalFailure()) return;
    RunSeconds(1.5);
    const engine::Picture frame = Frame();
    Save(frame, "race");
    ASSERT_TRUE(Shown("FrameRateLabel"));
    const std::string fps = LabelText("FrameRateLabel");
    EXPECT_FALSE(fps.empty());
    // Digits only. An empty string would pass this as well, which is why emptiness is checked
    // first.
    EXPECT_EQ(fps.find_first_not_of("0123456789"), std::string::npos) << fps;
    ASSERT_TRUE(Shown("HideAICars"));
    EXPECT_TRUE(RectHasInk(frame, ObjectRect("HideAICars").value_or(PixelRect{}), kPanelText));
    // The label names what the next click does, so it reads "DeActivate Cars" while the cars are
    // on.
    EXPECT_EQ(LabelText(Live("HideAICars")->transform()->Find("Label")->gameObject()), "DeActivate Cars");

    engine::GameObject* car = content::BuildTestCarAI(content::TestTrackStartPosition() + engine::Vector3(0.0f, 0.0f, 12.0f),
                                                      content::TestTrackStartRotation());
    // Holds the car by reference, so the test can ask whether it still exists after the click: the
    // panel must switch it off, not destroy it.
    engine::Ref<engine::GameObject> kept(car);
    RunSeconds(0.2);
    ASSERT_TRUE(ClickObject("HideAICars"));
    RunSeconds(0.2);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->activeSelf());
    EXPECT_EQ(LabelText(Live("HideAICars")->transform()->Find("Label")->gameObject()), "Activate Cars");
    ASSERT_TRUE(ClickObject("HideAICars"));
    RunSeconds(0.2);
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_EQ(LabelText(Live("HideAICars")->transform()->Find("Label")->gameObject()), "DeActivate Cars");
}

TEST_F(DevToolsPlaythrough, TheAboutPageShowsTheSupportFactsAndCopiesThem) {
    ASSERT_TRUE(ClickObject("MoreButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("AboutPage"); }, 3.0));
    RunSeconds(0.3);
    const engine::Picture frame = Frame();
    Save(frame, "about");
    const std::string facts = LabelText("PlayerID");
    EXPECT_GE(Lines(facts), 6);
    EXPECT_NE(facts.find("Version : "), std::string::npos) << facts;
    // The leading newline requires this fact to begin a line of its own.
    EXPECT_NE(facts.find("\nAppVersion : "), std::string::npos) << facts;
    EXPECT_TRUE(RectHasInk(frame, {40, 60, 300, 120}, Rgb{170, 175, 190}, 60)) << "the facts are drawn";
    ASSERT_TRUE(ClickObject("CopyButton"));
    RunSeconds(0.2);
    const std::string copied = platform::Clipboard::GetText();
    EXPECT_EQ(Lines(copied), 8) << copied;
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(copied.rfind("Id : ", 0), 0u) << copied;
}

TEST_F(PlainRunPlaythrough, WithoutTheSwitchNeitherTheEntryNorThePanel) {
    // Checked before the race starts, while the garage is still the active scene.
    EXPECT_FALSE(Live("Developer Button"));
    StartTimeTrialOnTestTrack();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(Live("performanceChecker"));
    EXPECT_FALSE(Live("FrameRateLabel"));
    EXPECT_FALSE(Live("Terrain"));
}

} // namespace
