#pragma once
// The rooms the joined club's members play in, for the member rows' play buttons: while the
// my-club page is shown it follows the online controller's room lists, gives each member whose
// chat presence says playing in a room that is not full and already running that room, and
// has the member rows refilled.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "social/ClubRecords.h"

namespace platform {
struct RoomListing;
}
struct WebRoomInfo;

namespace club_members {
using ListingPtr = std::shared_ptr<platform::RoomListing>;
using WebRoomPtr = std::shared_ptr<WebRoomInfo>;
// Sets or clears every member's room from the list in use (web: the game server's).
void FindRooms(const ClubMembers& members, const std::vector<WebRoomPtr>& webRooms, const std::vector<ListingPtr>& rooms,
               bool web);
} // namespace club_members

class ClubMemberRooms : public engine::Behaviour {
public:
    ClubMemberRooms() = default;
    ClubMemberRooms(const ClubMemberRooms& other) : engine::Behaviour(other), page(other.page) {}

    engine::Ref<engine::GameObject> page;   // told "UpdateItems" with the list's first row

    void onRoomsUpdated();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(page); }

private:
    bool usesWeb_ = true;
};
