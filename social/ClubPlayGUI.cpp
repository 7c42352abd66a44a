/*
 * Sorts the rooms the player's club can join into practice, ranked and challenge lists and shows
 * each in its own cells. While active, the page listens to a room feed; each update copies the
 * current rooms, and Rebuild checks, classifies and counts them before telling the lists their
 * lengths. UpdateItems then binds the cells from the vectors Rebuild left behind, with usesWeb_
 * choosing between the two kinds of room. NamesFor and Apply work the other way, setting the team
 * names that Classify will later recognise.
 */
#include "social/ClubPlayGUI.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UIScrollBar.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonHostIcon.h"
#include "multiplayer/RoomExt.h"
#include "multiplayer/RoomJoiner.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomTypes.h"
#include "social/ClubMineGUI.h"
#include "ui/BetterList.h"

namespace club_rooms {

// For team "7", the names "7" and "7" are practice, "7" and "9" are challenge, and "8" and "9" are
// none, since the club takes no part.
RoomClass Classify(const std::string& red, const std::string& blue, const std::string& team) {
    if (team.empty()) return RoomClass::None;
    const bool hasRed = !red.empty(), hasBlue = !blue.empty();
    if (hasRed && hasBlue) {
        if (red == team && blue == team) return RoomClass::Practice;
        // Exactly one side must be the club. Both sides matching has already returned, so equal
        // results here mean that neither matches.
        return (red == team) != (blue == team) ? RoomClass::Challenge : RoomClass::None;
    }
    // At least one name is empty from here on. For team "7", red "7" alone is ranked and so is red
    // "9" alone, a room another club opened; with both names empty the room is not listed.
    const bool ranked = (team == red && team != blue) || (hasRed && red != team) || (hasBlue && blue != team);
    return ranked ? RoomClass::Ranked : RoomClass::None;
}

TeamNames NamesFor(ClubRoom room, const std::string& clubId) {
    TeamNames names;
    switch (room) {
    case ClubRoom::Play:
        names.player = clubId;
        break;
    case ClubRoom::Practice:
        // With setTeams true, a name left without a value is still written by Apply and clears the
        // old one. Ranked relies on this for blue.
        names.setTeams = true;
        names.red = clubId;
        names.blue = clubId;
        break;
    case ClubRoom::Ranked:
        names.setTeams = true;
        names.red = clubId;
        break;
    case ClubRoom::Challenge:
        names.setTeams = true;
        names.red = clubId;
        names.blue = "???";
        names.player = clubId;
        break;
    }
    return names;
}

void Apply(const TeamNames& names) {
    if (names.setTeams) {
        NetworkLobby::RedTeamName = names.red;
        NetworkLobby::BlueTeamName = names.blue;
    }
    // An absent player name means no change, while a present empty string is written.
    if (names.player) NetworkLobby::PlayerTeam = *names.player;
}

BarState ScrollBar(int rooms, int rows, int first, float current, float factor) {
    // When everything fits, the default full-size bar at 0 is returned. This also keeps the
    // division below from having a zero divisor.
    if (rooms <= rows || rows <= 0) return {};
    const float target = static_cast<float>(first) / static_cast<float>(rooms - rows);
    const float f = std::clamp(factor, 0.0f, 1.0f);
    // With 10 rooms, 4 rows and first 3, the size is 0.4 and the target 3 / 6 = 0.5. From a
    // current value of 0.1, a factor of 0.5 moves it to 0.3.
    return {static_cast<float>(rows) / static_cast<float>(rooms), current + (target - current) * f};
}

} // namespace club_rooms

namespace {

template <class Ptr>
void Sort3(const std::vector<Ptr>& all, const std::string& team, std::vector<Ptr>& practice, std::vector<Ptr>& ranked,
           std::vector<Ptr>& challenge, bool (*joinable)(const Ptr&, const std::string&),
           std::pair<std::string, std::string> (*names)(const Ptr&)) {
    // The outputs are emptied before the team check, so losing the club also removes the rooms
    // listed earlier.
    practice.clear();
    ranked.clear();
    challenge.clear();
    if (team.empty()) return;
    for (const auto& room : all) {
        // The null check has to come first, because the names functions dereference the room.
        if (!room || !joinable(room, team)) continue;
        const auto [red, blue] = names(room);
        switch (club_rooms::Classify(red, blue, team)) {
        case club_rooms::RoomClass::Practice: practice.push_back(room); break;
        case club_rooms::RoomClass::Ranked: ranked.push_back(room); break;
        case club_rooms::RoomClass::Challenge: challenge.push_back(room); break;
        case club_rooms::RoomClass::None: break;
        }
    }
}

// IsJoinable takes either kind of room, so these two adapters fill one pointer and pass null for
// the other. They give Sort3 the same signature for both kinds.
bool WebJoinable(const ClubPlayGUI::WebRoomPtr& room, const std::string& team) {
    return RoomJoiner::IsJoinable(nullptr, room.get(), team);
}
bool ListingJoinable(const ClubPlayGUI::ListingPtr& room, const std::string& team) {
    return RoomJoiner::IsJoinable(room.get(), nullptr, team);
}
std::pair<std::string, std::string> WebNames(const ClubPlayGUI::WebRoomPtr& room) {
    return {room->RedTeamName(), room->BlueTeamName()};
}
std::pair<std::string, std::string> ListingNames(const ClubPlayGUI::ListingPtr& room) {
    return {RoomInfoExt::RedTeamName(*room), RoomInfoExt::BlueTeamName(*room)};
}

template <class Ptr>
void FillCells(BetterList* list, engine::UIScrollBar* bar, const std::vector<Ptr>& rooms) {
    if (!list) return;
    const auto cells = list->gameObject()->GetComponentsInChildren<PhotonHostIcon>(true);
    const int n = static_cast<int>(rooms.size());
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
        // p is the room's number counted from 1, so its place in the vector is p - 1. With the
        // list at index 1, cell 0 shows rooms[0] as number 1.
        const int p = k + list->index;
        // Cells without a room are set to null, not skipped, so rooms from an earlier, longer list
        // disappear.
        if (p - 1 >= 0 && p - 1 < n) cells[static_cast<std::size_t>(k)]->setRoom(rooms[static_cast<std::size_t>(p - 1)], p, false, false);
        else cells[static_cast<std::size_t>(k)]->setRoom(nullptr, p, false, false);
    }
    if (!bar) return;
    const auto state = club_rooms::ScrollBar(n, list->rowsCount, list->index, bar->scrollValue(), engine::Time::time());
    bar->SetBarSize(state.size);
    bar->SetScrollValue(state.value);
}

} // namespace

