// A friend's invitation in the garage: the join dialog names the sender; accepting joins the
// friend's private room on the stand-in with the password the invitation carried. A wrong
// password is refused by the room service and told; an unknown room leaves nothing behind.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "devserver/InboxPeer.h"
#include "engine/AtomicFile.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomJoiner.h"
#include "platform/RoomClient.h"
#include "platform/RoomLink.h"
#include "social/InboxManager.h"
#include "support/LogCapture.h"
#include "ui/GuiManager.h"
#include "content/ui/Theme.h"

namespace {

class RoomJoinFromInvitationPlaythrough : public GarageStartFixture {
protected:
    LogCapture log;
    int roomPort = 0, imPort = 0;
    std::unique_ptr<platform::RoomClient> maker;
    std::unique_ptr<RawPeer> peer;

    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
        std::string text;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(serverSettingsFile, text));
        const auto settings = nlohmann::json::parse(text);
        const std::string rooms = settings["hosts"]["room_service"];
        roomPort = std::stoi(rooms.substr(rooms.rfind(':') + 1));
        imPort = settings["im_ports"][0];
    }
    void TearDown() override {
        peer.reset();
        maker.reset();
        GarageStartFixture::TearDown();
    }

    // The friend's room on the stand-in's room service, behind a password.
    void MakeRoom(const std::string& name, const std::string& password) {
        maker = std::make_unique<platform::RoomClient>(platform::TcpRoomConnector("127.0.0.1", roomPort));
        maker->appId = ConfigFile::PhotonAppId;
        maker->appVersion = NetworkLobby::photonVersion();
        maker->SetNickname("Friend");
        ASSERT_TRUE(maker->ConnectToRegion("eu"));
        ASSERT_TRUE(Until([&] { return maker->State() == platform::ClientState::ConnectedToMasterServer; }));
        platform::RoomOptions options;
        options.maxPlayers = 4;
        options.customRoomProperties = {{std::string("version"), NetworkLobby::version},
                                        {std::string("sessionIsBlocked"), false},
                                        {std::string("room_password"), password}};
        options.customRoomPropertiesForLobby = {"version", "sessionIsBlocked", "room_password"};
        maker->CreateRoom(name, options);
        ASSERT_TRUE(Until([&] { return maker->InRoom(); }));
    }
    // Game frames with the test's own client served alongside.
    bool Until(const std::function<bool()>& done, double seconds = 20.0) {
        return StepUntil(
            [&] {
                if (maker) maker->Service();
                return done();
            },
            seconds);
    }
    void Invite(const std::string& room, const std::string& password) {
        if (!peer) peer = std::make_unique<RawPeer>(imPort, "friend", "Friend");
        IMInvitation invitation;
        invitation.senderId = "friend";
        invitation.recieverId = ConfigFile::UserId();
        invitation.roomId = room;
        invitation.roomPassword = password;
        peer->Send("IMInvitation:" + invitation.ToJson());
    }
    static bool DialogShown(const std::string& name) {
        engine::GameObject* go = GuiManager::lastMsg.get();
        return go && !go->destroyPending() && go->activeInHierarchy() && go->name().find(name) != std::string::npos;
    }
    // A label of the open dialog shows the text.
    static bool DialogSays(const std::string& text) {
        engine::GameObject* go = GuiManager::lastMsg.get();
        if (!go) return false;
        for (auto* label : go->GetComponentsInChildren<engine::UILabel>(false))
            if (label->text().find(text) != std::string::npos) return true;
        return false;
    }
    // The dialog is drawn: its title in the accent ink and its confirm button labelled.
    void ExpectDialogDrawn(const std::string& name) {
        ASSERT_TRUE(Until([&] { return DialogShown(name); })) << name;
        RunSeconds(0.6);   // its opening animation
        const engine::Picture frame = Frame();
        KeepShot(frame, "BRIMHALT_KEEP_INVITATION_SHOTS", "/tmp/rooms_" + name + ".png");
        const auto title = ObjectRect("title");
        ASSERT_TRUE(title) << name << " has no title";
        EXPECT_TRUE(RectHasInk(frame, *title, ToRgb(content::theme::Colours::kAccent))) << name << "'s title is not drawn";
        const auto button = ObjectRect("button 0");
        ASSERT_TRUE(button) << name << " has no confirm button";
        EXPECT_GT(CountContrast(frame, *button), 40) << name << "'s button has no label";
    }
};

TEST_F(RoomJoinFromInvitationPlaythrough, AcceptingJoinsTheFriendsPrivateRoom) {
    ASSERT_TRUE(Until([] { return InboxManager::instance() && InboxManager::instance()->IsAlive(); }, 30.0));
    MakeRoom("friends-room", "7341");

    // A wrong password: the service refuses it and the player is told, still in the garage.
    Invite("friends-room", "1111");
    ExpectDialogDrawn("RoomJoinConfirmation");
    EXPECT_TRUE(DialogSays("Friend"));
    ASSERT_TRUE(ClickObject("button 0"));
    ExpectDialogDrawn("WrongPassMessage");
    EXPECT_EQ(ActiveScene(), "MainmenuGarage");
    EXPECT_EQ(maker->Players().size(), 1u);
    ASSERT_TRUE(ClickObject("button 0"));
    ASSERT_TRUE(Until([] { return !DialogShown("WrongPassMessage"); }, 5.0));

    // A room nobody has: logged, nothing left on screen.
    Invite("gone-room", "1");
    ExpectDialogDrawn("RoomJoinConfirmation");
    ASSERT_TRUE(ClickObject("button 0"));
    ASSERT_TRUE(Until([&] { return log.HasPrefix("No room found with id gone-room"); }));
    RunSeconds(0.5);
    EXPECT_FALSE(GuiManager::lastMsg && !GuiManager::lastMsg->destroyPending());
    EXPECT_FALSE(RoomJoiner::Current());

    // The right one: the friend sees the player come in with the player's properties.
    Invite("friends-room", "7341");
    ExpectDialogDrawn("RoomJoinConfirmation");
    ASSERT_TRUE(ClickObject("button 0"));
    ASSERT_TRUE(Until([&] { return maker->Players().size() == 2u; }));
    const platform::RoomPlayer* joined = nullptr;
    for (auto* p : maker->Players())
        if (!p->isLocal) joined = p;
    ASSERT_TRUE(joined);
    EXPECT_EQ(PropertyOr<std::string>(joined->customProperties, "ID", ""), ConfigFile::UserId());
    EXPECT_TRUE(joined->customProperties.Contains("CarID"));
    EXPECT_TRUE(Until([] { return GameRoomService::Client().RoomName() == "friends-room"; }));
}

} // namespace
