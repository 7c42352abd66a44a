#include "social/ClubRecords.h"

#include "core/ConfigFile.h"
#include "core/ZDUtiles.h"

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
    return body.substr(0, body.find('\n'));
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
