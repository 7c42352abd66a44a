// The built game program, run as a player's machine runs it: headless against the development
// server, driven by an input script, its screenshots read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/CrashReports.h"
#include "engine/ImageCodec.h"
#include "engine/PlayerPrefs.h"
#include "menus/CheckLanguage.h"
#include "ui/LanguageCode.h"
#include "support/ChildProcess.h"
#include "support/SourceDir.h"
#include "support/TempDir.h"

namespace {

bool OneColour(const engine::Picture& p) {
    for (std::size_t i = 4; i + 3 < p.rgba.size(); i += 4)
        if (p.rgba[i] != p.rgba[0] || p.rgba[i + 1] != p.rgba[1] || p.rgba[i + 2] != p.rgba[2]) return false;
    return true;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

class BrimhaltProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        brimhalt = ChildProcess::BuiltTool("brimhalt");
        ASSERT_FALSE(brimhalt.empty()) << "build the brimhalt target";
        std::filesystem::create_directories(dir.File("server"));
        std::filesystem::create_directories(dir.File("game"));
        settings = dir.File("server/servers.json");
        devserver.withStderr = true;
        ASSERT_TRUE(devserver.StartRoomServer(dir.File("server"), settings));
    }
    // Runs the program in the test's folder; its exit status (-1 when it had to be stopped).
    int Run(std::vector<std::string> args) {
        std::vector<std::string> argv{brimhalt};
        argv.insert(argv.end(), args.begin(), args.end());
        game.withStderr = true;
        game.workDir = dir.path();
        if (!game.Start(argv)) return -1;
        const int status = game.Wait(240.0);
        if (status < 0) game.Kill(SIGKILL);
        return status;
    }

    // A returning player's data folder: the language was chosen before.
    void SeedLanguageChoice() {
        engine::Application::SetPersistentDataPath(dir.File("game"));
        engine::PlayerPrefs::ResetForTests();
        ASSERT_NE(CheckLanguage::FlagKey(), "LanguageSelected");   // the game's version is read
        engine::PlayerPrefs::SetInt(CheckLanguage::FlagKey(), 1);
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::ResetForTests();
        engine::Application::SetPersistentDataPath(dir.path());
    }
    // The smoke script's screenshots: 1280 x 720 pictures, the later one not blank.
    void ExpectSmokeShots() {
        for (const char* shot : {"smoke_first.png", "smoke_later.png"}) {
            std::vector<std::uint8_t> bytes;
            ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File(shot), bytes)) << shot;
            const auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
            ASSERT_TRUE(picture) << shot;
            EXPECT_EQ(picture->width, 1280);
            EXPECT_EQ(picture->height, 720);
            // The first screen is drawn once the splash has its look; the garage is drawn today.
            if (std::string(shot) == "smoke_later.png") {
                EXPECT_FALSE(OneColour(*picture)) << shot << " is blank";
            }
        }
    }
    // A window on SDL's offscreen driver: no display needed. The video and sound drivers SDL
    // loads keep a few allocations of their own to the end, which the leak check would report.
    int RunInWindow(const std::string& renderer) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const char* before = std::getenv("ASAN_OPTIONS");
        const std::string kept = before ? before : "";
        setenv("ASAN_OPTIONS", (kept.empty() ? std::string("detect_leaks=0") : kept + ":detect_leaks=0").c_str(), 1);
        std::vector<std::string> args{"--data", dir.File("game"), "--servers", settings, "--input-script",
                                      SourceDir() + "/tests/app/smoke.script"};
        if (!renderer.empty()) args.push_back(renderer);
        const int status = Run(args);
        unsetenv("SDL_VIDEODRIVER");
        if (before) setenv("ASAN_OPTIONS", kept.c_str(), 1);
        else unsetenv("ASAN_OPTIONS");
        return status;
    }

    TempDir dir;
    ChildProcess devserver, game;
    std::string brimhalt, settings;
};

// A new player's start from the keyboard, the chooser to the garage: every screenshot drawn,
// the choice stored.
TEST_F(BrimhaltProgramTest, AFirstStartFromTheKeyboardReachesTheGarage) {
    const int status = Run({"--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/first_start.script"});
    ASSERT_EQ(status, 0) << Joined(game.Lines());
    std::vector<engine::Picture> shots;
    for (const char* shot : {"first_start_chooser.png", "first_start_splash.png", "first_start_garage.png"}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File(shot), bytes)) << shot;
        const auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
        ASSERT_TRUE(picture) << shot;
        EXPECT_FALSE(OneColour(*picture)) << shot << " is blank";
        shots.push_back(*picture);
    }
    EXPECT_NE(shots[0].rgba, shots[2].rgba) << "the garage looks like the chooser";
    engine::Application::SetPersistentDataPath(dir.File("game"));
    engine::PlayerPrefs::ResetForTests();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CheckLanguage::FlagKey(), 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language", -1), static_cast<int>(LanguageCode::AR));
    engine::PlayerPrefs::ResetForTests();
    engine::Application::SetPersistentDataPath(dir.path());
}

