/*
 * Copies club records, picks the part of a reply body to parse, folds a fresh search answer into
 * the clubs already held, and tells who owns a club or is the player. The functions keep no state
 * of their own; the shorter forms of the ownership and player tests take the id from ConfigFile
 * and pass it to the longer ones.
 */
#include "social/ClubRecords.h"

#include <unordered_map>

#include "core/ConfigFile.h"
#include "core/ZDUtiles.h"

// Club and event are duplicated when present and stay null otherwise. A change made to a member
// through the copy also shows in the source.
std::shared_ptr<DriftClubInfo> DriftClubInfo::Copy() const {
    auto copy = std::make_shared<DriftClubInfo>();
    if (club_info) copy->club_info = std::make_shared<DriftClub>(club_info->Copy());
    if (club_event) copy->club_event = club_event->Copy();
    copy->members = members;   // a list of its own holding the same member records
    copy->rank = rank;
    return copy;
}

std::vector<std::string> DriftClubInfo::GetMemberInfo() const {
    std::vector<std::string> ids;
    if (!members) return ids;
    ids.reserve(members->size());
    for (const auto& m : *members)
        if (m) ids.push_back(m->profileID);
    return ids;
}

std::string ClubReplyText(const std::string& body, ClubBody part) {
    if (part == ClubBody::Whole) return body;
    // Without a line feed, find gives npos and substr then returns the whole text.
    return body.substr(0, body.find('\n'));
}

std::vector<std::shared_ptr<DriftClub>> MergeSearchResult(const std::vector<std::shared_ptr<DriftClub>>& known,
                                                          const std::vector<DriftClub2>& entries) {
    // The map borrows raw pointers from known, which outlives it.
    std::unordered_map<int, const DriftClub*> byId;
    byId.reserve(known.size());
    for (const auto& old : known)
        if (old) byId[old->ID] = old.get();   // the last of an id wins, as a scan in order would
    std::vector<std::shared_ptr<DriftClub>> clubs;
    clubs.reserve(entries.size());
    for (const auto& entry : entries) {
        // An entry without a club still yields one, with default fields and ID 0, so the result
        // has one club per entry.
        auto club = std::make_shared<DriftClub>(entry.club ? entry.club->Copy() : DriftClub{});
        if (auto it = byId.find(club->ID); it != byId.end()) {
            club->image = it->second->image;
            club->country = it->second->country;
            club->infoDownloaded = it->second->infoDownloaded;
            club->infoDownloading = it->second->infoDownloading;
        }
        club->memberCount = entry.count;
        club->requestPending = entry.requestPending;
        club->ownerName = entry.ownerName;
        clubs.push_back(std::move(club));
    }
    return clubs;
}

namespace club_rules {

bool IsOwner(const DriftClub& club, const std::string& userId) {
    return ZDUtiles::GetFirstPartId(club.ownerId) == userId;
}
bool IsOwner(const DriftClub& club) { return IsOwner(club, ConfigFile::UserId()); }

bool IsPlayer(const DriftClubMember& member, const std::string& userIdWithBundle) {
    return member.profileID == userIdWithBundle;
}
bool IsPlayer(const DriftClubMember& member) { return IsPlayer(member, ConfigFile::UserIDWithBundle()); }

} // namespace club_rules
