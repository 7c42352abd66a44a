#pragma once
// Callback targets of the room-service client, in four groups; every method does nothing
// unless overridden. They run only inside the client's service step.
#include <string>
#include <vector>

#include "platform/RoomTypes.h"

namespace platform {

class ConnectionCallbacks {
public:
    virtual ~ConnectionCallbacks() = default;
    virtual void OnConnected() {}
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause cause) {}
    virtual void OnRegionListReceived(const std::vector<RegionInfo>& regions) {}
    virtual void OnCustomAuthenticationFailed(const std::string& message) {}
};

class LobbyCallbacks {
public:
    virtual ~LobbyCallbacks() = default;
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    virtual void OnRoomListUpdate(const std::vector<RoomListing>& changes) {}
    virtual void OnLobbyStatisticsUpdate() {}
};

class MatchmakingCallbacks {
public:
    virtual ~MatchmakingCallbacks() = default;
    virtual void OnFriendListUpdate() {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int code, const std::string& message) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int code, const std::string& message) {}
    virtual void OnJoinRandomFailed(int code, const std::string& message) {}
    virtual void OnLeftRoom() {}
};

class InRoomCallbacks {
public:
    virtual ~InRoomCallbacks() = default;
    virtual void OnPlayerEnteredRoom(const RoomPlayer& player) {}
    virtual void OnPlayerLeftRoom(const RoomPlayer& player) {}
    virtual void OnRoomPropertiesUpdate(const PropertyTable& changed, const PropertyChange& change) {}
    virtual void OnPlayerPropertiesUpdate(const RoomPlayer& player, const PropertyTable& changed,
                                          const PropertyChange& change) {}
    virtual void OnMasterClientSwitched(const RoomPlayer& newMaster, std::int32_t changedBy) {}
};

} // namespace platform
