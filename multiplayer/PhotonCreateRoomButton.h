#pragma once
// Room creation from the screens: PhotonCreateRoomButton asks the online controller for the
// room of the chosen track and tells its sender when the request is out; PhotonCreateHostButton
// is the online menu's create tab, which connects and opens the create-room screen.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class PhotonCreateRoomButton : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> sender;
    std::string onSucceed, onFailed;
    bool requested = false;   // the controller's creation has gone out

    PhotonCreateRoomButton();
    // Adds a new button to sender, keeps the message names and presses it at once.
    static PhotonCreateRoomButton* Create(engine::GameObject* sender, const std::string& onFinishCall,
                                          const std::string& onFailCall);
    void OnPress(bool isPressed);
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine CreateRoom();
};

class PhotonCreateHostButton : public engine::Behaviour {
public:
    static inline engine::Ref<PhotonCreateHostButton> instance;
    static constexpr float kRegionSearchLimit = 2.0f;

    PhotonCreateHostButton();
    void OnPress(bool isPressed);
    engine::Routine connect();
    // A soccer-arena room at once.
    void createRoom();
    void createMultiplayerSucceed();
    void createMultiplayerFailed() {}

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
