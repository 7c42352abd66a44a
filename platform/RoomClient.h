#pragma once
// The game's client of the room service. Requests go out at once; everything that comes
// back (callbacks, calls, stream reads) is queued and handed to the game only in Service(),
// which the game runs at frame start. A paused queue keeps everything undelivered.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/RoomCallbacks.h"
#include "platform/RoomLink.h"
#include "platform/RoomTypes.h"
#include "platform/RoomView.h"

namespace platform {

class RoomClient {
public:
    using ClockFn = std::function<double()>;   // seconds, monotonic

    // Without a clock the engine's real clock.
    explicit RoomClient(RoomConnector connector = nullptr, ClockFn clock = nullptr);
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // The client the game uses (none until the game sets one).
    static RoomClient* Game();
    static void SetGame(RoomClient* client);

    void SetConnector(RoomConnector connector) { connector_ = std::move(connector); }

    // ---- connection
    std::string appId, appVersion;
    bool ConnectToNameServer();
    bool ConnectToRegion(const std::string& region);
    bool ConnectUsingSettings() { return ConnectToRegion(regionCode_.empty() ? "eu" : regionCode_); }
    void Disconnect();
    ClientState State() const { return state_; }
    bool IsConnected() const;
    bool IsConnectedAndReady() const;
    bool InLobby() const { return state_ == ClientState::JoinedLobby; }
    bool InRoom() const { return state_ == ClientState::Joined; }
    DisconnectCause LastCause() const { return cause_; }
    const std::string& CurrentRegion() const { return regionCode_; }
    const std::vector<RegionInfo>& Regions() const { return regions_; }
    // One measurement per region, done at the next service step. The source gives a round
    // trip in ms for a region code; without one every region reads the own round trip.
    void StartRegionPings();
    void SetPingSource(std::function<int(const std::string&)> source) { pingSource_ = std::move(source); }

    void SetNickname(const std::string& nickname);
    const std::string& Nickname() const { return local_.nickname; }
    int RoundTripTime() const { return roundTrip_; }
    // Fast-forward runs: blocks while a ping or a connection, lobby, join or leave is unanswered
    // and nothing has arrived, at most seconds of real time, so a frame's clock step never
    // outruns the service's answer.
    void WaitForPong(double seconds);
    bool AwaitsReply() const;
    int sendRate = 30;
    int serializationRate = 10;

    // The service clock: wrapping 32-bit ms, 0 before the first connection.
    std::int32_t ServerTimestamp() const;
    // The same in seconds, read unsigned.
    double ServerTime() const { return static_cast<std::uint32_t>(ServerTimestamp()) / 1000.0; }

    // ---- callbacks
    void AddCallbackTarget(ConnectionCallbacks* target);
    void AddCallbackTarget(LobbyCallbacks* target);
    void AddCallbackTarget(MatchmakingCallbacks* target);
    void AddCallbackTarget(InRoomCallbacks* target);
    void RemoveCallbackTarget(void* target);

    // ---- lobby and matchmaking
    bool JoinLobby();
    bool LeaveLobby();
    const std::vector<RoomListing>& RoomList() const { return listings_; }
    int CountOfRooms() const { return roomCount_; }
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    // The password travels to the service, which refuses a wrong one (RoomError::WrongPassword).
    bool JoinRoom(const std::string& name, const std::string& password = "");
    // Expected values match lobby-visible keys by kind and value; capacity 0 takes any.
    bool JoinRandomRoom(const PropertyTable& expected, std::int32_t expectedMaxPlayers,
                        MatchmakingMode mode = MatchmakingMode::FillRoom);
    // The seat is never kept: the flag is accepted and has no effect.
    bool LeaveRoom(bool keepSeat = false);

    // ---- the room
    const std::string& RoomName() const { return roomName_; }
    std::int32_t RoomCapacity() const { return capacity_; }
    const PropertyTable& RoomProperties() const { return roomProps_; }
    bool SetRoomProperties(const PropertyTable& changes, std::uint8_t webFlags = 0);
    // The local player exists unconnected with actor -1.
    RoomPlayer& LocalPlayer() { return local_; }
    const RoomPlayer& LocalPlayer() const { return local_; }
    RoomPlayer* Player(std::int32_t actor);
    // The room's players by actor number; the local player is among them.
    std::vector<RoomPlayer*> Players();
    // A network write: the writer's copy changes at once, every client hears it.
    bool SetPlayerProperties(std::int32_t actor, const PropertyTable& changes, std::uint8_t webFlags = 0);
    bool IsMasterClient() const { return InRoom() && master_ == local_.actor; }
    std::int32_t MasterActor() const { return master_; }
    bool SetMasterClient(std::int32_t actor);
    bool CloseConnection(std::int32_t actor);
    bool RemoveBufferedCalls(std::int32_t actor);

