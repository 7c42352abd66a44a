#pragma once
// The join-or-watch button beside a player in a running online room (leaderboard rows) and the
// watch button of the room browser's rows: it joins the room (as a player while seats are free,
// as a watcher when full or when the button only watches) and follows a match already running.
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomCallbacks.h"
#include "platform/RoomTypes.h"

class JoinWatchButton : public engine::Behaviour, public platform::MatchmakingCallbacks {
public:
    static constexpr const char* kGuiState = "LeaderboardJoin";
    static constexpr float kDragSlack = 5.0f;   // a row dragged further was scrolled, not tapped

    std::string roomName;
    std::optional<platform::RoomListing> room;
    std::optional<WebRoomInfo> webRoom;
    engine::Ref<engine::GameObject> joinLabel;    // child "join" when not set
    engine::Ref<engine::GameObject> watchLabel;   // child "watch" when not set
    bool isFull = false;
    float dragDelta = 0.0f;
    // The room browser's variant: shown for running games with a free seat, joins as a watcher.
    bool watchOnly = false;

    // Binds the button to a lobby listing or a web room (none clears and hides it).
    void SetRoom(const platform::RoomListing* listing);
    void SetRoom(const WebRoomInfo* record);
    void OnClick();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);
    void doSelect(bool selected);
    void EnterRoom();
    void OnJoinedRoom() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    // Whether the button would show for the room (watchOnly: a running game with a service seat free).
    bool Shows() const;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Routine Join();
    void Connect() const;
    void Bound();
    void ShowFace();
    const PropertyTable* Props() const;
    bool FullByService() const;
    bool entered_ = false;
    engine::RoutineHandle joining_;
};