// Registered without an argument, since each of the three lists has its own index and FillCells
// reads it from the list.
ClubPlayGUI::ClubPlayGUI() { RegisterMessage("UpdateItems", &ClubPlayGUI::UpdateItems); }

void ClubPlayGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(practiceRooms);
    map.Remap(classicRooms);
    map.Remap(challengeRooms);
    map.Remap(practiseScrollbar);
    map.Remap(rankedScrollbar);
    map.Remap(challengeScrollbar);
}

void ClubPlayGUI::OnActivated() {
    usesWeb_ = NetworkLobby::UseWebRooms;
    const engine::Ref<ClubPlayGUI> self(this);
    auto listener = [self] {
        if (auto* page = self.get()) page->onRoomsUpdated();
    };
    if (usesWeb_) NetworkLobby::DoFetchingWebRooms(this, listener);
    else NetworkLobby::DoFetchingRooms(this, listener);
    // The lists shown at once from what the polling already holds; it may be mid-wait.
    onRoomsUpdated();
}

void ClubPlayGUI::OnDeactivated() {
    if (usesWeb_) NetworkLobby::StopFetchingWebRooms(this);
    else NetworkLobby::StopFetchingRooms(this);
}

void ClubPlayGUI::onRoomsUpdated() {
    usesWeb_ = NetworkLobby::UseWebRooms;
    if (usesWeb_) {
        NetworkLobby::getSortedRoomsList(webRooms, "");
        // Lowest signal value first, with a null room counted as 0. The sort is stable, so equal
        // values keep the order getSortedRoomsList gave, and Sort3 carries that order into the
        // three lists.
        std::stable_sort(webRooms.begin(), webRooms.end(), [](const WebRoomPtr& a, const WebRoomPtr& b) {
            return (a ? a->SignalStrength() : 0) < (b ? b->SignalStrength() : 0);
        });
    } else {
        NetworkLobby::getSortedRoomsList(rooms, "");
    }
    // The team is looked up on each update, so joining or leaving a club takes effect with the
    // next one.
    Rebuild(ClubMineGUI::JoinedClubTeam(), usesWeb_);
}

void ClubPlayGUI::Rebuild(const std::string& team, bool web) {
    usesWeb_ = web;
    // Both kinds are always sorted, the unused one from an empty vector. That clears its three
    // lists, so no rooms remain there after a switch.
    Sort3<WebRoomPtr>(usesWeb_ ? webRooms : std::vector<WebRoomPtr>{}, team, practiceWebRooms, rankedWebRooms,
                      challengeWebRooms, &WebJoinable, &WebNames);
    Sort3<ListingPtr>(usesWeb_ ? std::vector<ListingPtr>{} : rooms, team, practiceRoomsList, rankedRoomsList,
                      challengeRoomsList, &ListingJoinable, &ListingNames);
    // The parameter named web hides the bool of the same name, which is why the choice is made on
    // usesWeb_.
    auto count = [this](const std::vector<WebRoomPtr>& web, const std::vector<ListingPtr>& lobby) {
        return static_cast<int>(usesWeb_ ? web.size() : lobby.size());
    };
    // The lengths are announced only after both sorts, so cells filled in response find the
    // vectors complete.
    if (auto* list = practiceRooms.get()) list->DoFilling(count(practiceWebRooms, practiceRoomsList));
    if (auto* list = classicRooms.get()) list->DoFilling(count(rankedWebRooms, rankedRoomsList));
    if (auto* list = challengeRooms.get()) list->DoFilling(count(challengeWebRooms, challengeRoomsList));
}

void ClubPlayGUI::UpdateItems() {
    // Must pick the same kind Rebuild counted, or the cells would not match the list lengths.
    if (usesWeb_) {
        FillCells(practiceRooms.get(), practiseScrollbar.get(), practiceWebRooms);
        FillCells(classicRooms.get(), rankedScrollbar.get(), rankedWebRooms);
        FillCells(challengeRooms.get(), challengeScrollbar.get(), challengeWebRooms);
    } else {
        FillCells(practiceRooms.get(), practiseScrollbar.get(), practiceRoomsList);
        FillCells(classicRooms.get(), rankedScrollbar.get(), rankedRoomsList);
        FillCells(challengeRooms.get(), challengeScrollbar.get(), challengeRoomsList);
    }
}