// A returning player's start: the language was chosen before, so the run goes on to the
// splash and the garage.
TEST_F(BrimhaltProgramTest, AScriptedHeadlessRunWritesItsScreenshots) {
    SeedLanguageChoice();
    const int status = Run({"--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/smoke.script"});
    ASSERT_EQ(status, 0) << Joined(game.Lines());
    ExpectSmokeShots();
}

// Two against two from the garage by mouse and keys: the soccer arena opens with its four
// cars, and the match is drawn and played.
TEST_F(BrimhaltProgramTest, AScriptedTwoAgainstTwoMatchOpensTheArenaAndPlays) {
    SeedLanguageChoice();
    const int status = Run({"--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/two_against_two.script"});
    const std::string out = Joined(game.Lines());
    ASSERT_EQ(status, 0) << out;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File("two_against_two_match.png"), bytes));
    const auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(picture);
    // The pitch's green fills the lower half of the frame.
    int green = 0;
    for (int y = picture->height / 2; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            const std::uint8_t* px = &picture->rgba[(static_cast<std::size_t>(y) * picture->width + x) * 4];
            green += px[1] > px[0] + 30 && px[1] > px[2] + 30 ? 1 : 0;
        }
    EXPECT_GT(green, picture->width * picture->height / 8) << "no pitch in the match's screenshot";
    // The two-against-two HUD: the red team's score box left of the clock, the blue one right.
    const auto at = [&](int x, int y) { return &picture->rgba[(static_cast<std::size_t>(y) * picture->width + x) * 4]; };
    const std::uint8_t* red = at(488, 52);
    const std::uint8_t* blue = at(792, 52);
    EXPECT_GT(red[0], red[2] + 60) << "red score box";
    EXPECT_GT(blue[2], blue[0] + 60) << "blue score box";
    // The match runs to its clock's end: the game-over card with both teams' boards.
    bytes.clear();
    ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File("two_against_two_end.png"), bytes));
    const auto end = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(end);
    const auto endAt = [&](int x, int y) { return &end->rgba[(static_cast<std::size_t>(y) * end->width + x) * 4]; };
    EXPECT_GT(endAt(300, 120)[0], endAt(300, 120)[2] + 60) << "red team's board";
    EXPECT_GT(endAt(950, 120)[2], endAt(950, 120)[0] + 60) << "blue team's board";
}

// A scripted run logs in to the local social network and opens the invite tab: the stand-in
// answered the login and the friends' lists.
TEST_F(BrimhaltProgramTest, AScriptedGarageRunLogsInToTheSocialNetwork) {
    SeedLanguageChoice();
    const int status = Run({"--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/social.script"});
    ASSERT_EQ(status, 0) << Joined(game.Lines());
    devserver.Drain();
    const std::string served = Joined(devserver.Lines());
    EXPECT_NE(served.find("POST /BrimhaltSocial/login 200"), std::string::npos) << served;
    EXPECT_NE(served.find("GET /BrimhaltSocial/me 200"), std::string::npos) << served;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File("social_invite.png"), bytes));
    const auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(OneColour(*picture));
}

// A store car bought with coins in the garage: the stand-in sold it and the game keeps the
// owned item it answered with.
TEST_F(BrimhaltProgramTest, AScriptedGarageRunBuysAStoreCar) {
    SeedLanguageChoice();
    const int status = Run({"--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/garage_buy.script"});
    ASSERT_EQ(status, 0) << Joined(game.Lines());
    // The game keeps the owned items the stand-in answered its refresh with: the car is one.
    bool kept = false;
    std::string seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.File("game"))) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t at = bytes.find("ProductID"); at != std::string::npos; at = bytes.find("ProductID", at + 1)) {
            const std::string near = bytes.substr(at, 40);
            seen += near + "\n";
            kept = kept || near.find("jqs_jetfire") != std::string::npos;
        }
    }
    EXPECT_TRUE(kept) << "owned items kept: " << seen << Joined(game.Lines());
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File("garage_buy_bought.png"), bytes));
    const auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(OneColour(*picture));
}

