#pragma once
// The clubs' rows: clubs (one owned club a player, names unique ignoring case), members (one
// club a player, stored as user id + "_#$_" + bundle), join requests, each club's event and
// the players' reports. Players are keyed by their id's part before "_#$_". Call inside
// Database::Write or Read.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class Database;

struct ClubRow {
    long long id = 0;
    std::string name, title, description, password;
    std::string owner;          // the owner's plain id
    std::string ownerProfile;   // the owner's id with the bundle
    std::string country;
    bool isPublic = true;
    bool hasImage = false;
    long long creationTime = 0, updateTime = 0;
};

struct ClubMemberRow {
    std::string player;         // plain id
    long long club = 0;
    std::string profile;        // id with the bundle
    std::string name;
    long long joined = 0;
};

struct ClubEventRow {
    long long id = 0;
    long long club = 0;
    int type = 0;
    std::string title, description;
    bool hasImage = false;
    long long start = 0, end = 0, creationTime = 0, updateTime = 0;
};

std::optional<ClubRow> FindClub(Database& db, long long id);
std::optional<ClubRow> FindClubByName(Database& db, const std::string& name);
std::optional<ClubRow> FindOwnedClub(Database& db, const std::string& player);
// The club the player is a member of.
std::optional<long long> FindMemberClub(Database& db, const std::string& player);
// Members in the order they joined.
std::vector<ClubMemberRow> ClubMembers(Database& db, long long club);
// Clubs whose name or title holds text (case ignored), at most limit, by id.
std::vector<ClubRow> SearchClubs(Database& db, const std::string& text, std::size_t limit);

// The new club's id, none when a key refuses it.
std::optional<long long> AddClub(Database& db, const ClubRow& club);
bool UpdateClub(Database& db, const ClubRow& club);
bool DeleteClub(Database& db, long long id);
bool AddClubMember(Database& db, const ClubMemberRow& member);
bool RemoveClubMember(Database& db, const std::string& player);

bool PutJoinRequest(Database& db, long long club, const std::string& player, const std::string& record);
bool HasJoinRequest(Database& db, long long club, const std::string& player);
// (player, record) of the club's waiting requests, oldest first.
std::vector<std::pair<std::string, std::string>> JoinRequests(Database& db, long long club);
bool RemoveJoinRequest(Database& db, long long club, const std::string& player);
// Drops the player's requests to every club.
bool RemoveJoinRequestsOf(Database& db, const std::string& player);

std::optional<ClubEventRow> FindClubEvent(Database& db, long long club);
// Adds or replaces the club's event; its id.
std::optional<long long> PutClubEvent(Database& db, const ClubEventRow& event);

struct UserReportRow {
    std::string reporter, target, club, event, chat, description;
    int type = 0;
    long long time = 0;
};
// Adds the report and drops the oldest beyond keep.
bool AddUserReport(Database& db, const UserReportRow& report, std::size_t keep);
std::size_t UserReportCount(Database& db);

} // namespace devserver
