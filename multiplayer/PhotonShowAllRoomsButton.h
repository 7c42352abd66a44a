#pragma once
// The online menu's rooms tab: connects to the room service and, once in the lobby, opens the
// room list. Other screens press it to go back to the room list after a failure.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "platform/RoomCallbacks.h"

class PhotonShowAllRoomsButton : public engine::Behaviour, public platform::MatchmakingCallbacks {
public:
    static inline engine::Ref<PhotonShowAllRoomsButton> Instance;
    static constexpr int kMaxStarts = 16;   // the 16th start of "connect" after a press gives up
    static constexpr float kRegionSearchLimit = 2.0f;
    int retriesCount = 0;

    PhotonShowAllRoomsButton();
    void OnPress(bool isPressed);
    void ForcePress();
    engine::Routine connect();

    void OnFriendListUpdate() override {}
    void OnCreatedRoom() override {}
    void OnCreateRoomFailed(int, const std::string&) override {}
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int, const std::string&) override {}
    void OnJoinRandomFailed(int, const std::string&) override {}
    void OnLeftRoom() override {}

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Restart();
};