    // ---- views, calls and streams
    // Registered views are found by their current id (it may be set after registering).
    void RegisterView(RoomView* view);
    void UnregisterView(RoomView* view);
    RoomView* FindView(std::int32_t id);
    // A free id of the local actor's range (actor x 1000 + n); 1 and 2 are the scene's.
    std::int32_t AllocateViewId();
    enum class Target { All, Others, AllBuffered, OthersBuffered, Player, Master };
    bool Call(const RoomView& view, const std::string& method, Target target, RoomArray args,
              std::int32_t toActor = 0);
    // A take-over view is the local player's at once; a request view once its owner grants it.
    bool RequestOwnership(RoomView& view);
    // Answers another player's request for a request view the local player owns: true grants
    // it. Without an answer every request is declined.
    std::function<bool(const RoomView& view, std::int32_t asking)> answerOwnershipRequest;
    // Networked creation by template name in a group; joiners get it too.
    using CreateHandler = std::function<void(std::int32_t sender, std::int32_t viewId, const std::string& templ,
                                             std::uint8_t group, const RoomArray& data)>;
    using DestroyHandler = std::function<void(std::int32_t sender, std::int32_t viewId)>;
    void SetCreateHandlers(CreateHandler created, DestroyHandler destroyed);
    bool NetworkCreate(std::int32_t viewId, const std::string& templ, std::uint8_t group, RoomArray data);
    bool NetworkDestroy(std::int32_t viewId);

    void SetReceiving(std::uint8_t group, bool on);
    void SetSending(std::uint8_t group, bool on);
    bool IsSending(std::uint8_t group) const { return !notSending_.count(group); }
    void SetQueuePaused(bool paused) { paused_ = paused; }
    bool QueuePaused() const { return paused_; }

    // Reads the link, sends pings and streams, then delivers what is queued in order.
    void Service();
    std::size_t Queued() const { return queue_.size() - queueHead_; }

private:
    struct Event {
        RoomMessage message;
        std::function<void()> local;
    };
    bool Open(const std::string& region, ClientState connecting);
    bool Ready(const char* what) const;
    bool InRoomFor(const char* what) const;
    void Send(RoomOp op, RoomArray fields);
    void Lost(DisconnectCause cause);
    void Poll();
    void Deliver(RoomMessage& m);
    void OnFailed(const RoomMessage& m);
    void OnJoined(const RoomMessage& m);
    void OnPropertiesChanged(const RoomMessage& m);
    void OnCall(const RoomMessage& m);
    void OnStream(RoomMessage& m);
    void OnPlayerLeft(std::int32_t actor);
    void ClearRoom();
    void SendStreams(double now);
    void SendStream(const RoomView& view, std::int32_t seq);
    void OnOwnerRequested(const RoomMessage& m);
    void SendPing(std::int32_t clientMs);
    void SendProperties(std::int32_t actor, const PropertyTable& changes, std::uint8_t webFlags);
    RoomPlayer FromWire(const RoomValue& value) const;
    std::int32_t StreamOwner(const RoomView& view) const;
    RoomArray Resolve(const RoomArray& args) const;
    template <class T, class F>
    void Each(std::vector<T*>& targets, F f);

    RoomConnector connector_;
    ClockFn clock_;
    std::unique_ptr<RoomLink> link_;
    ClientState state_ = ClientState::PeerCreated;
    DisconnectCause cause_ = DisconnectCause::None;
    std::string regionCode_;
    std::vector<RegionInfo> regions_;
    std::function<int(const std::string&)> pingSource_;
    bool pingsPending_ = false;

    bool clockKnown_ = false;
    std::int64_t serverBaseMs_ = 0;
    double serverBaseAt_ = 0;
    int roundTrip_ = 0;
    double lastPingAt_ = -1e9;
    bool pingInFlight_ = false;
    double lastStreamAt_ = -1e9;
    // Kept from one serialisation to the next: stream items and their message.
    RoomStream streamOut_{true};
    RoomMessage streamMessage_;
    RoomMessage pingMessage_;
    RoomMessage propsMessage_;
    std::vector<RoomMessage> polled_;

    std::vector<ConnectionCallbacks*> connection_;
    std::vector<LobbyCallbacks*> lobby_;
    std::vector<MatchmakingCallbacks*> matchmaking_;
    std::vector<InRoomCallbacks*> inRoom_;

    std::vector<RoomListing> listings_;
    int roomCount_ = 0;
    std::string roomName_;
    std::int32_t capacity_ = 0;
    PropertyTable roomProps_;
    RoomPlayer local_;
    std::map<std::int32_t, RoomPlayer> others_;
    std::int32_t master_ = 0;
    bool creating_ = false;
    RoomOp joinOp_ = RoomOp::JoinRoom;

    std::vector<RoomView*> views_;   // looked up by their current id
    std::int32_t nextViewId_ = 1;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> lastSequence_;   // (view, sender)
    std::map<std::int32_t, std::int32_t> sendSequence_;
    std::map<std::uint8_t, bool> receiving_;
    std::map<std::uint8_t, bool> notSending_;
    CreateHandler created_;
    DestroyHandler destroyed_;

    // Events in arrival order from queueHead_; the list keeps its storage once drained.
    std::vector<Event> queue_;
    std::size_t queueHead_ = 0;
    bool paused_ = false;
    bool delivering_ = false;
};

} // namespace platform
