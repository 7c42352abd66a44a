#pragma once
// The tap target of one room in the room browser: whether the room is open, its join label,
// and the join itself.
#include <cstdint>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomTypes.h"

class PhotonRoomGui : public engine::Behaviour {
public:
    std::shared_ptr<platform::RoomListing> room;
    std::shared_ptr<WebRoomInfo> WebRoom;
    bool isHangout = false;
    bool isSoccer = false;
    std::int32_t playerCount = 0;
    std::int32_t maxPlayers = 0;
    engine::Ref<engine::GameObject> joinMe;
    engine::Ref<engine::GameObject> watchMe;
    bool enableInteraction = false;
    float dragDelta = 0.0f;

    // Interaction follows the joinable test; a cell that becomes joinable while hidden
    // refreshes its panel.
    void CheckVisibility();
    // Open: seats free (free roam and soccer), else not "Full" when the room says, else seats.
    void fixLabel();
    void OnClick();
    void OnPress(bool pressed);
    void OnDrag(float delta);

protected:
    void OnCreate() override;
};
