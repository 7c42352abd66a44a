// Watching an online match as a player reaches it: two scripted players (matchpeer) play soccer
// in a room of the development server; from the garage the room browser lists the room with its
// watch button drawn, and the button takes this player into the running match as a watcher,
// without a car of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <functional>
#include <string>

#include "GarageStartFixture.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/JoinWatchButton.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "multiplayer/PhotonHostIcon.h"
#include "race_view/cameras/SpectatorGui.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/cameras/WatcherGui.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Quaternion.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "multiplayer/NetworkRigidbody.h"
#include "session/GameSession.h"
#include "support/ChildProcess.h"

namespace {

constexpr double kWait = 60.0;

class WatchPlaythrough : public GarageStartFixture {
protected:
    ChildProcess red, blue;

    void TearDown() override {
        red.Kill(SIGKILL);
        blue.Kill(SIGKILL);
        engine::RenderSystem::SetEnabled(true);
        GarageStartFixture::TearDown();
    }
    void StartPeers() {
        const std::string peer = ChildProcess::BuiltTool("matchpeer");
        ASSERT_FALSE(peer.empty());
        ASSERT_TRUE(red.Start({peer, "--servers", serverSettingsFile, "--name", "Rania", "--create", "--soccer", "--team",
                               "red", "--cars", "2", "--limit", "600"}));
        ASSERT_FALSE(red.WaitForLine("joined", kWait).empty());
        ASSERT_TRUE(blue.Start({peer, "--servers", serverSettingsFile, "--name", "Bodhi", "--join", "--soccer", "--team",
                                "blue", "--cars", "2", "--limit", "600"}));
        ASSERT_FALSE(blue.WaitForLine("joined", kWait).empty());
        ASSERT_FALSE(red.WaitForLine("go", kWait).empty()) << Said(red);
    }
    static std::string Said(ChildProcess& p) {
        p.Drain();
        std::string all;
        for (const auto& line : p.Lines()) all += line + "\n";
        return all.size() > 6000 ? all.substr(all.size() - 6000) : all;
    }
    // Frames of this game while the peers play on, at most realSeconds of real time.
    bool Alongside(const std::function<bool()>& done, double realSeconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // The web rooms the game heard of, for a failure's message.
    static std::string Listed() {
        std::string text = std::to_string(NetworkLobby::WebRooms.size()) + " rooms:";
        for (const auto& r : NetworkLobby::WebRooms) {
            if (!r) continue;
            text += " " + r->GameId + " " + std::to_string(r->ActorNr) + "/" + std::to_string(r->CreateOptions.MaxPlayers) + " {";
            for (const auto& e : r->CreateOptions.CustomProperties)
                if (const auto* k = std::get_if<std::string>(&e.key)) {
                    text += *k;
                    if (const bool* b = std::get_if<bool>(&e.value)) text += *b ? "=true" : "=false";
                    if (const double* d = std::get_if<double>(&e.value)) text += "=" + std::to_string(*d);
                    text += " ";
                }
            text += "}";
        }
        return text + " game version " + std::to_string(NetworkLobby::version);
    }
    // Press at (x, y), move by (dx, dy) frame pixels (y down) over several frames, release.
    void DragView(int x, int y, int dx, int dy) {
        const float x0 = static_cast<float>(x), y0 = static_cast<float>(kHeight - 1 - y);
        engine::Input::SetMousePosition(x0, y0);
        engine::Input::SetMouseButton(0, true);
        Step();
        for (int i = 1; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10.0f;
            engine::Input::SetMousePosition(x0 + t * static_cast<float>(dx), y0 - t * static_cast<float>(dy));
            Step();
        }
        engine::Input::SetMouseButton(0, false);
        Step();
    }
    // Whether enough pixels of the region changed between two frames.
    static bool Differs(const engine::Picture& a, const engine::Picture& b, PixelRect r) {
        int changed = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const Rgb pa = At(a, x, y), pb = At(b, x, y);
                if (std::abs(pa.r - pb.r) + std::abs(pa.g - pb.g) + std::abs(pa.b - pb.b) > 60) ++changed;
            }
        return changed > r.w * r.h / 20;
    }
    // The shown one of several objects of one name (the watcher's tips each have a "GotIt").
    static engine::GameObject* ShownNamed(const std::string& name) {
        for (auto* g : engine::AllGameObjects(true))
            if (g->name() == name && !g->destroyPending() && g->activeInHierarchy()) return g;
        return nullptr;
    }
    static JoinWatchButton* ShownWatchButton() {
        for (int k = 0; k < 7; ++k) {
            engine::GameObject* cell = Live("Cell" + std::to_string(k));
            auto* icon = cell ? cell->GetComponent<PhotonHostIcon>() : nullptr;
            if (icon && icon->watchButton && icon->watchButton->gameObject()->activeInHierarchy()) return icon->watchButton.get();
        }
        return nullptr;
    }
};

TEST_F(WatchPlaythrough, FromTheRoomBrowserIntoARunningMatchAsAWatcher) {
    StartPeers();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ClickObject("OnlineButton"));
    ASSERT_TRUE(Alongside([] { return ShownWatchButton() != nullptr; }, kWait)) << "no watch button; " << Listed();
    RunSeconds(1.5);   // the rows grow in
    JoinWatchButton* watch = ShownWatchButton();
    ASSERT_TRUE(watch);
    const engine::Picture browser = Frame();
    const auto watchRect = ObjectRect(watch->gameObject()->name());
    ASSERT_TRUE(watchRect);
    EXPECT_TRUE(RectHasInk(browser, *watchRect, kTextInk)) << "the watch button's label";
    KeepShot(browser, "BRIMHALT_KEEP_SHOTS", "watch_browser.png");
    ClickOn(watch->gameObject());
    engine::RenderSystem::SetEnabled(false);
    ASSERT_TRUE(Alongside([] { return ActiveScene() == "SoccerDrift" && GameRoomService::Client().InRoom(); }, kWait))
        << ActiveScene() << " gui state " << NetworkLobby::guiState << " client "
        << platform::StateName(GameRoomService::Client().State()) << " room " << GameRoomService::Client().RoomName();
    EXPECT_EQ(GameRoomService::Client().RoomName(), "match");
    EXPECT_TRUE(PropertyOr<bool>(GameRoomService::Client().LocalPlayer().customProperties, "watcher", false));
    RunSeconds(3.0);
    ASSERT_TRUE(GameSession::Instance);
    for (const auto& car : GameSession::Instance->cars)
        EXPECT_FALSE(car && car->owner && car->owner->isLocal) << "a watcher has no car of its own";
    engine::RenderSystem::SetEnabled(true);

