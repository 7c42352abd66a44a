#pragma once
// The online controller, kept across scene loads. Grows section by section: each block below
// belongs to one duty of the controller.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "multiplayer/LanRoom.h"

namespace engine {
class UdpSocket;
}
namespace platform {
class NetworkView;
}

class NetworkLobby : public engine::Behaviour {
public:
    static engine::Ref<NetworkLobby> Instance;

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
    static std::int64_t ServerTimeTicks() { return ServerTime() * 10000; }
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

    // --- level flow (the least the menu commands and the online loader need)
    std::string state;             // the lobby's named state
    int levelLoadedCalls = 0;
    // Switches the named state, running state + "_OnExit" and the routine named like the state.
    void NextState(const std::string& stateName);
    // Sends "setPlayerInfo" (local player, name, state) to all, buffered; player is unused.
    void SetPlayerInfo(int player, const std::string& name, const std::string& playerState);
    // Resumes the room's incoming queue and interest group 10 after a level load.
    void OnLevelLoaded();

    // --- network view
    // The lobby's own channel (view id 1, group 0); every lobby call travels through it.
    static constexpr std::int32_t kViewId = 1;
    // The view on the lobby's object, added when the object has none.
    platform::NetworkView& View();
    // --- room choice (the least the create-room and single-player menus need)
    static inline std::string password;            // of the room about to be created
    static inline bool FindingBestRegion = false;  // still pinging the regions
    int disconnectCalls = 0;
    // Leaves the room service (counted until the connection is built).
    void Disconnect();

    // --- connection and room creation (the least the quick-match entries need)
    static inline std::string guiState;            // the screen flow that owns the room callbacks
    static inline bool UseRankToJoin = false;       // rank buckets in the random-join filter
    static inline std::string PlayerTeam;           // the player's club team, may be empty
    static inline std::string RedTeamName;
    static inline std::string BlueTeamName;
    static inline int mode = 0;                     // room size: 0 = 2, 1 = 4, 2 and 3 = 6 players
    // Connects the game's client to the saved best region ("eu" without one) unless connected.
    static void Connect();
    // True before a master-server connection exists.
    static bool RequireConnection();
    // Leaves any room, waits for the region search, connects, joins the lobby, then asks the
    // service for a new room on the track.
    engine::Routine Create_Room(std::string track);
    std::string track_name_to_load;
    void CreateRoomWithProperties();
    // Writes the local "gameStarted", pauses the room's queue and loads the level through the
    // online loader; a level no scene is registered for is logged and nothing is loaded.
    engine::Routine LoadLevel(std::string level, int levelPrefix, double startTime);

    // --- local-network rooms
    using Room = LanRoom;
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

    std::vector<Room> LanRooms;
    std::optional<Room> MyRoom;
    bool DisableLanRooms = false;                    // a scene value: no local-network rooms at all
    std::vector<std::string> IgnoreRooms;            // local-network rooms not to join again
    std::string lanTarget;                           // a.b.c.255 worked out at the last start

    void StartBroadcastRoomName();
    void StopBroadcastRoomName();
    engine::Routine BroadcastRoomName();
    // Refreshes MyRoom from the current room; false while not in one.
    bool UpdateMyRoom();
    // MyRoom from the current room (on joining one).
    void BuildMyRoom();
    // The first IPv4 address of the device's host name; empty when there is none.
    static std::string LocalIPAddress();
    // Removes the first room silent for more than the timeout, at most one a call.
    void ExpireLanRooms();
    bool LanSocketOpen() const;
    // The port the broadcast is bound to, 0 while not bound.
    int LanSocketPort() const;
    bool LanDatagramWaiting() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // Takes one heard datagram into LanRooms.
    void HearRoom(const std::string& datagram);
    bool Announcing() const;
    std::shared_ptr<engine::UdpSocket> lanSocket_;
};