// A scripted garage run watches a coin video on the local advert placeholder, then leaves a free
// drive through the exit video.
TEST_F(BrimhaltProgramTest, AScriptedGarageRunWatchesACoinVideo) {
    SeedLanguageChoice();
    const int status = Run({"--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/adverts.script"});
    ASSERT_EQ(status, 0) << Joined(game.Lines());
    const auto shot = [&](const char* name) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(engine::AtomicFile::ReadAll(dir.File(name), bytes)) << name;
        return engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
    };
    // The video covers the whole garage in its dark placeholder; the paid coins' dialog follows.
    const auto video = shot("adverts_video.png");
    ASSERT_TRUE(video);
    for (const auto& [x, y] : {std::pair{40, 40}, std::pair{1240, 680}, std::pair{100, 600}}) {
        const std::uint8_t* p = &video->rgba[(static_cast<std::size_t>(y) * video->width + x) * 4];
        EXPECT_LT(p[0] + p[1] + p[2], 90) << x << "," << y;
    }
    const auto paid = shot("adverts_paid.png");
    ASSERT_TRUE(paid);
    EXPECT_FALSE(OneColour(*paid));
    // The exit video covers the pause menu; after its close the garage has its interface up:
    // the orange "Single Player" button at the foot of the frame.
    const auto exitVideo = shot("adverts_exit_video.png");
    ASSERT_TRUE(exitVideo);
    const std::uint8_t* corner = &exitVideo->rgba[(static_cast<std::size_t>(40) * exitVideo->width + 40) * 4];
    EXPECT_LT(corner[0] + corner[1] + corner[2], 90);
    const auto garage = shot("adverts_exit_garage.png");
    ASSERT_TRUE(garage);
    const std::uint8_t* button = &garage->rgba[(static_cast<std::size_t>(600) * garage->width + 100) * 4];
    EXPECT_GT(button[0], button[2] + 80) << "the garage's interface is hidden";
}

// A first start to the competition board, an ended competition with its winners' pictures and
// last week's results, by a script.
TEST_F(BrimhaltProgramTest, AScriptedFirstStartShowsTheCompetitionsAndLastWeeksResults) {
    const int status = Run({"--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/leaderboards.script"});
    ASSERT_EQ(status, 0) << Joined(game.Lines());
    std::vector<engine::Picture> shots;
    for (const char* shot : {"leaderboards_competition.png", "leaderboards_previous.png", "leaderboards_last_week.png"}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File(shot), bytes)) << shot;
        const auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
        ASSERT_TRUE(picture) << shot;
        EXPECT_FALSE(OneColour(*picture)) << shot << " is blank";
        shots.push_back(*picture);
    }
    EXPECT_NE(shots[0].rgba, shots[1].rgba) << "previous showed the same competition";
    const auto at = [](const engine::Picture& p, int x, int y) { return &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4]; };
    // The first winner's picture (a bright ring) and the own row of last week (the secondary blue).
    const std::uint8_t* winner = at(shots[1], 470, 140);
    EXPECT_GT(winner[0] + winner[1] + winner[2], 300) << "no winner picture";
    const std::uint8_t* own = at(shots[2], 700, 190);
    EXPECT_GT(own[2], own[0] + 60) << "no own row of last week";
}

// A first start to the club screens by a script: a club founded, reopened on its page, an
// event created; the stand-in answered the search, the creation and the event.
TEST_F(BrimhaltProgramTest, AScriptedFirstStartFoundsAClubAndRunsItsEvent) {
    // The stand-in's log is read while the game runs, so its pipe never fills.
    game.withStderr = true;
    game.workDir = dir.path();
    ASSERT_TRUE(game.Start({brimhalt, "--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/clubs.script"}));
    int status = -1;
    for (int i = 0; i < 1200 && status < 0; ++i) {
        status = game.Wait(0.2);
        devserver.Drain();
    }
    if (status < 0) game.Kill(SIGKILL);
    ASSERT_EQ(status, 0) << Joined(game.Lines());
    for (const char* shot : {"clubs_join.png", "clubs_pin.png", "clubs_face.png", "clubs_event.png"}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File(shot), bytes)) << shot;
        const auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
        ASSERT_TRUE(picture) << shot;
        EXPECT_FALSE(OneColour(*picture)) << shot << " is blank";
    }
    devserver.Drain();
    const std::string log = Joined(devserver.Lines());
    for (const char* page : {"club_search_2.jsp 200", "club_create.jsp 200", "event_upgrade.jsp 200"})
        EXPECT_NE(log.find(page), std::string::npos) << page;
}

