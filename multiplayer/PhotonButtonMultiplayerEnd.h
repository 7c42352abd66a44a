#pragma once
// The simple in-room list's leave button: leaves the room when pressed or when its screen
// closes (not while a match starts); room-service failures fall back to the room list.
#include <string>

#include "engine/Behaviour.h"
#include "platform/RoomCallbacks.h"

class PhotonButtonMultiplayerEnd : public engine::Behaviour,
                                   public platform::ConnectionCallbacks,
                                   public platform::MatchmakingCallbacks {
public:
    bool isPressedByUser = false;

    PhotonButtonMultiplayerEnd();
    PhotonButtonMultiplayerEnd(const PhotonButtonMultiplayerEnd& other);
    void OnPress(bool isPressed);

    void OnDisconnected(platform::DisconnectCause cause) override;
    void OnCustomAuthenticationFailed(const std::string& message) override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnLeftRoom() override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    void fail();
    bool registered_ = false;
};
