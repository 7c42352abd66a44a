/*
 * Tracks whether one listed room can be entered and starts the join on a click. CheckVisibility
 * and fixLabel both write enableInteraction, each by its own test, so whichever ran last decides
 * what OnClick lets through.
 */
#include "multiplayer/PhotonRoomGui.h"

#include "core/Debug.h"
#include "engine/ui/UIPanel.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomJoiner.h"

void PhotonRoomGui::OnCreate() {
    RegisterMessage("OnClick", &PhotonRoomGui::OnClick);
    RegisterMessage("OnPress", &PhotonRoomGui::OnPress);
}

void PhotonRoomGui::CheckVisibility() {
    const bool wasActive = gameObject()->activeInHierarchy();
    enableInteraction = RoomJoiner::IsJoinable(room.get(), WebRoom.get(), NetworkLobby::PlayerTeam);
    if (!enableInteraction || wasActive) return;
    if (auto* panel = gameObject()->GetComponentInParent<engine::UIPanel>()) panel->Refresh();
}

void PhotonRoomGui::fixLabel() {
    bool open = playerCount < maxPlayers;
    if (!isHangout && !isSoccer) {
        const PropertyTable* props = nullptr;
        if (NetworkLobby::UseWebRooms && WebRoom) props = &WebRoom->CreateOptions.CustomProperties;
        else if (!NetworkLobby::UseWebRooms && room) props = &room->customProperties;
        const PropertyValue* full = props ? props->Find("Full") : nullptr;
        // The flag overrides the seat count in both directions: a room at 8 of 8 with "Full" false
        // is open. A "Full" that is not a bool is ignored and the seat count stands.
        if (const bool* f = full ? std::get_if<bool>(full) : nullptr) open = !*f;
    }
    if (joinMe) joinMe->SetActive(open);
    if (watchMe) watchMe->SetActive(false);
    enableInteraction = open;
}

void PhotonRoomGui::OnClick() {
    if (!enableInteraction) {
        Debug::LogError("Room is not joinable");
        return;
    }
    RoomJoiner::Join(room, WebRoom, false);
}

void PhotonRoomGui::OnPress(bool pressed) {
    if (pressed) dragDelta = 0.0f;
}

// The sum is signed, so moving 10 forth and 10 back since the press gives 0.
void PhotonRoomGui::OnDrag(float delta) { dragDelta += delta; }
