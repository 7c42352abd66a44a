// Quick match as two players on one machine play it: the first from this garage by the
// keyboard, the second as the program run by its own input script; they meet in one room and
// both load its level. The second quits and the first plays on alone; when the development
// server stops, the first is back in the garage and told so. The soccer and free-roam entries,
// alone on the server, make their own rooms and load the level.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <filesystem>
#include <string>

#include "GarageStartFixture.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIKeyNavigation.h"
#include "core/PlayerPrefsWrapper.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "support/LogCapture.h"
#include "support/SourceDir.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingMultiLevel.h"

namespace {

constexpr Rgb kSecondary{57, 95, 171};   // an available entry's tile as drawn

const char* const kOnlineEntries[] = {"QuickPlayButton", "SoccerPlayButton", "FreePlayButton"};

class QuickMatchPlaythrough : public GarageStartFixture {
protected:
    ChildProcess second;
    LogCapture log;
    std::string Logged() const {
        std::string all;
        for (const auto& e : log.Entries()) all += e.message + "\n";
        return all.size() > 20000 ? all.substr(all.size() - 20000) : all;
    }

    // The stand-in with its inbox server, as the region search waits for the inbox.
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
    }

    void TearDown() override {
        second.Kill(SIGKILL);
        engine::RenderSystem::SetEnabled(true);
        GarageStartFixture::TearDown();
    }

    static platform::RoomClient& Client() { return GameRoomService::Client(); }
    static std::string RoomTrack() { return PropertyOr<std::string>(Client().RoomProperties(), "gameTrack", ""); }
    // The other player of the room, or null.
    static platform::RoomPlayer* Other() {
        for (platform::RoomPlayer* p : Client().Players())
            if (p->actor != Client().LocalPlayer().actor) return p;
        return nullptr;
    }

    // The program as a second player: its own data folder, this game's servers, its script.
    void StartSecond() {
        const std::string folder = data->File("second");
        std::filesystem::create_directories(folder);
        second.withStderr = true;
        second.workDir = folder;
        ASSERT_TRUE(second.Start({ChildProcess::BuiltTool("brimhalt"), "--headless", "--data", folder, "--servers",
                                  serverSettingsFile, "--input-script",
                                  SourceDir() + "/tests/app/quick_match_second.script"}));
    }

    // Frames of this game while the second runs on its own, never ahead of real time: the
    // second plays at the real pace, and a match run ahead would block late joins before it
    // arrives. The second's output is read while waiting. At most realSeconds of real time.
    bool StepAlongside(const std::function<bool()>& done, double realSeconds) {
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration<double>(realSeconds);
        long frames = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double ahead = static_cast<double>(frames + 1) * kFrameTime - elapsed;
            if (ahead > 0.0) {
                second.WaitForLine("\x01", ahead);   // no line starts so: it only reads
                continue;
            }
            Step();
            ++frames;
        }
        return done();
    }

    static bool BannerShown(const std::string& key) {
        engine::GameObject* banner = GuiManager::lastLabel.get();
        return banner && !banner->destroyPending() && banner->name().find(key) != std::string::npos;
    }

    std::string SecondLog() {
        second.Drain();
        std::string all;
        for (const auto& line : second.Lines()) all += line + "\n";
        return all;
    }
};

