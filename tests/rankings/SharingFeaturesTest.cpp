// The editor's screenshot and the other-games list: the screenshot's states and timings, its
// file in the data folder and the share sheet; the list's reading, its icons' files and what
// is stored, against a loopback more-games host.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/EncryptedPlayerPrefs.h"
#include "core/WebClientFixture.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/Screen.h"
#include "garage/CameraRotate.h"
#include "platform/ShareSheet.h"
#include "rankings/DownloadMoreGames.h"
#include "rankings/ScreenShot.h"
#include "support/WebPump.h"

namespace {

using engine::GameObject;

// Adds the share sheet and the encrypted preferences to the web client's setup. Both keep static
// state, so they are reset on each side of every test; otherwise a share or a stored list from one
// test would count in the next.
class SharingFeaturesTest : public WebClientFixture {
protected:
    void SetUp() override {
        WebClientFixture::SetUp();
        platform::ShareSheet::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        platform::ShareSheet::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        WebClientFixture::TearDown();
    }
    // Steps the fixture's clock in sixtieths of a second until the condition holds. It returns
    // false if that does not happen within the limit, so callers wrap it in ASSERT_TRUE.
    bool Until(const std::function<bool()>& done) { return StepUntil(*clock, done, 5000, 1.0 / 60.0); }
};

TEST_F(SharingFeaturesTest, TheScreenshotFlashesWritesAPngInsideTheDataFolderAndSharesItAlone) {
    auto* rig = GameObject::Create("rig")->AddComponent<CameraRotate>();
    rig->inputEnabled = false;   // as in the editor
    auto* button = GameObject::Create("prepareScreenShot");
    auto* view = GameObject::Create("ScreenShotView");
    view->SetActive(false);
    auto* flash = GameObject::Create("Flash");
    flash->SetActive(false);
    // The component gets its lists and its flash object before the first frame runs. The button is
    // to be hidden and the view shown, which is why the view and the flash start inactive.
    auto* shot = GameObject::Create("ScreenShot")->AddComponent<ScreenShot>();
    shot->hideGui.emplace_back(button);
    shot->showGui.emplace_back(view);
    shot->screenShotAnimation = flash;
    RunFrames(1);

    // The clock then runs to 0.45 s, 0.55 s and 1.25 s after the prepare. The first two points
    // bracket the 0.5 s wait for the view; by the third the flash has ended and the click flag is
    // free again.
    shot->PrepareScreenShot();
    EXPECT_TRUE(shot->screenshotclick);
    shot->PrepareScreenShot();   // ignored while preparing
    RunSeconds(0.45);
    EXPECT_TRUE(button->activeSelf()) << "without the editor the view waits 0.5 s";
    RunSeconds(0.1);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(view->activeSelf());
    EXPECT_TRUE(flash->activeSelf());
    RunSeconds(0.7);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_FALSE(shot->screenshotclick);
    // The share may come later than the end of the flash, so the test waits for an entry in the
    // sheet before it reads the file.
    ASSERT_TRUE(Until([] { return !platform::ShareSheet::shared().empty(); }));

    const std::string path = engine::Application::persistentDataPath() + "/screenshot.jpg";
    EXPECT_EQ(ScreenShot::FilePath(), path);
    std::string bytes;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(path, bytes)) << "inside the data folder";
    // A PNG signature is eight bytes long: 0x89, the letters PNG, then four more. The size check
    // asks for content beyond it, and the next check skips the first byte to read the letters.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    const auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(picture);
    // The decoded picture has the full screen's size, so nothing is cropped or scaled on the way
    // to the file.
    EXPECT_EQ(picture->width, engine::Screen::width());
    EXPECT_EQ(picture->height, engine::Screen::height());
    // One entry also proves that the second prepare was ignored; had it run, the sheet would hold
    // two. The empty text and url show that the picture is shared with nothing beside it.
    ASSERT_EQ(platform::ShareSheet::shared().size(), 1u);
    EXPECT_EQ(platform::ShareSheet::shared().front().filePath, path);
    EXPECT_TRUE(platform::ShareSheet::shared().front().text.empty());
    EXPECT_TRUE(platform::ShareSheet::shared().front().url.empty());

    // Closing puts the view back and leaves the orbit camera's input as the prepare found it.
    shot->CloseScreenShot();
    RunFrames(1);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(view->activeSelf());
    // The rig's input was off before the prepare, so it must be off now. A close that simply
    // switched input on would fail here.
    EXPECT_FALSE(rig->inputEnabled);
}

