// The real program against the stand-in: a returning player's scripted run shares the game
// from the garage's tell-a-friend panel through the share sheet, and the stand-in counts
// the share; the paint editor's screenshot button leaves its picture in the data folder and
// offers it on the sheet.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "engine/PlayerPrefs.h"
#include "menus/CheckLanguage.h"
#include "profile/PostGameDataReturn.h"
#include "support/ChildProcess.h"
#include "support/SourceDir.h"
#include "support/TempDir.h"
#include "tools/devserver/Database.h"

namespace sharing_program {

std::string AllLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The screenshot as a picture (none when missing or unreadable); kept in the folder
// BRIMHALT_KEEP_SHARE_SHOTS names.
std::optional<engine::Picture> Shot(const TempDir& dir, const std::string& name) {
    if (const char* keep = std::getenv("BRIMHALT_KEEP_SHARE_SHOTS"); keep && std::filesystem::exists(dir.File(name)))
        std::filesystem::copy_file(dir.File(name), std::filesystem::path(keep) / std::filesystem::path(name).filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    std::vector<std::uint8_t> bytes;
    if (!engine::AtomicFile::ReadAll(dir.File(name), bytes)) return std::nullopt;
    return engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
}

// Pixels of the rectangle within tolerance of the colour (each channel).
int CountNear(const engine::Picture& p, int x0, int y0, int w, int h, int r, int g, int b, int tolerance = 30) {
    int n = 0;
    for (int y = y0; y < y0 + h && y < p.height; ++y)
        for (int x = x0; x < x0 + w && x < p.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
            if (std::abs(p.rgba[i] - r) <= tolerance && std::abs(p.rgba[i + 1] - g) <= tolerance && std::abs(p.rgba[i + 2] - b) <= tolerance) ++n;
        }
    return n;
}

// Every link id the stand-in counted a share for, with its count.
std::vector<std::pair<std::string, int>> CountedShares(const std::string& databasePath) {
    std::vector<std::pair<std::string, int>> shares;
    devserver::Database db;
    std::string error;
    if (!db.Open(databasePath, error)) return shares;
    db.Read([&] {
        auto q = db.Prepare("SELECT totals FROM game_totals");
        while (q.Step())
            if (auto totals = ReadPostGameDataReturn(q.Text(0)); totals && totals->achivements)
                for (const auto& [id, count] : totals->achivements->share_clicked) shares.emplace_back(id, count);
        return true;
    });
    return shares;
}

TEST(SharingProgram, AScriptedGarageRunSharesTheGameAndTakesTheEditorsScreenshot) {
    TempDir dir;
    const std::string brimhalt = ChildProcess::BuiltTool("brimhalt");
    ASSERT_FALSE(brimhalt.empty()) << "build the brimhalt target";
    std::filesystem::create_directories(dir.File("server"));
    std::filesystem::create_directories(dir.File("game"));
    const std::string settings = dir.File("server/servers.json");
    ChildProcess devserver;
    devserver.withStderr = true;
    ASSERT_TRUE(devserver.StartRoomServer(dir.File("server"), settings));

    // A returning player: the language was chosen before.
    engine::Application::SetPersistentDataPath(dir.File("game"));
    engine::PlayerPrefs::ResetForTests();
    engine::PlayerPrefs::SetInt(CheckLanguage::FlagKey(), 1);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::ResetForTests();
    engine::Application::SetPersistentDataPath(dir.path());

    ChildProcess game;
    game.withStderr = true;
    game.workDir = dir.path();
    ASSERT_TRUE(game.Start({brimhalt, "--headless", "--data", dir.File("game"), "--servers", settings, "--input-script",
                            SourceDir() + "/tests/app/sharing.script"}));
    const int status = game.Wait(240.0);
    if (status < 0) game.Kill(SIGKILL);
    ASSERT_EQ(status, 0) << AllLines(game.Lines());
    for (const char* name : {"sharing_panel.png", "sharing_sheet.png", "sharing_shared.png", "sharing_profile.png", "sharing_editor.png",
                             "sharing_offered.png", "sharing_closed.png"})
        EXPECT_TRUE(Shot(dir, name)) << name;

    // After "Mail" the garage keeps its interface and the panel (the orange Customise and
    // Share buttons); the editor's picture is offered on the sheet (its pale panel).
    const auto shared = Shot(dir, "sharing_shared.png");
    ASSERT_TRUE(shared);
    EXPECT_GT(CountNear(*shared, 1010, 520, 200, 36, 232, 134, 25), 2000) << "the garage's Customise button is gone";
    EXPECT_GT(CountNear(*shared, 760, 612, 140, 34, 232, 134, 25), 1500) << "the panel's Share button is gone";
    const auto offered = Shot(dir, "sharing_offered.png");
    ASSERT_TRUE(offered);
    EXPECT_GT(CountNear(*offered, 340, 480, 600, 140, 237, 237, 242, 12), 40000) << "no share sheet for the picture";

    // The screenshot is inside the data folder, the screen's size in PNG bytes; none beside it.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File("game/screenshot.jpg"), bytes));
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    const auto picture = Shot(dir, "game/screenshot.jpg");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1280);
    EXPECT_EQ(picture->height, 720);
    EXPECT_FALSE(std::filesystem::exists(dir.File("gamescreenshot.jpg")));

    // The stand-in counted the invitation's share once, under its link id.
    devserver.Kill(SIGTERM);
    const auto shares = CountedShares(dir.File("server") + "/" + devserver::Database::FileName());
    ASSERT_EQ(shares.size(), 1u) << AllLines(game.Lines());
    EXPECT_EQ(shares.front().first.size(), 36u) << shares.front().first;
    EXPECT_EQ(shares.front().second, 1);
}

} // namespace sharing_program
