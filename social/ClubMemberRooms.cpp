/*
 * Works out which room each member of the joined club can be joined in, by matching chat statuses
 * with the current room list. Activation starts one of two room feeds, and each update from it
 * runs onRoomsUpdated, which fetches the list, lets FindRooms write the result into the shared
 * member records and then rebinds the visible member rows. Deactivation stops the feed that was
 * started.
 */
#include "social/ClubMemberRooms.h"

#include "engine/GameObject.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomTypes.h"
#include "social/ChatManager.h"
#include "social/ClubMineGUI.h"
#include "social/DriftClubManager.h"
#include "ui/BetterList.h"

namespace {

// A missing property, or one that is not a bool, counts as a game that is not running.
bool RoomGameRuns(const PropertyTable& properties) {
    const auto* value = properties.Find("gameIsPlaying");
    const bool* playing = value ? std::get_if<bool>(value) : nullptr;
    return playing && *playing;
}

} // namespace

namespace club_members {

void FindRooms(const ClubMembers& members, const std::vector<WebRoomPtr>& webRooms, const std::vector<ListingPtr>& rooms,
               bool web) {
    for (const auto& member : members) {
        if (!member) continue;
        // Both pointers are cleared before any check, so a member who stopped playing loses the
        // room found by the last update.
        member->room = nullptr;
        member->webRoom = nullptr;
        const ChatStatus* status = ChatManager::GetMemberStatus(member->profileID);
        if (!status || status->status != ChatStatus::kPlaying || status->message.empty()) continue;
        if (web) {
            for (const auto& room : webRooms) {
                if (!room || room->GameId != status->message) continue;
                if (room->ActorNr < room->CreateOptions.MaxPlayers && RoomGameRuns(room->CreateOptions.CustomProperties))
                    member->webRoom = room;
                // The first room whose id equals the status message decides. If it is full or not
                // running, the member is left without a room and the search still ends.
                break;
            }
        } else {
            for (const auto& room : rooms) {
                if (!room || room->name != status->message) continue;
                if (room->playerCount < room->maxPlayers && RoomGameRuns(room->customProperties)) member->room = room;
                break;
            }
        }
    }
}

} // namespace club_members

void ClubMemberRooms::OnActivated() {
    // The choice is remembered so that OnDeactivated stops the same feed even if UseWebRooms
    // changes in between.
    usesWeb_ = NetworkLobby::UseWebRooms;
    const engine::Ref<ClubMemberRooms> self(this);
    auto listener = [self] {
        if (auto* rooms = self.get()) rooms->onRoomsUpdated();
    };
    if (usesWeb_) NetworkLobby::DoFetchingWebRooms(this, listener);
    else NetworkLobby::DoFetchingRooms(this, listener);
    onRoomsUpdated();
}

void ClubMemberRooms::OnDeactivated() {
    if (usesWeb_) NetworkLobby::StopFetchingWebRooms(this);
    else NetworkLobby::StopFetchingRooms(this);
}

void ClubMemberRooms::onRoomsUpdated() {
    auto* manager = DriftClubManager::instance();
    if (!manager || !manager->joinedClub || !manager->joinedClub->members) return;
    std::vector<club_members::WebRoomPtr> webRooms;
    std::vector<club_members::ListingPtr> rooms;
    const bool web = NetworkLobby::UseWebRooms;
    if (web) NetworkLobby::getSortedRoomsList(webRooms, "");
    else NetworkLobby::getSortedRoomsList(rooms, "");
    club_members::FindRooms(*manager->joinedClub->members, webRooms, rooms, web);
    auto* mine = page ? page->GetComponent<ClubMineGUI>() : nullptr;
    // Passing the list's own index rebinds the rows where they stand, without moving the scroll
    // position.
    if (mine && mine->members_betterList) mine->UpdateItems(mine->members_betterList->index);
}
