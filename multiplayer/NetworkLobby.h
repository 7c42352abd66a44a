#pragma once
// The online controller, kept across scene loads. Grows section by section: each block below
// belongs to one duty of the controller.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "multiplayer/LanRoom.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomCallbacks.h"
#include "replay/PropertyTable.h"

namespace engine {
class UdpSocket;
}
namespace platform {
class NetworkView;
class RoomClient;
}
class GuiManager;

class NetworkLobby : public engine::Behaviour,
                     public platform::ConnectionCallbacks,
                     public platform::LobbyCallbacks,
                     public platform::MatchmakingCallbacks,
                     public platform::InRoomCallbacks {
public:
    static engine::Ref<NetworkLobby> Instance;
    // The persistent copy; else the first copy in the loaded scenes (none when absent).
    static NetworkLobby* Get();

    // --- shared online settings
    static inline std::shared_ptr<WebRoomInfo> WebRoom;   // the web room being joined
    // A club room's team names; absent names are not written to the room.
    static inline std::optional<std::string> RedTeamName, BlueTeamName;
    static inline std::string PlayerTeam;                 // the local player's club team
    static int PlayerTeamInt();                            // PlayerTeam as a number, 0 when not one
    static inline std::string guiState;                   // the screen flow that owns online play
    static inline bool UseRankToJoin = false;
    struct Region {
        std::string code;
        int ping = -1;   // ms; -1 not measured
    };
    static inline std::vector<Region> regions;
    static inline std::vector<Region> regions_without_none;
    static inline std::string bestRegion = "eu";
    static inline std::string userRegion = "none";
    static inline int mode = 0;                 // 0 1v1, 1 2v2, 2 3v3, 3 capture the field
    static inline bool withAI = true;
    static inline std::string findingState;
    // The application version given to the room service and stored in rooms.
    static std::string photonVersion();
    static inline const std::string DevicePlatform = "ANDROID";
    // The room service's client the controller drives.
    static platform::RoomClient& Client();
    // Ping source of the region search (ms by region code); without one the client's own.
    static inline std::function<int(const std::string&)> regionPings;
    // Whether the inbox connection is alive (the inbox client's own test unless set).
    static inline std::function<bool()> inboxAlive;
    // "pingClass" of a round trip in ms: 1 above 99, else 0.
    static std::int32_t PingClass(int roundTrip) { return roundTrip > 99 ? 1 : 0; }
    // The creator's rank (the profile's); 0 unless set.
    static inline std::function<float()> playerRank;

    // One room heard on the local network, or the own room.
    using Room = LanRoom;

    // --- configuration values set at start-up
    static inline double version = -1;                 // online play's version; -1 refuses it
    static inline float Range1 = 100.0f;               // rank bucket sizes of matchmaking
    static inline float Range2 = 1000.0f;
    static inline float Range3 = 10000.0f;
    static inline int FindMatchRangRetryCount = 4;     // bucket attempts before a room is made
    static inline bool UseWebRooms = true;             // room lists from the game server's web list
    static inline bool EnableSwitchMasterServer = true;
    static inline bool EnableMultiplayerFixV0 = true;
    // Web flags of the match's room-property writes: forwarding on.
    static inline std::uint8_t wf = 1;

    // --- server time and country
    // The server's clock is kept as an offset to the local UTC clock, fetched from
    // "get_time.jsp"; the country comes once from "get_country.jsp" into the protected "Country".
    struct CountryInfoReplay {
        std::string start_ip, end_ip, rr, assigned, cc, ccc, name;
    };
    static bool serverTimeFetched;
    static std::int64_t serverTimeDiffrent;   // ms: server time minus the local clock
    static std::int64_t lastServerTime;       // ms: the last time received
    static constexpr float kServerTimeRetry = 3.0f;
    static constexpr float kCountryRetry = 15.0f;

    // The local clock: UTC ticks, so a zone or daylight-saving change moves nothing.
    static std::int64_t NowMillSecs();
    static std::int64_t NowSecs();
    // Epoch ms once fetched; before that the room service's time x 1000 (0 without one).
    static std::int64_t ServerTime();
    static std::int64_t ServerTimeSeconds() { return ServerTime() / 1000; }
    // Saturates at the 64-bit range, as the offset and the time do.
    static std::int64_t ServerTimeTicks();
    static std::int64_t LastServerTime() { return lastServerTime; }
    // Adopts a decimal millisecond time; other text is logged and changes nothing.
    static void SetServerTime(const std::string& text);
    // Step-wise requests, started on the controller (Instance).
    static engine::Routine getServerTime();
    static engine::Routine getMyCountry();
    // Starts both on this controller.
    void StartServerTimeAndCountry();
    static void ResetServerTimeForTests();
    // The game's client is connected to the room service.
    static bool IsMultiplayer();

    // Room lists: the lobby's listings (one per name) and the game server's web rooms. Rooms
    // are shared, so a screen or a join keeps its room after a list is replaced.
    using ListingPtr = std::shared_ptr<platform::RoomListing>;
    using WebRoomPtr = std::shared_ptr<WebRoomInfo>;
    static inline std::vector<ListingPtr> LobbyRooms;
    static inline std::vector<WebRoomPtr> WebRooms;
    static inline int fetchedCount = 0;   // web-list replies, answered or failed
    class WebRoomsDeserializer;
    // Listeners by owner, called in registration order after each list update; a second
    // registration of an owner replaces its listener. The first one starts the controller's
    // polling, the removal of the last stops it.
    static void DoFetchingWebRooms(const void* owner, std::function<void()> listener);
    static void StopFetchingWebRooms(const void* owner);
    static std::size_t WebRoomsListenerCount();
    static void DoFetchingRooms(const void* owner, std::function<void()> listener);
    static void StopFetchingRooms(const void* owner);
    static std::size_t RoomsListenerCount();
    static void onUpdateTrigger();
    // The rooms of the version (or of this build's platform and bundle), kept by a filter on
    // the name or the creator's name, sorted newest version and session first, local-network
    // rooms in front.
    static void getSortedRoomsList(std::vector<ListingPtr>& out, const std::string& filter);
    static void getSortedRoomsList(std::vector<WebRoomPtr>& out, const std::string& filter);
    static void SortRooms(std::vector<ListingPtr>& rooms);
    static void SortRooms(std::vector<WebRoomPtr>& rooms);
    static bool isLocalRoom(const platform::RoomListing& room);
    static bool isLocalRoom(const WebRoomInfo& room);
    static bool IsRoomsListEmpty();
    // Lobby events: joining or leaving empties the listings; a change list updates them.
    static void OnLobbyJoined();
    static void OnLobbyLeft();
    static void OnRoomListChanged(const std::vector<platform::RoomListing>& changes);
    static void UpdateCachedRoomList(const std::vector<platform::RoomListing>& changes);
    // The web list's address and form.
    static std::string WebRoomsUrl();
    static void ResetRoomListsForTests();

    // --- per copy
    bool dontDestroy = false;
    int sendRate = 30;
    int SendRate() const { return sendRate; }
    void SetSendRate(int rate);
    std::vector<std::string> IgnoreRooms;
    bool serverStarted = false;
    bool isLoading = false;
    float timeAtServerStart = -1.0f;
    std::int16_t lastLevelPrefix = 0;
    engine::Ref<GuiManager> gui;
    std::string track_name_to_load;
    bool DisableLanRooms = false;
    std::vector<Room> LanRooms;
    std::optional<Room> MyRoom;
    int bestRegionRetries = 0;

    // --- connection and regions
    static void Connect();
    static void Connect(const std::string& region);
    static bool RequireConnection();
    static bool inDifferentRegion(const std::string& region);
    static std::string region();
    engine::Routine FindBestRegion();
    static int GetSignalStrength(const std::string& code);
    // Calls older screens make by name; they do nothing (one logs its player's table).
    void SetCurrentHost(engine::GameObject*) {}
    void SwitchProMode(bool) {}
    void SwitchMulticast(bool) {}
    void ConnectedToServer() {}
    void OnPlayerCreated();
    void LogPlayerProperties(const platform::RoomPlayer& player, const PropertyTable& table);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode loadMode);
    // Room-service events.
    void OnServiceConnected();
    void OnServiceDisconnected(platform::DisconnectCause cause);
    void OnRoomLeft();
    void OnRoomJoined();
    void OnPlayerEnteredRoomEvent(const platform::RoomPlayer& player);
    void OnPlayerLeftRoomEvent(const platform::RoomPlayer& player);
    void OnMasterSwitched(const platform::RoomPlayer& newMaster);

    // --- the local-network broadcast
    void StartBroadcastRoomName();
    void StopBroadcastRoomName();
    int broadcastStarts = 0;
    // Where the broadcast binds and sends. An empty target is a.b.c.255 of the own address;
    // target port 0 is the port the socket is bound to.
    static inline std::string LanBindAddress = "0.0.0.0";
    static inline int LanBindPort = 15151;
    static inline std::string LanTargetAddress;
    static inline int LanTargetPort = 15151;
    // A flood from the network stays bounded: rooms kept, datagrams read before a frame's yield.
    static constexpr std::size_t kLanRoomLimit = 64;
    static constexpr int kLanReadsPerFrame = 64;
    static constexpr double kLanRoomTimeout = 5.0;   // seconds of silence before a room goes
    std::string lanTarget;                           // a.b.c.255 worked out at the last start
    engine::Routine BroadcastRoomName();
    // The first IPv4 address of the device's host name; empty when there is none.
    static std::string LocalIPAddress();
    // Removes the first room silent for more than the timeout, at most one a call.
    void ExpireLanRooms();
    bool LanSocketOpen() const;
    int LanSocketPort() const;   // 0 while not bound
    bool LanDatagramWaiting() const;

    // --- room creation and room properties
    engine::Routine Create_Room(std::string track);
    void CreateRoomWithProperties();
    // The room's name: a new unique id's text cut to 16 characters; the source can be set.
    static inline std::function<std::string()> newRoomId;
    static std::string NewRoomName();
    // The 27 lobby-visible keys, in order.
    static const std::vector<std::string>& LobbyKeys();
    void calculateRoomProperties(PropertyTable& table);
    static bool IsRoomPasswordProtected(const platform::RoomListing* room, const WebRoomInfo* webRoom);
    static std::string GetRoomPasword(const platform::RoomListing* room, const WebRoomInfo* webRoom);
    static bool IsRoomPasswordEquals(const platform::RoomListing* room, const WebRoomInfo* webRoom,
                                     const std::string& text);
    static bool IsRoomSoccer(const platform::RoomListing* room, const WebRoomInfo* webRoom);

    // --- teams: players by heartbeat, a player by nickname
    static std::vector<platform::RoomPlayer*> GetPlayersSortedByServersTimes();
    static platform::RoomPlayer* GetPlayer(std::int32_t actor, const std::string& name);
    // Asks the master for the local player's team (1 red, 2 blue); the master applies its own.
    static void SetMyTeam(std::int32_t team);
    // The master's write of a player's team, when the side has room and suits the player's club.
    static void SetTeam(const platform::RoomPlayer& player, std::int32_t team);
    // Another player asks for its team: the master sets it, the others ignore it.
    void setPlayerTeamForOthersRPC(std::int32_t actor, std::int32_t team);
    // May the local player switch the red (1) or blue (2) team's computer drivers?
    static bool CanEditEnableTeam1AI();
    static bool CanEditEnableTeam2AI();
    static void EnableRedTeamAI(bool on);
    static void EnableBlueTeamAI(bool on);
    // A player of the room has the profile id (the player's "ID" and this game's suffix).
    static bool CheckJoinedPlayer(const std::string& profileId);
    // Players with a "rallytime": the timed ones fastest first, then the others, all reversed.
    static std::vector<platform::RoomPlayer*> GetRallyRanking();

    // --- challenges: a private room made through the create page, the other player invited
    // Only in the main garage; a new challenge replaces a waiting one.
    static void Challenge(const std::string& userId);
    engine::Routine challenge(std::string userId);
    engine::RoutineHandle challengeCor;
    // The sender name the challenge's invitation carries.
    static constexpr const char* kChallengeSender = "Brimhalt";
    // Ends a waiting challenge (a scene load does).
    void StopChallenge();

    // --- level flow: named states, the start handshake, level load and restart
    std::string state;             // the lobby's named state
    int levelLoadedCalls = 0;
    // Switches the named state, running state + "_OnExit" and the routine named like the state.
    void NextState(const std::string& stateName);
    engine::Routine InitState();
    engine::Routine EndState();
    engine::Routine DoHostState();
    engine::Routine DoStartGame();
    void InitState_OnExit();
    engine::Routine LoadLevel(std::string level, std::int16_t levelPrefix, float startTime);
    // Sends "setPlayerInfo" (local player, name, state) to all, buffered; player is unused.
    void SetPlayerInfo(int player, const std::string& name, const std::string& playerState);
    // Resumes the room's incoming queue and interest group 10 after a level load.
    void OnLevelLoaded();
    void RestartLevel();
    void RestartLevelRPC();
    void playerIsReadyToStart(std::int32_t actor, const std::string& name);
    void ServerCountToStart(std::int32_t count);
    void setPlayerInfo(std::int32_t actor, const std::string& name, const std::string& playerState);
    void setPlayerPing(std::int32_t actor, const std::string& name, std::int32_t ping);
    void changeSendRate(std::int32_t rate);
    void OnSendRateChanged(const std::string& text);
    bool allPlayersAreReadyToStart();
    bool allPlayersLevelAreLoaded();
    bool AmIReady(const std::string& name);
    std::int32_t GetPlayerPing(std::int32_t actor, const std::string& name);
    bool playerHasNoPlayersAnyMore(std::int32_t actor);
    // Reloads the active scene (the restart's step); the scene flow may set it.
    static inline std::function<void(const std::string&)> reloadScene;

    // --- network view
    // The lobby's own channel (view id 1, group 0); every lobby call travels through it.
    static constexpr std::int32_t kViewId = 1;
    // The view on the lobby's object, added when the object has none.
    platform::NetworkView& View();
    // --- room choice (the least the create-room and single-player menus need)
    static inline std::string password;            // of the room about to be created
    static inline bool FindingBestRegion = false;  // still pinging the regions
    int disconnectCalls = 0;
    // Leaves the room service (counted).
    void Disconnect();

    // The room service's callbacks, forwarded to the events above.
    void OnConnectedToMaster() override { OnServiceConnected(); }
    void OnDisconnected(platform::DisconnectCause cause) override { OnServiceDisconnected(cause); }
    void OnJoinedRoom() override {
        roomJoinerJoin = false;
        OnRoomJoined();
    }
    void OnLeftRoom() override { OnRoomLeft(); }
    void OnPlayerEnteredRoom(const platform::RoomPlayer& p) override { OnPlayerEnteredRoomEvent(p); }
    void OnPlayerLeftRoom(const platform::RoomPlayer& p) override { OnPlayerLeftRoomEvent(p); }
    void OnMasterClientSwitched(const platform::RoomPlayer& m, std::int32_t) override { OnMasterSwitched(m); }
    void OnJoinedLobby() override { OnLobbyJoined(); }
    void OnLeftLobby() override { OnLobbyLeft(); }
    void OnRoomListUpdate(const std::vector<platform::RoomListing>& changes) override { OnRoomListChanged(changes); }
    // A join a room joiner sent is under way (its failure is the controller's to tell).
    static inline bool roomJoinerJoin = false;
    // Every join failure reaches the controller; a password refused for a joiner's join is
    // told to the player.
    void OnJoinRoomFailed(int code, const std::string& message) override;

    // The persistent copy's start duties (state machine, region search, server time, country);
    // tests of a single duty switch them off.
    static inline bool startDuties = true;
    // Clears the shared settings between tests.
    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void OnAppQuit() override;

private:
    void RegisterStates();
    void ListenToCalls();
    void CancelRegionSearch();
    void WriteDerivedProperties();
    // Marks the loaded match as playing so that quick matches find its room.
    void MarkGameIsPlaying();
    // Back in the garage after the connection dropped in a match: the player is told.
    void ReportLostMatch();
    void UpdateMyRoom();
    PropertyTable NewMasterKeys() const;
    // Takes one heard datagram into LanRooms.
    void HearRoom(const std::string& datagram);
    bool Announcing() const;
    engine::Routine FetchWebRooms();
    engine::Routine FetchLobbyRooms();
    friend struct RoomListPolling;
    engine::RoutineHandle webPolling_;
    engine::RoutineHandle lobbyPolling_;
    std::shared_ptr<engine::UdpSocket> lanSocket_;
    bool listening_ = false;
    bool registeredCallbacks_ = false;
    engine::EventToken sceneToken_;
    std::vector<std::string> stateNames_;
    bool onlineLevel_ = false;             // the room's start loaded the active level
    bool connectionLostInMatch_ = false;   // the garage shows why the match ended
};
