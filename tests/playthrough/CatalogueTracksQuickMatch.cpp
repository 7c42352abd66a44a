// The quick match between two game processes on the catalogue's tracks: the first player's
// search makes the room (its track drawn from a seeded choice, so each case gets its own
// track), the second, the program run by its own script, joins it; both stand on the track
// and draw it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "GarageStartFixture.h"
#include "content/tracks/CatalogueTracks.h"
#include "engine/ImageCodec.h"
#include "engine/KeyCode.h"
#include "engine/Random.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/GameRoomService.h"
#include "platform/PropertyTable.h"
#include "platform/RoomClient.h"
#include "support/SourceDir.h"
#include "ui/ProgressLoadingMultiLevel.h"

namespace {

class CatalogueTracksQuickMatch : public GarageStartFixture, public ::testing::WithParamInterface<const char*> {
protected:
    ChildProcess second;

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
    static platform::RoomPlayer* Other() {
        for (platform::RoomPlayer* p : Client().Players())
            if (p->actor != Client().LocalPlayer().actor) return p;
        return nullptr;
    }

    // Frames of this game while the second runs on its own, at most realSeconds of real time.
    bool StepAlongside(const std::function<bool()>& done, double realSeconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Step();
            second.WaitForLine("\x01", kFrameTime);
        }
        return done();
    }

    // The quick match from the garage until this player's own room stands on `track`: each
    // seed draws a track; a room on another is left and the next seed tried.
    void MakeRoomOn(const std::string& track) {
        for (int seed = 1; seed <= 40; ++seed) {
            ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && ObjectRect("QuickPlayButton"); }, 30.0));
            RunSeconds(0.5);
            engine::Random::InitState(seed);
            ASSERT_TRUE(ClickObject("QuickPlayButton"));
            engine::RenderSystem::SetEnabled(false);   // nothing reads a picture until the level is up
            ASSERT_TRUE(StepUntil([] { return Client().InRoom() && Client().IsMasterClient() && !RoomTrack().empty() &&
                                              ActiveScene() == RoomTrack(); }, 60.0))
                << ActiveScene();
            engine::RenderSystem::SetEnabled(true);
            if (RoomTrack() == track) return;
            Client().LeaveRoom();
        }
        FAIL() << "no seed brought " << track;
    }

    static void ExpectTrackDrawn(const engine::Picture& frame, const std::string& who) {
        EXPECT_EQ(frame.width, kWidth) << who;
        EXPECT_FALSE(IsOneColour(frame)) << who;
        EXPECT_GT(CountContrast(frame, {0, 240, 1280, 300}), 2000) << who << ": no road drawn";
    }
};

TEST_P(CatalogueTracksQuickMatch, BothPlayersStandOnTheRoomsTrackAndDrawIt) {
    const std::string track = GetParam();
    MakeRoomOn(track);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(StepUntil([] { return PropertyOr<bool>(Client().RoomProperties(), "gameIsPlaying", false); }, 5.0));

    const std::string folder = data->File("second");
    std::filesystem::create_directories(folder);
    second.workDir = folder;
    ASSERT_TRUE(second.Start({ChildProcess::BuiltTool("brimhalt"), "--headless", "--data", folder, "--servers",
                              serverSettingsFile, "--input-script",
                              SourceDir() + "/tests/playthrough/catalogue_quick_match_second.script"}));
    engine::RenderSystem::SetEnabled(false);
    ASSERT_TRUE(StepAlongside([] {
        platform::RoomPlayer* other = Other();
        return other && PropertyOr<bool>(other->customProperties, "gameIsPlaying", false);
    }, 240.0));
    ASSERT_TRUE(StepAlongside([&] { return second.pid() < 0 || second.Wait(0.0) >= 0; }, 240.0));
    engine::RenderSystem::SetEnabled(true);

    // This player: still on the track, drawing it.
    EXPECT_EQ(ActiveScene(), track);
    RunSeconds(1.0);
    const engine::Picture first = Frame();
    KeepShot(first, "TRACK_SHOTS", "/tmp/track-quick-first-" + track + ".png");
    ExpectTrackDrawn(first, "first");
    // The second: its photograph of the level before it quit.
    std::ifstream file(folder + "/second_on_track.png", std::ios::binary);
    ASSERT_TRUE(file.good()) << "the second took no photograph";
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto picture = engine::ImageCodec::Decode(png, 4u << 20);
    ASSERT_TRUE(picture.has_value());
    KeepShot(*picture, "TRACK_SHOTS", "/tmp/track-quick-second-" + track + ".png");
    ExpectTrackDrawn(*picture, "second");
}

INSTANTIATE_TEST_SUITE_P(Tracks, CatalogueTracksQuickMatch,
                         ::testing::Values("ParkingDrift", "Solvance", "AirportDrift", "SkiZantharDrift"));

} // namespace
