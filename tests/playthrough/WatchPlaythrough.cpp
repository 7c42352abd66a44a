// Watching an online match as a player reaches it: two scripted players (matchpeer) play soccer
// in a room of the development server; from the garage the room browser lists the room with its
// watch button drawn, and the button takes this player into the running match as a watcher,
// without a car of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>

#include "GarageStartFixture.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/JoinWatchButton.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "multiplayer/PhotonHostIcon.h"
#include "race_view/cameras/SpectatorGui.h"
#include "race_view/cameras/WatcherGui.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "multiplayer/NetworkRigidbody.h"
#include "session/GameSession.h"
#include "support/ChildProcess.h"

namespace {

// Upper limit, in real seconds, on each single wait for a peer's line or for the game to reach a
// state. A wait ends as soon as its condition holds.
constexpr double kWait = 60.0;

class WatchPlaythrough : public GarageStartFixture {
protected:
    // Red creates the room and blue joins it. Both run as separate processes beside the game, so
    // they need ending explicitly in TearDown.
    ChildProcess red, blue;

    // The peers are killed before the base class tears the game down. Rendering is switched on
    // again here as well as at the end of the test, because a failed ASSERT returns early and
    // would leave it off for whatever runs next in this process.
    void TearDown() override {
        red.Kill(SIGKILL);
        blue.Kill(SIGKILL);
        engine::RenderSystem::SetEnabled(true);
        GarageStartFixture::TearDown();
    }
    // The order matters: red must have reported that it joined its new room before blue is told to
    // join. An ASSERT in here returns from this helper alone, so the caller has to check
    // HasFatalFailure before going on.
    void StartPeers() {
        const std::string peer = ChildProcess::BuiltTool("matchpeer");
        ASSERT_FALSE(peer.empty());
        ASSERT_TRUE(red.Start({peer, "--servers", serverSettingsFile, "--name", "Rania", "--create", "--soccer", "--team",
                               "red", "--cars", "2", "--limit", "600"}));
        ASSERT_FALSE(red.WaitForLine("joined", kWait).empty());
        ASSERT_TRUE(blue.Start({peer, "--servers", serverSettingsFile, "--name", "Bodhi", "--join", "--soccer", "--team",
                                "blue", "--cars", "2", "--limit", "600"}));
        ASSERT_FALSE(blue.WaitForLine("joined", kWait).empty());
        // Waiting for red's "go" makes sure a match is under way before the game looks for it. The
        // peer's output is added to the message on failure.
        ASSERT_FALSE(red.WaitForLine("go", kWait).empty()) << Said(red);
    }
    // Drain takes in pending output first, so the text is up to date. Long output is cut to its
    // last 6000 characters, since the end tells where a peer stopped.
    static std::string Said(ChildProcess& p) {
        p.Drain();
        std::string all;
        for (const auto& line : p.Lines()) all += line + "\n";
        return all.size() > 6000 ? all.substr(all.size() - 6000) : all;
    }
    // Frames of this game while the peers play on, at most realSeconds of real time.
    bool Alongside(const std::function<bool()>& done, double realSeconds) {
        // The deadline uses the steady clock and not game time, because the peers run in real time
        // and a change of the system clock must not shorten or stretch the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Step();
        }
        // One last look after the deadline: the final Step may have fulfilled the condition. It
        // also means the condition is tested once even when realSeconds is zero.
        return done();
    }
    // The web rooms the game heard of, for a failure's message.
    static std::string Listed() {
        // The count includes null entries, which the loop then skips, so it can be larger than the
        // number of rooms printed.
        std::string text = std::to_string(NetworkLobby::WebRooms.size()) + " rooms:";
        for (const auto& r : NetworkLobby::WebRooms) {
            if (!r) continue;
            text += " " + r->GameId + " " + std::to_string(r->ActorNr) + "/" + std::to_string(r->CreateOptions.MaxPlayers) + " {";
            for (const auto& e : r->CreateOptions.CustomProperties)
                if (const auto* k = std::get_if<std::string>(&e.key)) {
                    // Properties with a string key are printed; a bool or double value follows the
                    // key, and a value of another type leaves the bare key.
                    text += *k;
                    if (const bool* b = std::get_if<bool>(&e.value)) text += *b ? "=true" : "=false";
                    if (const double* d = std::get_if<double>(&e.value)) text += "=" + std::to_string(*d);
                    text += " ";
                }
            text += "}";
        }
        return text + " game version " + std::to_string(NetworkLobby::version);
    }
    // Looks through Cell0 to Cell6 and answers the first watch button that is active along with
    // all its parents, so a button inside a hidden row does not count. Null means none is drawn
    // yet, which lets Alongside poll it.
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
    // One picture serves both the ink check and the kept shot, so a failure can be compared with
    // exactly what was tested.
    const engine::Picture browser = Frame();
    const auto watchRect = ObjectRect(watch->gameObject()->name());
    ASSERT_TRUE(watchRect);
    EXPECT_TRUE(RectHasInk(browser, *watchRect, kTextInk)) << "the watch button's label";
    KeepShot(browser, "BRIMHALT_KEEP_SHOTS", "watch_browser.png");
    ClickOn(watch->gameObject());
    // No picture is examined after this point, so the frames that follow can run without drawing
    // while the scene loads.
    engine::RenderSystem::SetEnabled(false);
    // Both conditions are needed: the scene alone could be loaded without a room, and the room
    // alone could be joined before the match scene is active.
    ASSERT_TRUE(Alongside([] { return ActiveScene() == "SoccerDrift" && GameRoomService::Client().InRoom(); }, kWait))
        << ActiveScene() << " gui state " << NetworkLobby::guiState << " client "
        << platform::StateName(GameRoomService::Client().State()) << " room " << GameRoomService::Client().RoomName();
    EXPECT_EQ(GameRoomService::Client().RoomName(), "match");
    // The fallback is false, so a missing "watcher" property fails just as a false one does.
    EXPECT_TRUE(PropertyOr<bool>(GameRoomService::Client().LocalPlayer().customProperties, "watcher", false));
    // Gives the running match time to set up its cars; checked at once, the loop below could pass
    // over an empty list.
    RunSeconds(3.0);
    ASSERT_TRUE(GameSession::Instance);
    // Empty entries and cars without an owner pass; what fails is a car whose owner is this
    // client.
    for (const auto& car : GameSession::Instance->cars)
        EXPECT_FALSE(car && car->owner && car->owner->isLocal) << "a watcher has no car of its own";
    engine::RenderSystem::SetEnabled(true);
}

} // namespace
