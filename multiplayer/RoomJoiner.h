#pragma once
// Joins one chosen room: a lobby listing, a web room record or a room named by id (an
// invitation). Runs on a temporary object "RoomJoiner" that goes once the join is sent, the
// password dialog is cancelled or the id is not found. Also answers, for every list, whether
// the local player may join a room and on which side.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomTypes.h"

class RoomJoiner : public engine::Behaviour {
public:
    using ListingPtr = std::shared_ptr<platform::RoomListing>;
    using WebRoomPtr = std::shared_ptr<WebRoomInfo>;

    ListingPtr room;
    WebRoomPtr webRoom;
    bool joinAsWatcher = false;
    bool isHangout = false;   // "RoomType" "Free"
    bool isSoccer = false;    // "RoomType" "Soccer"
    std::int32_t playerCount = 0;
    std::int32_t maxPlayers = 0;
    std::string selectedRoomId;
    std::string selectedRoomPassword;   // carried by an invitation or typed in the dialog

    // A chosen room; without a car in the garage the player is told and nothing starts.
    static RoomJoiner* Join(ListingPtr room, WebRoomPtr webRoom, bool joinAsWatcher);
    // A room by id, as an invitation names it.
    static void Join(const std::string& roomId, const std::string& roomPassword);
    // The joiner at work now, or none.
    static RoomJoiner* Current();

    // ---- may the local player join (playerTeam: the player's club team, "" without one)
    static bool IsJoinable(platform::RoomListing* room, WebRoomInfo* webRoom, const std::string& playerTeam);
    static bool IsJoinable(const std::string& roomId, const std::string& playerTeam);
    static bool WebRoomIsJoinable(WebRoomInfo* webRoom, const std::string& playerTeam);
    static bool RoomIsJoinable(platform::RoomListing* room, const std::string& playerTeam);
    static bool IsRoomJoinableForTeam(const platform::RoomListing* room, const WebRoomInfo* webRoom,
                                      const std::string& playerTeam);
    static bool IsTeamJoinable(const std::string& playerTeam, const std::string& teamName,
                               const std::string& otherTeamName, std::int32_t teamCount, std::int32_t maxTeamCount);
    // One side (1 red, else blue) of the room the player is in.
    static bool IsTeamJoinable(const std::string& playerTeam, std::int32_t team);
    static bool IsRoomBlocked(platform::RoomListing& room);
    static bool IsWebRoomBlocked(WebRoomInfo& webRoom);

    void join(ListingPtr listing, WebRoomPtr record, bool asWatcher);
    void OnPasswordSubmit(const std::string& text);
    void OnPasswordCancel(const std::string& text);

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void RunChecks();
    void RunLobbyChecks();
    void RunWebChecks();
    engine::Routine JoinLobbyRoom();
    engine::Routine JoinWebRoom();
    engine::Routine JoinById();
    void StartFetching();
    void OnRoomsUpdate();
    void EnterRoom();
    void End();
    bool entered_ = false;
    bool fetching_ = false;      // a listener of a room list is registered
    bool fetchingWeb_ = false;   // which of the two
    engine::RoutineHandle joining_;
};
