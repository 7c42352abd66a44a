#pragma once
// The one-button searches for an online room: the shared attempt, room creation and
// room-service callbacks of the quick match, the soccer quick match and the free-roam join.
// Each entry component gives its differences as a table of rules.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "platform/RoomCallbacks.h"

class Manager;
class PropertyTable;

struct QuickPlayRules {
    const char* guiState;                  // the flow's name in NetworkLobby::guiState
    bool offlineBannerIsOnline;            // version -1: "DriftOnline..." instead of "DriftClub..."
    bool freeRoomsOnly;                    // without "RoomType" expected: local-network rooms "Free" ones only, else never "Free"
    bool measurePing;                      // logs the latency and sends its class
    std::vector<const char*> expectedKeys; // random-join filter, in order
    const char* expectedRoomType;          // its "RoomType"
    std::int32_t expectedCapacity;         // 0 takes any
    bool randomMatching;                   // else the oldest matching room first
    bool closeProgressAtLobby;
    bool restartBeforeMaster;              // a client stuck before the master server starts over
    bool lanTimeoutIsRandomFailure;        // an unanswered join by name counts as a failed random join
    bool freeTracks;                       // the created room's track
    const char* roomTypePreference;        // stored under "RoomType" before creating
    int createMode;                        // NetworkLobby::mode of the created room
    bool storeGameTypeOnCreate;            // "gameType" = "multiplayer", then the progress closes
};

class QuickPlaySearch : public engine::Behaviour,
                        public platform::MatchmakingCallbacks,
                        public platform::ConnectionCallbacks {
public:
    std::string quickRoomName;
    bool quickRoomJoined = false;
    int connectionTryCount = 0;
    bool tryingQuickPlay = false;
    Manager* m = nullptr;

    // The region search is given up after this long, and the saved region used.
    static constexpr float kRegionSearchLimit = 10.0f;

    void BeginSearch();
    engine::Routine QuickPlay();
    engine::Routine CreateRoom();
    void stopQuickPlay();
    void addToIgnoreList(const std::string& roomName);

    // Matchmaking callbacks, in the client's slot order, then the connection ones.
    void OnFriendListUpdate() override {}
    void OnCreatedRoom() override {}
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnLeftRoom() override {}
    void OnConnected() override {}
    void OnConnectedToMaster() override {}
    void OnDisconnected(platform::DisconnectCause cause) override;
    void OnRegionListReceived(const std::vector<platform::RegionInfo>&) override {}
    void OnCustomAuthenticationFailed(const std::string& message) override;

    // The named handlers (Part names).
    void OnRoomJoined() { OnJoinedRoom(); }
    void OnRoomJoinFailed(int code, const std::string& message) { OnJoinRoomFailed(code, message); }
    void OnRandomJoinFailed(int code, const std::string& message) { OnJoinRandomFailed(code, message); }
    void OnRoomCreateFailed(int code, const std::string& message) { OnCreateRoomFailed(code, message); }
    void OnServiceDisconnected(platform::DisconnectCause cause) { OnDisconnected(cause); }
    void OnAuthenticationFailed(const std::string& message) { OnCustomAuthenticationFailed(message); }

    // 1 above 99 ms, else 0.
    static std::int32_t PingClass(int ping) { return ping > 99 ? 1 : 0; }
    // The random-join filter of the running attempt (also logs the rank bucket).
    PropertyTable ExpectedProperties(std::int32_t pingClass) const;

protected:
    virtual const QuickPlayRules& Rules() const = 0;
    // The press of the entry after its own checks: the flow claims the callbacks and searches.
    void StartSearch();
    // The common entry: internet, sign-in, advert, cleared screens, then the search.
    void EntryClick();

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    bool Mine() const;
    void Retry();
    void GiveUpOrRetry(int tries, bool ignoreRoom);
    // Leaves while the region search runs, giving it up after the limit.
    engine::Routine AwaitRegionSearch();
    // Connects and reaches the lobby; false when the attempt ends there.
    engine::Routine ReachLobby(const char* routine, bool& reached, bool& restarted);
    void PutPlayerProperties();
    void JoinByNameFailed();
    bool ignoreOwnDisconnect_ = false;
    bool awaitingLobby_ = false;
    bool joiningByName_ = false;   // the attempt asked for a local-network room by its name
};
