// The sound file browser on a temporary tree: which files each folder lists, the tree's
// buttons opening and closing folders, unreadable folders, and a file's button playing it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "DevToolsTestKit.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/WebRequest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "menus/FileBrowser.h"
#include "menus/RecordSpeaker.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is written and closed when the statement ends. The
// default text is a single letter, which makes a sound file that cannot be decoded.
void Touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p) << text; }

// A PCM WAV of the given stereo frames (silence).
void WriteWav(const fs::path& p, int frames) {
    // A stereo frame of 16-bit samples takes 4 bytes, and the header is given the length of the
    // whole file with its own 44 bytes included. 4410 frames make 17640 + 44 = 17684 bytes, a
    // tenth of a second at 44100 Hz.
    const std::uint32_t length = 44u + static_cast<std::uint32_t>(frames) * 4u;
    const auto header = RecordSpeaker::Header(length, 44100);
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), 44);
    const std::string samples(static_cast<std::size_t>(frames) * 4, '\0');
    out.write(samples.data(), static_cast<std::streamsize>(samples.size()));
}

// The browser takes the working directory as its root, so each test moves the process into a small
// tree of its own and goes back afterwards.
class FileBrowser : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Click relies on this height of 720 to turn its y round.
        engine::Screen::SetSize(1280, 720);
        root = fs::path(data->path()) / "sounds";
        fs::create_directories(root / "Music" / "Deep");
        fs::create_directories(root / "Voices");
        Touch(root / "b.wav");
        Touch(root / "a.mp3");
        // Matches none of the sound patterns, so it must never show up in a list.
        Touch(root / "notes.txt");
        Touch(root / "Music" / "theme.ogg");
        cwd = std::make_unique<WorkingDirectory>(root);
    }
    void TearDown() override {
        // The browser goes first, while its tree is still the working directory. The old directory
        // is then restored before the base class cleans up, so the process is not left standing in
        // a folder that is being removed.
        if (::FileBrowser::instance) engine::DestroyImmediate(::FileBrowser::instance->gameObject());
        cwd.reset();
        EngineFixture::TearDown();
    }
    ::FileBrowser* Start() {
        engine::GameObject* go = engine::GameObject::Create("Browser");
        // The source does not play by itself, so a playing source later proves that the click
        // started it. It is added before the browser, which shares its object.
        go->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* browser = go->AddComponent<::FileBrowser>();
        RunFrames(1);
        return browser;
    }
    // GUI coordinates: y from the top.
    void Click(float x, float y) {
        // The input system counts y from the bottom of the screen and the GUI from the top, so a
        // click at y 10 becomes 710.
        engine::Input::SetMousePosition(x, 720.0f - y);
        RunFrames(1);
        // Moving, pressing and releasing each get a frame of their own, so the GUI sees the press
        // and the release as separate changes over the same button.
        engine::Input::SetMouseButton(0, true);
        RunFrames(1);
        engine::Input::SetMouseButton(0, false);
        RunFrames(1);
    }
    // The middle of row i, counted from 0 at the root's button. Opening a folder pushes the rows
    // below it down, so an index holds only for the folders open at that moment.
    static float Row(int i) { return ::FileBrowser::kRowHeight * i + ::FileBrowser::kRowHeight / 2; }

    fs::path root;
    std::unique_ptr<WorkingDirectory> cwd;
    DebugLogCapture debugLog;
};