TEST_F(QuickMatchPlaythrough, TwoGaragesMeetInOneRoomAndTheMatchEndsCleanly) {
    // The three online entries are drawn available in the row (the pointer off the row).
    engine::Input::SetMousePosition(640.0f, 360.0f);
    RunSeconds(0.3);
    engine::Picture frame = Frame();
    for (const char* entry : kOnlineEntries) {
        const auto r = ObjectRect(entry);
        ASSERT_TRUE(r) << entry;
        const Rgb tile = At(frame, r->x + 12, r->y + r->h / 2);
        EXPECT_LE(std::abs(tile.r - kSecondary.r) + std::abs(tile.g - kSecondary.g) + std::abs(tile.b - kSecondary.b), 48)
            << entry << ": " << tile.r << "," << tile.g << "," << tile.b;
        EXPECT_TRUE(RectHasInk(frame, {r->x, r->y + r->h * 2 / 3, r->w, r->h / 3}, kTextInk)) << entry << " has no label";
    }
    ASSERT_TRUE(ObjectRect("SoccerTracksButton"));

    // The keyboard: Tab reaches Single player, then the quick match; Space presses it.
    Press(engine::KeyCode::Tab);
    Press(engine::KeyCode::Tab);
    ASSERT_TRUE(engine::UIKeyNavigation::selected());
    ASSERT_EQ(engine::UIKeyNavigation::selected()->name(), "QuickPlayButton");
    Press(engine::KeyCode::Space);

    // The search covers the garage with the online loading screen.
    ASSERT_TRUE(StepUntil([] { return ProgressLoadingMultiLevel::progressBar.get() != nullptr; }, 5.0)) << Logged();
    RunSeconds(0.5);
    ExpectGolden(Frame(), "tests/playthrough/golden/quick_match_search.png", 24, 0.03);

    // Nobody plays yet: the searches find no room, and the first player's own room is made
    // and its level loaded. Nothing reads a picture again until the garage is back.
    engine::RenderSystem::SetEnabled(false);
    ASSERT_TRUE(StepUntil([] { return Client().InRoom() && Client().IsMasterClient() && !RoomTrack().empty() &&
                                      ActiveScene() == RoomTrack(); }, 60.0))
        << ActiveScene();
    const std::string track = RoomTrack();
    EXPECT_TRUE(StepUntil([] { return PropertyOr<bool>(Client().RoomProperties(), "gameIsPlaying", false); }, 5.0));

    // The second player's quick match finds this room and loads its level too.
    StartSecond();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepAlongside([] {
        platform::RoomPlayer* other = Other();
        return other && PropertyOr<bool>(other->customProperties, "gameIsPlaying", false);
    }, 240.0)) << SecondLog() << "this game:\n" << Logged();
    EXPECT_TRUE(PropertyOr<bool>(Other()->customProperties, "gameStarted", false));
    EXPECT_EQ(Client().Players().size(), 2u);

    // The second quits at its script's end; the first stays in its match, the room's master.
    ASSERT_TRUE(StepAlongside([&] { return second.pid() < 0 || second.Wait(0.0) >= 0; }, 240.0)) << SecondLog();
    ASSERT_TRUE(StepUntil([] { return Other() == nullptr; }, 30.0));
    EXPECT_EQ(ActiveScene(), track);
    EXPECT_TRUE(Client().InRoom());
    EXPECT_TRUE(Client().IsMasterClient());

    // The stand-in stops: the match ends in the garage with the connection message shown.
    engine::RenderSystem::SetEnabled(true);
    devserver.Kill(SIGTERM);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && BannerShown("ProblemInConnectingServer"); }, 40.0))
        << ActiveScene();
    Step(2);
    frame = Frame();
    EXPECT_TRUE(RectHasInk(frame, {kWidth / 2 - 300, 110 - 24, 600, 48}, kTextInk)) << "the message is not drawn";
}

} // namespace

namespace {

// The soccer quick match and the free-roam join, alone on the server: each makes its own room
// and loads its level.
TEST_F(QuickMatchPlaythrough, SoccerAndFreeRoamEntriesMakeTheirRoomsAndLoadTheLevel) {
    struct Case {
        const char* button;
        std::int32_t maxPlayers;
        const char* roomType;
    };
    for (const Case& c : {Case{"SoccerPlayButton", 6, ""}, Case{"FreePlayButton", 4, "Free"}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "MainmenuGarage" && ObjectRect(c.button); }, 30.0));
        RunSeconds(0.5);
        ASSERT_TRUE(ClickObject(c.button));
        engine::RenderSystem::SetEnabled(false);   // nothing below reads a picture
        ASSERT_TRUE(StepUntil([] { return Client().InRoom() && !RoomTrack().empty() && ActiveScene() == RoomTrack(); },
                              60.0))
            << ActiveScene();
        const PropertyTable& room = Client().RoomProperties();
        EXPECT_EQ(PropertyOr<std::int32_t>(room, "MaxPlayers", 0), c.maxPlayers);
        EXPECT_EQ(PropertyOr<std::string>(room, "RoomType", "?"), c.roomType);
        EXPECT_TRUE(PropertyOr<bool>(room, "gameIsPlaying", false));
        // Leaving the room takes the player back to the garage for the next entry.
        Client().LeaveRoom();
        engine::RenderSystem::SetEnabled(true);
    }
}

// The soccer entry's corner button opens the track page, and only that.
TEST_F(QuickMatchPlaythrough, TheSoccerTracksButtonOpensTheTrackPage) {
    ASSERT_TRUE(ClickObject("SoccerTracksButton"));
    ASSERT_TRUE(StepUntil([] {
        engine::GameObject* item = Live("TestTrack");
        return item && item->activeInHierarchy();
    }, 5.0));
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameLogicType"), "free");
    RunSeconds(0.5);
    EXPECT_EQ(NetworkLobby::guiState, "") << "the tile under the button took the click too";
}

} // namespace