TEST_F(SharingFeaturesTest, OtherGamesRepliesReadWholeOrNotAtAll) {
    // A missing field is accepted and a field of the wrong kind rejects the whole reply. So {"id":
    // 8} without a title counts as a game and {} reads as an empty list, while a text id, a
    // numeric title, an id too large for 32 bits or an entry that is no record gives no reply at
    // all.
    struct Case {
        std::string body;
        bool read;
        std::size_t games;
    } cases[] = {
        {R"({"data": [{"id": 7, "eng_title": "A", "link": "https://x"}, {"id": 8}]})", true, 2},
        {R"({"data": []})", true, 0},
        {R"({})", true, 0},
        {R"({"data": [{"id": "7"}]})", false, 0},
        {R"({"data": [{"id": 7, "eng_title": 5}]})", false, 0},
        {R"({"data": [{"id": 99999999999}]})", false, 0},
        {R"({"data": {"id": 7}})", false, 0},
        {R"({"data": [3]})", false, 0},
        {"not json", false, 0},
    };
    for (const Case& c : cases) {
        const auto reply = DownloadMoreGames::ReadReply(c.body);
        // The body is printed on failure because the cases have no names.
        EXPECT_EQ(reply.has_value(), c.read) << c.body;
        if (reply) {
            EXPECT_EQ(reply->data.size(), c.games) << c.body;
        }
    }
    // Icons are named inside the data folder whatever the title says.
    const std::string folder = engine::Application::persistentDataPath() + "/";
    for (const char* title : {"../evil", "a/b\\c", "..\\..\\x", "Zanthar Rally"}) {
        const std::string path = DownloadMoreGames::IconPath(title);
        // rfind with position 0 matches at the very start or not at all, so this is a prefix test.
        // What follows the folder must hold neither kind of slash, which leaves a plain file name
        // directly inside it.
        ASSERT_EQ(path.rfind(folder, 0), 0u) << title;
        EXPECT_EQ(path.substr(folder.size()).find('/'), std::string::npos) << path;
        EXPECT_EQ(path.substr(folder.size()).find('\\'), std::string::npos) << path;
    }
    // Titles with nothing usable in them give an empty path, not a path to the folder itself.
    EXPECT_EQ(DownloadMoreGames::IconPath(""), "");
    EXPECT_EQ(DownloadMoreGames::IconPath(".."), "");
}

TEST_F(SharingFeaturesTest, TheListAndItsIconsAreStoredOnceAndAnUnreadableListIsNot) {
    // The text is kept in a variable because the stored value is later compared with it character
    // by character. The first title tries to climb out of the folder, the second is an ordinary
    // name.
    const std::string list =
        nlohmann::json{{"data", {{{"id", 1}, {"eng_title", "../evil"}}, {{"id", 2}, {"eng_title", "Harbour"}}}}}.dump();
    server.On("/more_games/getmoregames", LoopbackReply::Ok(list));
    // Four bytes per pixel, so 8 by 6 needs 192 bytes. The unequal sides let the stored width and
    // height be told apart further down.
    engine::Picture icon{8, 6, std::vector<std::uint8_t>(8 * 6 * 4, 200)};
    const auto png = engine::ImageCodec::EncodePNG(icon);
    server.On("/more_games/getimage", LoopbackReply::Ok(std::string(png.begin(), png.end()), "image/png"));
    auto* first = GameObject::Create("DownloadMoreGames")->AddComponent<DownloadMoreGames>();
    RunFrames(1);   // the first starts its download; one starting beside it stays idle
    auto* second = GameObject::Create("DownloadMoreGames")->AddComponent<DownloadMoreGames>();
    // A Ref turns false once its object is destroyed. The downloader destroys itself when it is
    // done, so the test uses that as the end signal; the raw pointers must not be used for it.
    engine::Ref<DownloadMoreGames> a(first), b(second);
    ASSERT_TRUE(Until([&] { return !a; }));
    EXPECT_EQ(server.Count("/more_games/getmoregames"), 1) << "the second one stays idle";
    EXPECT_TRUE(b);
    // What is stored is the host's text as received, not a rewritten form of it.
    EXPECT_EQ(EncryptedPlayerPrefs::GetString(DownloadMoreGames::kStoredKey, ""), list);
    const std::string folder = engine::Application::persistentDataPath() + "/";
    std::string bytes;
    EXPECT_TRUE(engine::AtomicFile::ReadAll(DownloadMoreGames::IconPath("../evil"), bytes));
    EXPECT_TRUE(engine::AtomicFile::ReadAll(DownloadMoreGames::IconPath("Harbour"), bytes));
    // The path the raw title would have led to, one level above the data folder. It has to be
    // missing although the icon was written under its cleaned name.
    EXPECT_FALSE(engine::AtomicFile::ReadAll(folder + "../evil.png", bytes)) << "nothing outside the data folder";
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("Harbour_w", 0), 8);
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("Harbour_h", 0), 6);
    // The icons are asked for by game id in the order of the list, so the first request carries id
    // 1.
    EXPECT_EQ(server.RequestsTo("/more_games/getimage").front().Field("game_id"), "1");

    // The same list again: nothing is fetched after it.
    engine::DestroyImmediate(second->gameObject());
    // The idle second one is gone by now, so this one is free to start its own download.
    engine::Ref<DownloadMoreGames> again(GameObject::Create("DownloadMoreGames")->AddComponent<DownloadMoreGames>());
    ASSERT_TRUE(Until([&] { return !again; }));
    // Still the two icon requests of the first run: a list equal to the stored one ends the work
    // before the icons.
    EXPECT_EQ(server.Count("/more_games/getimage"), 2);

    // An unreadable list is not stored, so the next run reads again.
    server.On("/more_games/getmoregames", LoopbackReply::Ok(R"({"data": [{"id": "x"}]})"));
    engine::Ref<DownloadMoreGames> broken(GameObject::Create("DownloadMoreGames")->AddComponent<DownloadMoreGames>());
    ASSERT_TRUE(Until([&] { return !broken; }));
    // The broken reply finished the run but left the earlier good list in place.
    EXPECT_EQ(EncryptedPlayerPrefs::GetString(DownloadMoreGames::kStoredKey, ""), list);
}

} // namespace
