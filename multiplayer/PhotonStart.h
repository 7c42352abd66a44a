#pragma once
// A room's own start or ready button: a press starts the online controller's start handshake
// with the chosen track. Disabled until its screen enables it, and again after its press.
#include <string>

#include "engine/Behaviour.h"

class PhotonStart : public engine::Behaviour {
public:
    PhotonStart();
    void OnPress(bool isPressed);
    // The track to start: "gameTrack", else the catalogue's first track.
    static std::string ChosenTrack();
    // Makes obj's button pressable or greyed (its collider and keyboard place go with it).
    static void SetPressable(engine::GameObject* obj, bool on);

protected:
    void OnStart() override;
};
