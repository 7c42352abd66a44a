/*
 * Builds the rows of the invite list from clubs, club members or friends. KindFor picks the
 * source; Rows copies its current data into records held in the caller's map and puts online rows
 * first. Get returns the same record for an id each time, so what the sources don't supply, such
 * as hasInvited, survives a rebuild.
 */
#include "social/InviteData.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "social/DriftClubManager.h"
#include "social/IMResponeFriend.h"
#include "social/InboxManager.h"

namespace invite_list {

Kind KindFor(bool roomHasClub, bool master, const std::string& blueTeam) {
    if (!roomHasClub) return Friends;
    return master && blueTeam == "???" ? Clubs : ClubMembers;
}

Entry Get(Map& map, const std::string& id) {
    // A reference, so that the record made below is stored in the map; operator[] has already
    // inserted a null entry for a new id.
    auto& entry = map[id];
    if (!entry) {
        entry = std::make_shared<InviteData>();
        entry->id = id;
    }
    return entry;
}

namespace {

// isOnline is not set for clubs, so the final sort leaves them in the manager's order.
void AddClubs(const DriftClubManager& manager, Map& map, const std::string& redTeam, std::vector<Entry>& rows) {
    for (const auto& club : manager.availableDriftClubs) {
        if (!club) continue;
        const std::string id = std::to_string(club->ID);
        if (id == redTeam) continue;   // the player's own club
        Entry row = Get(map, id);
        row->name = club->name;
        row->country = club->country;
        row->image = club->image;
        row->imageUrl = club->imageUrl;
        row->imageDownloaded = club->infoDownloaded;
        row->imageDownloading = club->infoDownloading;
        row->isClub = true;
        rows.push_back(row);
    }
}

void AddMembers(const DriftClubInfo& club, Map& map, std::vector<Entry>& rows) {
    if (!club.members) return;
    const std::string me = ConfigFile::UserIDWithBundle();
    for (const auto& member : *club.members) {
        // Profile ids carry the bundle part, so the player's own id is compared in that form.
        if (!member || member->profileID == me) continue;
        Entry row = Get(map, member->profileID);
        row->name = member->name;
        row->isOnline = DriftClubManager::GetUserStatus(member->profileID) != 0;
        row->level = member->level;
        row->country = member->country;
        row->image = member->image;
        row->imageDownloaded = member->imageDownloaded;
        row->imageDownloading = member->imageDownloading;
        rows.push_back(row);
    }
}

// Blocked contacts are left out, and absent optional fields become empty strings.
void AddFriends(const InboxManager& inbox, Map& map, std::vector<Entry>& rows) {
    if (!inbox.allIMFriends) return;
    for (const auto& friendRecord : *inbox.allIMFriends) {
        if (!friendRecord || friendRecord->isBlocked()) continue;
        Entry row = Get(map, friendRecord->friendID.value_or(""));
        row->name = friendRecord->name.value_or("");
        row->isOnline = friendRecord->isOnline;
        row->level = friendRecord->level;
        row->country = friendRecord->country.value_or("");
        row->imageDownloaded = friendRecord->imageDownloaded;
        row->imageDownloading = friendRecord->imageDownloading;
        rows.push_back(row);
    }
}

} // namespace

// Either club kind falls through to the friends list when the player has no joined club.
std::vector<Entry> Rows(Kind kind, Map& map, const std::string& redTeam) {
    std::vector<Entry> rows;
    auto* manager = DriftClubManager::instance();
    const bool inClub = manager && manager->joinedClub;
    if (kind == Clubs && inClub) AddClubs(*manager, map, redTeam, rows);
    else if (kind == ClubMembers && inClub) AddMembers(*manager->joinedClub, map, rows);
    else if (auto* inbox = InboxManager::instance()) AddFriends(*inbox, map, rows);
    // Rows offline, online, offline, online come out as 2, 4, 1, 3. Get never returns null, so the
    // comparison can dereference both entries.
    std::stable_sort(rows.begin(), rows.end(), [](const Entry& a, const Entry& b) { return a->isOnline && !b->isOnline; });
    return rows;
}

} // namespace invite_list
