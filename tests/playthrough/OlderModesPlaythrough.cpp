// The online menu's mode tab from the garage against the stand-in's room service: the mode
// page shows the online modes; a mode pressed twice opens the older track page, whose test
// track pressed twice makes the room and shows its players screen. By mouse, then by keys.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "GarageStartFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/AtomicFile.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/PropertyTable.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "support/LogCapture.h"

namespace {

class OlderModesPlaythrough : public GarageStartFixture {
protected:
    LogCapture log;

    // The stand-in with its inbox server, as the region search waits for the inbox.
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
    }

    static platform::RoomClient& Client() { return GameRoomService::Client(); }
    static std::string Selected() {
        engine::GameObject* go = engine::UIKeyNavigation::selected();
        return go ? go->name() : "<none>";
    }
    bool TabTo(const std::string& name, int limit = 40) {
        for (int i = 0; i < limit && Selected() != name; ++i) Press(engine::KeyCode::Tab);
        return Selected() == name;
    }
    static bool Chosen(const std::string& item) {
        engine::GameObject* go = Live(item);
        engine::Transform* frame = go ? go->transform()->Find("Selected") : nullptr;
        return frame && frame->gameObject()->activeSelf();
    }
    std::string Logged() const {
        std::string all;
        for (const auto& e : log.Entries()) all += e.message + "\n";
        return all.size() > 6000 ? all.substr(all.size() - 6000) : all;
    }

    void OpenTheMenu() {
        ASSERT_TRUE(StepUntil([] { return Shown("photon_multiplayer_hosts"); }, 20.0)) << Logged();
        ASSERT_TRUE(StepUntil([] { return !Shown("Connecting"); }, 10.0));
        RunSeconds(0.5);
    }
    // The mode page drawn with both online modes.
    void ExpectTheModePage() {
        ASSERT_TRUE(StepUntil([] { return Shown("photon_select_mode_gui") && Shown("mode_4"); }, 20.0)) << Logged();
        RunSeconds(0.6);   // the carousel settles
        EXPECT_EQ(PlayerPrefsWrapper::GetString("gameType"), "multiplayer");
        const engine::Picture frame = Frame();
        KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "older_modes.png");
        for (const char* item : {"mode_4", "mode_5"}) {
            const auto r = ObjectRect(item);
            ASSERT_TRUE(r) << item;
            EXPECT_TRUE(RectHasInk(frame, {r->x, r->y + r->h * 2 / 3, r->w, r->h / 3}, kTextInk)) << item << " has no name";
        }
    }
    // The track page drawn over the menu, the chosen mode set.
    void ExpectTheTrackPage() {
        ASSERT_TRUE(StepUntil([] { return Shown("photon_select_track_gui") && Shown("TestTrack"); }, 10.0)) << Logged();
        RunSeconds(0.6);
        EXPECT_FALSE(Live("photon_select_mode_gui"));
        EXPECT_EQ(GameManager::modeStr, "multiplayer");
        const engine::Picture frame = Frame();
        KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "older_tracks.png");
        int named = 0;
        for (engine::Transform* item : Live("TestTrack")->transform()->parent()->children()) {
            const auto r = ObjectRect(item->gameObject()->name());
            if (r && r->x >= 0 && r->x + r->w <= kWidth && RectHasInk(frame, {r->x, r->y + r->h * 2 / 3, r->w, r->h / 3}, kTextInk))
                ++named;
        }
        EXPECT_GE(named, 2) << "the track items on screen show no names";
    }
    void ExpectTheRoom() {
        ASSERT_TRUE(StepUntil([] { return Client().InRoom() && Shown("photon_multiplayer_players"); }, 30.0)) << Logged();
        EXPECT_FALSE(Live("photon_select_track_gui"));
        EXPECT_EQ(PropertyOr<std::string>(Client().RoomProperties(), "gameTrack", ""), "TestTrack");
        EXPECT_TRUE(Client().IsMasterClient());
    }
};

TEST_F(OlderModesPlaythrough, AModeAndATrackPressedTwiceMakeTheRoom) {
    ASSERT_TRUE(ClickObject("OnlineButton"));
    OpenTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    const auto tab = ObjectRect("ModesTab");
    ASSERT_TRUE(tab);
    EXPECT_TRUE(RectHasInk(Frame(), *tab, kTextInk)) << "the tab has no label";
    ASSERT_TRUE(ClickObject("ModesTab"));
    ExpectTheModePage();
    ASSERT_FALSE(HasFatalFailure());

    ChooseItem("mode_4", [] { return !Live("photon_select_mode_gui"); });
    ExpectTheTrackPage();
    ASSERT_FALSE(HasFatalFailure());

    // Beyond the screen's edge the arrows bring the test track in; then a click chooses it.
    for (int i = 0; i < 8 && !Chosen("TestTrack"); ++i) {
        const auto r = ObjectRect("TestTrack");
        if (!r || r->x < 0 || r->x + r->w > kWidth) Press(engine::KeyCode::RightArrow);
        else ASSERT_TRUE(ClickObject("TestTrack"));
        RunSeconds(0.6);
    }
    ASSERT_TRUE(Chosen("TestTrack"));
    ASSERT_TRUE(ClickObject("TestTrack"));
    ExpectTheRoom();
}

TEST_F(OlderModesPlaythrough, TheSameWalkByTheKeyboardAndEscapeBackToTheMenu) {
    ASSERT_TRUE(TabTo("OnlineButton"));
    Press(engine::KeyCode::Space);
    OpenTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TabTo("ModesTab"));
    Press(engine::KeyCode::Return);
    ExpectTheModePage();
    ASSERT_FALSE(HasFatalFailure());

    // Escape closes the mode page and leaves the menu.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("photon_select_mode_gui"); }, 3.0));
    EXPECT_TRUE(Shown("photon_multiplayer_menu"));
    ASSERT_TRUE(TabTo("ModesTab"));
    Press(engine::KeyCode::Return);
    ExpectTheModePage();
    ASSERT_FALSE(HasFatalFailure());

    // The capture mode chosen, then the arrow back to the match, which Return opens.
    ASSERT_TRUE(TabTo("mode_5"));
    Press(engine::KeyCode::Return);
    RunSeconds(0.4);
    ASSERT_TRUE(Chosen("mode_5"));
    Press(engine::KeyCode::LeftArrow);
    ASSERT_EQ(Selected(), "mode_4");
    Press(engine::KeyCode::Return);
    RunSeconds(0.4);
    ASSERT_TRUE(Chosen("mode_4"));
    Press(engine::KeyCode::Return);
    ExpectTheTrackPage();
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(TabTo("TestTrack"));
    Press(engine::KeyCode::Space);    // chooses the track
    RunSeconds(0.4);
    ASSERT_TRUE(Chosen("TestTrack"));
    Press(engine::KeyCode::Return);   // makes the room
    ExpectTheRoom();
}

} // namespace
