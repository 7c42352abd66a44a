#pragma once
// A row of the simple in-room list: the player it shows (filled at each pass of the list) and
// its kick control, a direct child of the row.
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace platform {
struct RoomPlayer;
}

class PhotonPlayerInformation : public engine::Behaviour {
public:
    std::string name;
    std::int32_t player = -1;   // the player's actor number; -1 none
    engine::Ref<engine::GameObject> playerObject;
    bool readyToStart = false;
    std::string state;
    bool isServer = false;

    // Fills the row from the player (a missing "readyToStart" is written as false into the
    // local copy), then sets the row's kick control.
    void Set(platform::RoomPlayer& shown);
    // The row's player while it is in the room (the local player included); none after it left.
    platform::RoomPlayer* Shown() const;
    bool IsLocal() const;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class PhotonCickPlayer : public engine::Behaviour {
public:
    PhotonCickPlayer();
    // Shown only to the room's master, never on the local player's row.
    void Set(PhotonPlayerInformation* owner);
    void OnPress(bool pressed);
};
