// Two game processes meet through the online menu's screens: the first makes a room on the
// test track through the create page; the second, the program run by its own input script,
// finds it in the room browser, joins it and says it is ready; the first starts the match and
// both drive on the test track with each other's car.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "GarageStartFixture.h"
#include "engine/ImageCodec.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "session/GameSession.h"
#include "support/SourceDir.h"

namespace {

class OnlinePlayProcess : public GarageStartFixture {
protected:
    ChildProcess second;
    std::string folder;

    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
    }
    void TearDown() override {
        second.Kill(SIGKILL);
        if (const char* keep = std::getenv("BRIMHALT_KEEP_SECOND"); keep && !folder.empty())
            std::filesystem::copy(folder, keep, std::filesystem::copy_options::recursive |
                                                    std::filesystem::copy_options::overwrite_existing);
        engine::RenderSystem::SetEnabled(true);
        GarageStartFixture::TearDown();
    }

    static platform::RoomClient& Client() { return GameRoomService::Client(); }
    static platform::RoomPlayer* Other() {
        for (platform::RoomPlayer* p : Client().Players())
            if (p->actor != Client().LocalPlayer().actor) return p;
        return nullptr;
    }

    void StartSecond() {
        folder = data->File("second");
        std::filesystem::create_directories(folder);
        second.withStderr = true;
        second.workDir = folder;
        ASSERT_TRUE(second.Start({ChildProcess::BuiltTool("brimhalt"), "--headless", "--data", folder, "--servers",
                                  serverSettingsFile, "--input-script", SourceDir() + "/tests/app/online_join.script"}));
    }

    // Frames of this game while the second runs on its own, at most realSeconds of real time.
    bool StepAlongside(const std::function<bool()>& done, double realSeconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Step();
            second.WaitForLine("\x01", kFrameTime);   // no line starts so: it only reads
        }
        return done();
    }

    std::string SecondLog() {
        second.Drain();
        std::string all;
        for (const auto& line : second.Lines()) all += line + "\n";
        return all.size() > 12000 ? all.substr(all.size() - 12000) : all;
    }

    std::optional<engine::Picture> SecondShot(const std::string& name) {
        std::ifstream file(folder + "/" + name, std::ios::binary);
        if (!file.good()) return std::nullopt;
        const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return engine::ImageCodec::Decode(png, 4u << 20);
    }
};

TEST_F(OnlinePlayProcess, TwoGamesMeetThroughTheRoomBrowserAndDriveTogether) {
    // The first: the online menu, the create page, one against one on the test track.
    ASSERT_TRUE(ClickObject("OnlineButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("photon_multiplayer_hosts"); }, 20.0));
    ASSERT_TRUE(ClickObject("CreateTab"));
    ASSERT_TRUE(StepUntil([] { return Shown("photon_CreateRoom") && Shown("TestTrack"); }, 20.0));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("Mode0"));
    ASSERT_TRUE(ClickObject("TestTrack"));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("TestTrack"));
    ASSERT_TRUE(StepUntil([] { return Client().InRoom() && Shown("photon_multiplayer_players"); }, 30.0));

    // The second finds the room in its browser, joins and is ready.
    StartSecond();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepAlongside([] { return Other() != nullptr; }, 240.0)) << SecondLog();
    ASSERT_TRUE(StepAlongside([] {
        platform::RoomPlayer* other = Other();
        return other && PropertyOr<bool>(other->customProperties, "readyToStart", false);
    }, 240.0)) << SecondLog();
    ASSERT_TRUE(StepAlongside([] {
        engine::GameObject* row = Live("Player1");
        engine::Transform* ready = row ? row->transform()->Find("ReadyLabel") : nullptr;
        return ready && ready->gameObject()->activeInHierarchy();
    }, 10.0));
    const engine::Picture frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "online_process_players.png");
    const auto row = ObjectRect("Player1");
    ASSERT_TRUE(row);
    EXPECT_TRUE(RectHasInk(frame, {row->x + 40, row->y, row->w / 2, row->h}, kTextInk)) << "the second's row is not drawn";

    // The first starts: both load the test track, each with the other's car.
    ASSERT_TRUE(ClickObject("StartButton"));
    engine::RenderSystem::SetEnabled(false);
    ASSERT_TRUE(StepAlongside([] { return ActiveScene() == "TestTrack"; }, 240.0)) << SecondLog();
    ASSERT_TRUE(StepAlongside([] { return GameSession::Instance && GameSession::Instance->cars.size() >= 2; }, 240.0))
        << SecondLog();
    ASSERT_TRUE(StepAlongside([&] { return second.pid() < 0 || second.Wait(0.0) >= 0; }, 300.0)) << SecondLog();
    engine::RenderSystem::SetEnabled(true);
    EXPECT_EQ(ActiveScene(), "TestTrack");
    RunSeconds(1.0);
    const engine::Picture onTrack = Frame();
    KeepShot(onTrack, "BRIMHALT_KEEP_SHOTS", "online_process_first_match.png");
    EXPECT_GT(CountContrast(onTrack, {0, 240, 1280, 300}), 2000) << "the first draws no road";

    const auto rooms = SecondShot("online_join_rooms.png");
    ASSERT_TRUE(rooms) << "the second took no photograph of its room list";
    KeepShot(*rooms, "BRIMHALT_KEEP_SHOTS", "online_process_second_rooms.png");
    EXPECT_TRUE(RectHasInk(*rooms, {40, 240, 500, 64}, kTextInk)) << "the first's room is not listed";
    const auto match = SecondShot("online_join_match.png");
    ASSERT_TRUE(match) << "the second took no photograph of the match";
    KeepShot(*match, "BRIMHALT_KEEP_SHOTS", "online_process_second_match.png");
    EXPECT_GT(CountContrast(*match, {0, 240, 1280, 300}), 2000) << "the second draws no road";
}

} // namespace
