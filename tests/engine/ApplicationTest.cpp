/*
 * Checks the process-wide settings the engine keeps as statics: its folders, command line,
 * platform, quit request, screen and system information. That state outlives a test, so the
 * fixture resets Application before and after each of its tests, while the screen and system tests
 * have no fixture and call their own resets. Environment variables are process-wide too, so tests
 * that change them go through a guard that puts the old values back when it leaves scope. Folders
 * that are made on first use lie below a temporary root.
 */
#include <gtest/gtest.h>
#include "support/SourceDir.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "support/LogCapture.h"
#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "support/TempDir.h"

using engine::Application;
using engine::RuntimePlatform;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const std::optional<std::string>& value) {
        // The old value is saved at the first Set of a name only. A loop that sets HOME four times
        // would otherwise save its own third value and bring that back at the end.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied at once, since getenv's pointer may not survive the setenv below.
            // No value means the variable was not set, which differs from set but empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            // A variable that was absent is removed again; an empty text would leave it present.
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }
};

} // namespace

TEST_F(ApplicationTest, DataFolderPrecedenceAndCreatedOnFirstUse) {
    TempDir root;
    ScopedEnv env;
    const std::string home = root.File("home");
    struct Case {
        const char* what;
        std::optional<std::string> explicitPath, brimhaltData, xdg;
        std::string expected;
    };
    // The rows go from the weakest source to the strongest, each keeping the weaker ones set, so
    // every row shows its new source winning: XDG_DATA_HOME over HOME, BRIMHALT_DATA over both,
    // the explicit path over all. The first two get a folder of the program's own appended; the
    // last two are taken as they stand.
    const Case cases[] = {
        {"home", std::nullopt, std::nullopt, std::nullopt, home + "/.local/share/brimhalt"},
        {"xdg", std::nullopt, std::nullopt, root.File("xdg"), root.File("xdg") + "/brimhalt"},
        {"env", std::nullopt, root.File("env"), root.File("xdg"), root.File("env")},
        {"explicit", root.File("cli"), root.File("env"), root.File("xdg"), root.File("cli")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a clean state, so an answer kept from the row before cannot pass
        // for its own.
        Application::ResetForTests();
        env.Set("HOME", home);
        env.Set("BRIMHALT_DATA", c.brimhaltData);
        env.Set("XDG_DATA_HOME", c.xdg);
        if (c.explicitPath) Application::SetPersistentDataPath(*c.explicitPath);
        // This must come before the path is asked for: it shows that reading the path, not setting
        // it, creates the folder.
        EXPECT_FALSE(std::filesystem::exists(c.expected));
        EXPECT_EQ(Application::persistentDataPath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

TEST_F(ApplicationTest, CacheFollowsAnExplicitDataFolder) {
    TempDir root;
    ScopedEnv env;
    env.Set("BRIMHALT_DATA", std::nullopt);
    Application::SetPersistentDataPath(root.File("data"));
    // With no cache path set, the cache is a subfolder of the data folder, made when asked for. A
    // cache path set later replaces it.
    EXPECT_EQ(Application::temporaryCachePath(), root.File("data") + "/cache");
    EXPECT_TRUE(std::filesystem::is_directory(root.File("data/cache")));
    Application::SetTemporaryCachePath(root.File("elsewhere"));
    EXPECT_EQ(Application::temporaryCachePath(), root.File("elsewhere"));
}

TEST_F(ApplicationTest, CommandLineSetsTheDataFolder) {
    TempDir root;
    LogCapture log;
    const std::string dir = root.File("d1");
    // The count passed includes the program name. The unrelated switch in front shows that parsing
    // goes on past it to the folder.
    const char* spaced[] = {"brimhalt", "--windowed", "--data", dir.c_str()};
    EXPECT_TRUE(Application::ApplyCommandLine(4, spaced));
    EXPECT_EQ(Application::persistentDataPath(), dir);

    // The joined text needs a name of its own, because the array below keeps only a pointer into
    // it.
    const std::string joined = "--data=" + root.File("d2");
    const char* equals[] = {"brimhalt", joined.c_str()};
    EXPECT_TRUE(Application::ApplyCommandLine(2, equals));
    EXPECT_EQ(Application::persistentDataPath(), root.File("d2"));

    const char* missing[] = {"brimhalt", "--data"};
    // A switch with its value missing fails and leaves the folder set before it in place.
    EXPECT_FALSE(Application::ApplyCommandLine(2, missing));
    EXPECT_EQ(Application::persistentDataPath(), root.File("d2"));
    // The capture spans the whole test, so one error also means that the two good command lines
    // logged none.
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(ApplicationTest, ContentFolderFromEnvironmentOrSourceTree) {
    ScopedEnv env;
    env.Set("BRIMHALT_CONTENT", std::nullopt);
    EXPECT_EQ(Application::dataPath(), SourceDir() + "/content");
    // There is no reset between the two reads, so a changed variable must show at the next call.
    env.Set("BRIMHALT_CONTENT", "/opt/brimhalt/content");
    EXPECT_EQ(Application::dataPath(), "/opt/brimhalt/content");
}

TEST_F(ApplicationTest, PlatformDecidesMobileAndEditor) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);   // the desktop, until a phone is chosen
    // The flags after each platform are mobile, then editor. They are not opposites: the desktop
    // player is neither.
    const std::tuple<RuntimePlatform, bool, bool> cases[] = {
        {RuntimePlatform::Android, true, false},
        {RuntimePlatform::IPhonePlayer, true, false},
        {RuntimePlatform::LinuxPlayer, false, false},
        {RuntimePlatform::WindowsEditor, false, true},
    };
    for (auto [platform, mobile, editor] : cases) {
        Application::SetPlatform(platform);
        EXPECT_EQ(Application::isMobilePlatform(), mobile) << engine::RuntimePlatformName(platform);
        EXPECT_EQ(Application::isEditor(), editor) << engine::RuntimePlatformName(platform);
    }
}

TEST_F(ApplicationTest, QuitIsARequestTheLoopReads) {
    EXPECT_FALSE(Application::quitRequested());
    // Quit records the request and the exit code and returns; the test runs on, and a reset
    // withdraws the request.
    Application::Quit(3);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 3);
    Application::ResetForTests();
    EXPECT_FALSE(Application::quitRequested());
}

TEST(ScreenTest, SafeAreaIsTheWholeScreenUntilSet) {
    engine::Screen::ResetForTests();
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 720);
    EXPECT_EQ(engine::Screen::dpi(), 160.0f);
    engine::Screen::SetResolution(2400, 1080, true);
    EXPECT_EQ(engine::Screen::safeArea(), (engine::ScreenRect{0, 0, 2400, 1080}));
    engine::Screen::SetSafeArea({88, 0, 2224, 1080});
    // Setting a resolution again must not widen a safe area that was set by hand. Here it runs
    // from 88 to 88 + 2224 = 2312 of 2400, so 88 pixels stay free on either side.
    engine::Screen::SetResolution(2400, 1080, true);
    EXPECT_EQ(engine::Screen::safeArea(), (engine::ScreenRect{88, 0, 2224, 1080}));
    engine::Screen::ResetForTests();
    EXPECT_EQ(engine::Screen::safeArea(), (engine::ScreenRect{0, 0, 1280, 720}));
}

TEST(SystemInfoTest, DesktopDefaultsDescribeThisMachineAndAreSettable) {
    engine::SystemInfo::ResetForTests();
    EXPECT_EQ(engine::SystemInfo::deviceType(), engine::DeviceType::Desktop);
    EXPECT_STREQ(engine::DeviceTypeName(engine::SystemInfo::deviceType()), "Desktop");
    EXPECT_GE(engine::SystemInfo::processorCount(), 1);
    EXPECT_GT(engine::SystemInfo::systemMemorySize(), 0);
    EXPECT_FALSE(engine::SystemInfo::operatingSystem().empty());
    EXPECT_FALSE(engine::SystemInfo::supportsGyroscope());
    const std::string id = engine::SystemInfo::deviceUniqueIdentifier();
    // An empty identifier is accepted; the length is checked only when the machine gives one.
    if (!id.empty()) {
        EXPECT_EQ(id.size(), 40u);
    }
    engine::SystemInfo::ResetForTests();
    EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), id) << "stable for the machine";

    engine::SystemInfo::SetDeviceType(engine::DeviceType::Handheld);
    engine::SystemInfo::SetDeviceModel("samsung SM-A125F");
    engine::SystemInfo::SetSystemMemorySize(2811);
    EXPECT_STREQ(engine::DeviceTypeName(engine::SystemInfo::deviceType()), "Handheld");
    EXPECT_EQ(engine::SystemInfo::deviceModel(), "samsung SM-A125F");
    EXPECT_EQ(engine::SystemInfo::systemMemorySize(), 2811);
    // With no fixture to do it, this keeps the handheld values from reaching later tests in the
    // same process.
    engine::SystemInfo::ResetForTests();
}