    // A first-time watcher reads a tip; its button opens the spectator's screen.
    const bool tipped = Alongside([] { return ShownNamed("GotIt") || Shown("SpectatorGui"); }, kWait);
    if (!tipped) {
        for (const auto& e : log.Entries()) std::fprintf(stderr, "LOG %s\n", e.message.c_str());
    }
    ASSERT_TRUE(tipped) << ActiveScene();
    if (engine::GameObject* gotIt = ShownNamed("GotIt")) ClickOn(gotIt);
    ASSERT_TRUE(Alongside([] { return Shown("SpectatorGui") && Shown("ViewButton"); }, kWait));
    RunSeconds(0.5);
    const engine::Picture spectator = Frame();
    KeepShot(spectator, "BRIMHALT_KEEP_SHOTS", "watch_spectator.png");
    EXPECT_TRUE(RectHasInk(spectator, ObjectRect("ViewButton").value_or(PixelRect{}), kTextInk));

    // Two presses of the view button reach the free view.
    ASSERT_TRUE(ClickObject("ViewButton"));
    Step(2);
    ASSERT_TRUE(ClickObject("ViewButton"));
    Step(2);
    ASSERT_TRUE(SpectatorGui::instance);
    EXPECT_EQ(SpectatorGui::instance->cameraView, SpectatorGui::CameraView::FreeView);
    EXPECT_TRUE(RectHasInk(Frame(), ObjectRect("ViewButton").value_or(PixelRect{}), kTextInk)) << "the free view's name";