TEST_F(FileBrowser, ListsSoundFilesByPatternOrderAndNothingElse) {
    // Just the folder itself is searched: theme.ogg lies in Music and is missing from the result
    // although its pattern is asked for.
    const auto files = ::FileBrowser::getFiles(root.string(), {"*.mp3", "*.wav", "*.ogg"});
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(fs::path(files[0]).filename(), "a.mp3");
    EXPECT_EQ(fs::path(files[1]).filename(), "b.wav");
    // The patterns are run one after the other and the results joined without removing duplicates,
    // so b.wav is counted for both.
    EXPECT_EQ(::FileBrowser::getFiles(root.string(), {"*.wav", "?.wav"}).size(), 2u) << "a file of two patterns twice";

    struct Case {
        const char *pattern, *name;
        bool matches;
    };
    // A pattern must cover the whole name and respects case. A star takes any number of
    // characters, none included, and a question mark exactly one, so "?.mp3" fails on "ab.mp3".
    const Case cases[] = {{"*.wav", "a.wav", true},   {"*.wav", "a.WAV", false}, {"?.mp3", "ab.mp3", false},
                          {"a*b*c", "axxbyc", true},  {"*", "", true},            {"a?c", "abc", true},
                          {"*.ogg", "x.ogg.txt", false}};
    for (const Case& c : cases) EXPECT_EQ(::FileBrowser::Matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(FileBrowser, TheRootIsTheWorkingDirectoryReadOnceAndOpenedByItsButton) {
    ::FileBrowser* browser = Start();
    EXPECT_EQ(fs::path(browser->currentDirectory.path), fs::current_path());
    EXPECT_TRUE(browser->currentDirectory.filled);
    ASSERT_EQ(browser->currentDirectory.folders.size(), 2u);
    EXPECT_EQ(browser->currentDirectory.patterns, (std::vector<std::string>{"*.mp3", "*.wav", "*.ogg"}));
    // Each folder is filled on its first opening, which keeps the start quick on a large tree.
    EXPECT_FALSE(browser->currentDirectory.folders[0].filled) << "sub-folders are read when opened";

    Click(100, Row(0));   // the root opens: Music, Voices, a.mp3, b.wav
    EXPECT_TRUE(browser->currentDirectory.expanded);
    Click(140, Row(1));   // Music
    ::FileBrowser::Folder& music = browser->currentDirectory.folders[0];
    ASSERT_TRUE(music.filled);
    EXPECT_EQ(music.files.size(), 1u);
    EXPECT_EQ(music.folders.size(), 1u);
    // Drops the messages of the first opening, so that "Fill Start" below could come only from a
    // second read.
    debugLog.Clear();
    Click(140, Row(1));   // closed
    EXPECT_FALSE(music.expanded);
    Click(140, Row(1));   // open again: not read again, nothing doubled
    EXPECT_TRUE(music.expanded);
    EXPECT_FALSE(debugLog.Contains("Fill Start"));
    EXPECT_EQ(music.folders.size(), 1u);
    std::vector<std::string> all;
    // Collects from the read folders at every depth: a.mp3 and b.wav from the root plus theme.ogg
    // from Music.
    browser->currentDirectory.GetFiles(all);
    EXPECT_EQ(all.size(), 3u);
}

TEST_F(FileBrowser, AnUnreadableFolderIsLoggedAndLeftOut) {
    // A link to itself cannot be opened by anyone; a folder without rights, by all but root.
    fs::create_directory_symlink(root / "Circle", root / "Circle");
    // The superuser can read a folder whatever its rights, so the locked case is tried only for
    // other users.
    const bool locks = geteuid() != 0;
    if (locks) {
        fs::create_directories(root / "Locked");
        fs::permissions(root / "Locked", fs::perms::none);
    }
    ::FileBrowser* browser = Start();
    // The root has been read by now. The rights are given back at once so that the tree can be
    // deleted after the test.
    if (locks) fs::permissions(root / "Locked", fs::perms::owner_all);
    // Only Music and Voices remain, so a folder that cannot be opened is dropped while its parent
    // is read, before anyone clicks on it.
    EXPECT_EQ(browser->currentDirectory.folders.size(), 2u);
    EXPECT_TRUE(debugLog.Contains("Circle"));
    if (locks) {
        EXPECT_TRUE(debugLog.Contains("Locked"));
    }
}

// Back leads to the root, which holds Music, which holds Back again. Reading the whole tree ahead
// would go round this loop, so a folder's content must wait for its click.
TEST_F(FileBrowser, ALoopOfLinksIsReadOnlyWhenOpened) {
    fs::create_directory_symlink(root, root / "Music" / "Back");
    ::FileBrowser* browser = Start();
    Click(100, Row(0));
    Click(140, Row(1));   // Music: Back, Deep and theme.ogg, none of them read yet
    const ::FileBrowser::Folder& music = browser->currentDirectory.folders[0];
    ASSERT_EQ(music.folders.size(), 2u);
    EXPECT_FALSE(music.folders[0].filled);
}

TEST_F(FileBrowser, AFileButtonPlaysTheFileAndABrokenOneLogsTheError) {
    // Replaces the one-letter b.wav from SetUp with a file that can be decoded.
    WriteWav(root / "b.wav", 4410);
    ::FileBrowser* browser = Start();
    Click(100, Row(0));
    Click(140, Row(4));   // b.wav, below Music, Voices and a.mp3
    // The file is loaded in the background, so each round waits for the request and then runs a
    // frame to let the browser take the result. The loop ends on success or on the first error,
    // and after 100 rounds at the latest. The text must be spelled as the browser logs it.
    for (int i = 0; i < 100 && !debugLog.Contains("Loaded file successfuly") && debugLog.Errors() == 0; ++i) {
        engine::WebRequest::WaitForNetwork(2.0);
        RunFrames(1);
    }
    EXPECT_TRUE(debugLog.Contains("Loaded file successfuly"));
    auto* source = browser->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source->clip);
    // The count is per channel: 4410 for the stereo file, not 8820.
    EXPECT_EQ(source->clip->samples(), 4410);
    EXPECT_TRUE(source->isPlaying());

    // The success message of b.wav would otherwise satisfy or spoil the checks on the broken file.
    debugLog.Clear();
    Click(140, Row(3));   // a.mp3 holds one letter
    for (int i = 0; i < 100 && debugLog.Errors() == 0; ++i) {
        engine::WebRequest::WaitForNetwork(2.0);
        RunFrames(1);
    }
    EXPECT_EQ(debugLog.Errors(), 1);
    EXPECT_FALSE(debugLog.Contains("Loaded file successfuly"));
}

} // namespace