// The same walk in a window drawn by the CPU rasteriser, on the real clock.
TEST_F(BrimhaltProgramTest, AScriptedWindowRunWithTheCpuRendererWritesItsScreenshots) {
    SeedLanguageChoice();
    ASSERT_EQ(RunInWindow("--cpu-renderer"), 0) << Joined(game.Lines());
    ExpectSmokeShots();
}

// And with OpenGL (on EGL, or the CPU where no context can be made): the file shows the window.
TEST_F(BrimhaltProgramTest, AScriptedOpenGlWindowRunWritesItsScreenshots) {
    SeedLanguageChoice();
    ASSERT_EQ(RunInWindow(""), 0) << Joined(game.Lines());
    ExpectSmokeShots();
}

TEST_F(BrimhaltProgramTest, ABadScriptLineStopsTheStartNamingTheLine) {
    const std::string script = dir.File("bad.script");
    std::ofstream(script) << "# fine\n1 key Tab down\n2 click 2000 10\n3 screenshot never.png\n";
    const int status = Run({"--headless", "--data", dir.File("game"), "--input-script", script});
    EXPECT_EQ(status, 2);
    const std::string out = Joined(game.Lines());
    EXPECT_NE(out.find("line 3: "), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.png")));
}

// A crash of the real program: it still ends by the signal and leaves one report for the next start.
TEST_F(BrimhaltProgramTest, KilledBySigsegvItEndsBySigsegvWithOneReport) {
    game.withStderr = true;
    game.workDir = dir.path();
    ASSERT_TRUE(game.Start({brimhalt, "--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/crash_wait.script"}));
    for (int i = 0; i < 1200 && !std::filesystem::exists(dir.File("crash_ready.png")); ++i)
        ASSERT_EQ(game.Wait(0.05), -1) << Joined(game.Lines());
    ASSERT_TRUE(std::filesystem::exists(dir.File("crash_ready.png")));
    game.Kill(SIGSEGV);
    EXPECT_EQ(game.ExitStatus(), 128 + SIGSEGV);
    engine::Application::SetPersistentDataPath(dir.File("game"));
    const auto reports = engine::CrashReports::List();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text.substr(0, reports[0].text.find('\n')), "SIGSEGV");
    engine::Application::SetPersistentDataPath(dir.path());
}

TEST_F(BrimhaltProgramTest, HelpListsTheOptionsAndSucceeds) {
    EXPECT_EQ(Run({"--help"}), 0);
    const std::string out = Joined(game.Lines());
    EXPECT_NE(out.find("--input-script FILE"), std::string::npos) << out;
    EXPECT_NE(out.find("--screenshot FILE"), std::string::npos) << out;
    EXPECT_NE(out.find("--platform android|iphone"), std::string::npos) << out;
    EXPECT_NE(out.find("--fake-wheel"), std::string::npos) << out;
    EXPECT_NE(out.find("--dev "), std::string::npos) << out;
}

TEST_F(BrimhaltProgramTest, AHeadlessRunWithTheFakeWheelEndsWell) {
    ChildProcess run;
    run.withStderr = true;
    run.workDir = dir.path();
    ASSERT_TRUE(run.Start({brimhalt, "--headless", "--fake-wheel", "--frames", "240", "--data", dir.File("game"), "--servers",
                           settings}));
    EXPECT_EQ(run.Wait(240.0), 0) << Joined(run.Lines());
}

// The desktop is the default; a phone is chosen by name, anything else stops the start.
TEST_F(BrimhaltProgramTest, PlatformTakesAPhonesNameOnly) {
    const struct Case { const char* name; int status; } cases[] = {{"android", 0}, {"iphone", 0}, {"desktop", 2}};
    for (const Case& c : cases) {
        ChildProcess run;
        run.withStderr = true;
        run.workDir = dir.path();
        ASSERT_TRUE(run.Start({brimhalt, "--headless", "--frames", "3", "--data", dir.File("game"), "--servers", settings,
                               "--platform", c.name}));
        const int status = run.Wait(240.0);
        const std::string out = Joined(run.Lines());
        EXPECT_EQ(status, c.status) << c.name << "\n" << out;
        EXPECT_EQ(out.find("--platform takes android or iphone") != std::string::npos, c.status == 2) << out;
    }
}

} // namespace