    // In the free view a mouse drag over the picture turns it.
    ASSERT_TRUE(SoccerCamera::Instance);
    const engine::Quaternion before = SoccerCamera::Instance->transform()->rotation();
    const PixelRect middle{440, 120, 400, 200};   // clear of the screens' controls and the chat
    const engine::Picture still = Frame();
    DragView(500, 420, 400, 0);
    RunSeconds(0.5);
    const engine::Picture turned = Frame();
    KeepShot(turned, "BRIMHALT_KEEP_SHOTS", "watch_free_view.png");
    EXPECT_GT(engine::Quaternion::Angle(before, SoccerCamera::Instance->transform()->rotation()), 5.0f);
    EXPECT_TRUE(Differs(still, turned, middle)) << "the picture did not turn";

    // The drone button swaps in the watcher's screen, drawn from its own camera.
    ASSERT_TRUE(ClickObject("DroneButton"));
    ASSERT_TRUE(Alongside([] { return Shown("WatcherGui") && Shown("TargetButton"); }, 10.0));
    EXPECT_FALSE(Shown("SpectatorGui"));
    EXPECT_FALSE(Shown("ViewButton"));
    RunSeconds(0.5);
    const engine::Picture watcher = Frame();
    KeepShot(watcher, "BRIMHALT_KEEP_SHOTS", "watch_watcher.png");
    engine::GameObject* viewCamera = Live("ViewCamera");
    ASSERT_TRUE(viewCamera);
    EXPECT_TRUE(viewCamera->GetComponent<engine::Camera>()->enabled());
    EXPECT_GT(CountContrast(watcher, middle), 200) << "the watcher's camera draws the arena";
    EXPECT_TRUE(RectHasInk(watcher, ObjectRect("TargetButton").value_or(PixelRect{}), kTextInk));

    // The target button goes from the ball to a player's car and names its driver.
    ASSERT_TRUE(ClickObject("TargetButton"));
    Step(2);
    const std::string target = LabelText("TargetLabel");
    ASSERT_TRUE(target == "Rania" || target == "Bodhi") << target;
    const engine::Picture named = Frame();
    KeepShot(named, "BRIMHALT_KEEP_SHOTS", "watch_target.png");
    EXPECT_TRUE(RectHasInk(named, ObjectRect("TargetLabel").value_or(PixelRect{}), kTextInk));

    // A like for that car reaches its driver's machine with this player's name.
    const std::string nickname = PlayerPrefsWrapper::GetString("playerName", "");
    ASSERT_FALSE(nickname.empty());
    ASSERT_TRUE(Shown("LikeButton"));
    ASSERT_TRUE(ClickObject("LikeButton"));
    ChildProcess& owner = target == "Rania" ? red : blue;
    std::string got;
    Alongside([&] {
        owner.Drain();
        for (const auto& line : owner.Lines())
            if (line.rfind("log IGotLike  sender == " + nickname, 0) == 0) got = line;
        return !got.empty();
    }, kWait);
    EXPECT_FALSE(got.empty()) << Said(owner);
    EXPECT_FALSE(Shown("LikeButton")) << "one like a car";

    ASSERT_TRUE(ClickObject("SpectatorButton"));
    EXPECT_TRUE(Alongside([] { return Shown("SpectatorGui") && !Shown("WatcherGui"); }, 10.0));
    RunSeconds(0.5);
    const engine::Picture back = Frame();
    KeepShot(back, "BRIMHALT_KEEP_SHOTS", "watch_spectator_again.png");
    EXPECT_TRUE(RectHasInk(back, ObjectRect("ViewButton").value_or(PixelRect{}), kTextInk));
}

} // namespace
