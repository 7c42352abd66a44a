#pragma once
// An entry of the room players screen's invite list: a friend, a club member or a club (a
// club is invited to a challenge). One record per id lives as long as the screen, so a sent
// invitation and a fetched picture are remembered across redraws.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "social/ClubRecords.h"

struct InviteData {
    std::string name;
    std::string id;
    std::string country;
    std::int32_t level = 0;
    bool isOnline = false;
    ClubPicture image;
    std::string imageUrl;
    bool imageDownloaded = false;
    bool imageDownloading = false;
    bool isClub = false;
    bool hasInvited = false;

    InviteData() = default;
};

namespace invite_list {

using Entry = std::shared_ptr<InviteData>;
using Map = std::map<std::string, Entry>;

// The list to show: 0 friends, 1 club members, 2 clubs.
enum Kind { Friends = 0, ClubMembers = 1, Clubs = 2 };
Kind KindFor(bool roomHasClub, bool master, const std::string& blueTeam);

// The record of the id, made with that id when missing.
Entry Get(Map& map, const std::string& id);

// The rows of the kind from the player's clubs and friends (the screen's records reused);
// online rows first, equal ones in their order.
std::vector<Entry> Rows(Kind kind, Map& map, const std::string& redTeam);

} // namespace invite_list
