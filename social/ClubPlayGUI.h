#pragma once
// The club rooms of the my-club page: the rooms of the list in use, sorted into practice
// (both teams the player's club), ranked (at most one team named) and challenge (two clubs,
// one of them the player's) rooms, each in its own list of room cells with a scroll bar.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIScrollBar;
}
namespace platform {
struct RoomListing;
}
struct WebRoomInfo;
class BetterList;

namespace club_rooms {

enum class RoomClass { None, Practice, Ranked, Challenge };
// How a room with these team names lists for the player's club team.
RoomClass Classify(const std::string& red, const std::string& blue, const std::string& team);

// Which team names a club room's creation sets: absent fields are not set; a name that is
// present but absent in value clears it.
enum class ClubRoom { Play, Practice, Ranked, Challenge };
struct TeamNames {
    bool setTeams = false;
    std::optional<std::string> red, blue;
    std::optional<std::string> player;   // none: the player's team unchanged
};
TeamNames NamesFor(ClubRoom room, const std::string& clubId);
// Writes the names to the online controller.
void Apply(const TeamNames& names);

// A scroll bar's size and value for n rooms shown r rows at a time from first, moving from
// its current value by the factor (0 to 1).
struct BarState {
    float size = 1.0f, value = 0.0f;
};
BarState ScrollBar(int rooms, int rows, int first, float current, float factor);

} // namespace club_rooms

class ClubPlayGUI : public engine::Behaviour {
public:
    using ListingPtr = std::shared_ptr<platform::RoomListing>;
    using WebRoomPtr = std::shared_ptr<WebRoomInfo>;

    bool debug_rooms = false;
    engine::Ref<BetterList> practiceRooms, classicRooms, challengeRooms;
    engine::Ref<engine::UIScrollBar> practiseScrollbar, rankedScrollbar, challengeScrollbar;
    std::vector<ListingPtr> rooms, practiceRoomsList, rankedRoomsList, challengeRoomsList;
    std::vector<WebRoomPtr> webRooms, practiceWebRooms, rankedWebRooms, challengeWebRooms;

    ClubPlayGUI();
    ClubPlayGUI(const ClubPlayGUI&) = default;

    void onRoomsUpdated();
    void UpdateItems();
    // Sorts the list in use (web: the game server's) for the team (empty: nothing listed).
    void Rebuild(const std::string& team, bool web);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    bool usesWeb_ = true;
};
