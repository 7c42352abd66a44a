#pragma once
// The room players screen: the room's players (all, red, blue) with ready state and ping, the
// join-team buttons, the start (master) or ready (others) button, the team computer-driver
// switches of club rooms, and the way back to the room list when the room service fails.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "platform/RoomCallbacks.h"
#include "social/InviteData.h"

namespace engine {
class Texture;
class UILabel;
}
namespace platform {
struct RoomPlayer;
}
class BetterList;
class ServerCountStart;
class UICheckboxDynamic;
class UITextureDynamic;

class JoinedPlayerGUI : public engine::Behaviour {
public:
    engine::Ref<UITextureDynamic> background;
    engine::Ref<UITextureDynamic> image;
    engine::Ref<engine::UILabel> nameLabel, pingLabel;
    engine::Ref<engine::GameObject> readyLabel, startLabel, waitingLabel;
    engine::Ref<engine::GameObject> cickButton;
    std::int32_t player = -1;   // the actor shown; -1 none
    int ping = 0;
    std::string avatarId;       // whose face the picture shows or awaits; empty: the default one

    JoinedPlayerGUI();
    // The room's player (none: an empty row).
    void SetPlayer(const platform::RoomPlayer* shown);
    void updateGUI();
    void InitAvatar();
    void setToDefault();
    engine::Routine _update();
    void onCkickPlayerPressed();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;

private:
    platform::RoomPlayer* Shown() const;
    void ShowFace(std::shared_ptr<engine::Texture> face);
    bool avatarInited_ = false;
};

class JoinedPlayersGUI : public engine::Behaviour,
                         public platform::ConnectionCallbacks,
                         public platform::InRoomCallbacks,
                         public platform::MatchmakingCallbacks {
public:
    static inline engine::Ref<JoinedPlayersGUI> instance;

    std::vector<engine::Ref<JoinedPlayerGUI>> unteamedPlayers, team1Players, team2Players;
    engine::Ref<engine::GameObject> startButton;
    engine::Ref<ServerCountStart> startCounter;
    engine::Ref<engine::GameObject> joinTeam1Button, joinTeam2Button;
    engine::Ref<engine::GameObject> progress;
    engine::Ref<engine::GameObject> backgroundObjects;
    engine::Ref<UICheckboxDynamic> enableTeam1AI, enableTeam2AI;
    engine::Ref<engine::GameObject> clubHeader, clubsHeader, friendsHeader;
    // The invite list: its rows, one record per id for the screen's life.
    engine::Ref<BetterList> betterList;
    invite_list::Map inviteMap;
    std::vector<std::shared_ptr<InviteData>> members;

    bool startButtonPressed = false;
    bool isPressedByUser = false;
    bool refreshList = true;
    bool team1JoinPressed = false, team2JoinPressed = false;
    float checkElapsed = 0.0f;
    static constexpr float kRefreshSeconds = 2.0f;

    JoinedPlayersGUI();
    void OnJoinTeam1Clicked();
    void OnJoinTeam2Clicked();
    void OnStartButtonClicked();
    void OnCloseClicked();
    void OnEnableTeam1AI(bool value);
    void OnEnableTeam2AI(bool value);

    static bool canStartGame();
    static bool canSeeEnableTeam1AI();
    static bool canSeeEnableTeam2AI();

    void activateStartButton(bool state);
    void updateStartButton();
    void updatePlayers();
    void InitMaxPlayer(int teamMax);
    void UpdateEnableAI();
    void AutoJoinTeam();
    engine::Routine _AutoJoinTeam();
    engine::Routine updateGUI();
    void doLeave();
    void fail();
    void SetupList(int kind);
    void UpdateItems(int firstIndex);
    std::shared_ptr<InviteData> GetInviteData(const std::string& id);

    // Room-service callbacks the screen handles; the others are ignored.
    void OnDisconnected(platform::DisconnectCause cause) override;
    void OnCustomAuthenticationFailed(const std::string& message) override;
    void OnPlayerEnteredRoom(const platform::RoomPlayer& player) override;
    void OnPlayerLeftRoom(const platform::RoomPlayer& player) override;
    void OnMasterClientSwitched(const platform::RoomPlayer& newMaster, std::int32_t changedBy) override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnLeftRoom() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void CheckTeams();
    void ShowStartOrReady(engine::GameObject* root, bool master);
    bool registered_ = false;
};
