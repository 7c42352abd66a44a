/*
 * Turns row structs into SQL statements on a Database and result rows back into structs. Lookups
 * take a statement from Prepare, bind the arguments and step once, giving an empty optional when
 * no row comes; lists step until the rows end. Nothing here opens a transaction, so calls that
 * belong together, such as an insert and the read of its id, rely on the caller's Write to stand
 * or fall as one. A statement that SQLite refuses also marks the Database as failed, so the
 * enclosing Write rolls back even when its body ignores the false or empty result.
 */
#include "tools/devserver/ClubTables.h"

#include "tools/devserver/Database.h"

namespace devserver {

namespace club_tables {

// ReadClub reads these by position, so a column added, removed or moved here must change there
// too.
constexpr const char* kClubColumns =
    "id, name, title, description, password, owner, owner_profile, country, is_public, has_image, "
    "creation_time, update_time";

ClubRow ReadClub(const Query& q) {
    ClubRow c;
    c.id = q.Int(0);
    c.name = q.Text(1);
    c.title = q.Text(2);
    c.description = q.Text(3);
    c.password = q.Text(4);
    c.owner = q.Text(5);
    c.ownerProfile = q.Text(6);
    c.country = q.Text(7);
    c.isPublic = q.Int(8) != 0;
    c.hasImage = q.Int(9) != 0;
    c.creationTime = q.Int(10);
    c.updateTime = q.Int(11);
    return c;
}

// Takes the Query by value so that it ends here and resets its statement; the row's texts are
// copied out before that. An empty result can mean a failed statement as well as no match.
std::optional<ClubRow> OneClub(Query q) {
    if (!q.Step()) return std::nullopt;
    return ReadClub(q);
}

std::string Sql(const char* head, const char* tail) { return std::string(head) + kClubColumns + tail; }

} // namespace club_tables

using namespace club_tables;

std::optional<ClubRow> FindClub(Database& db, long long id) {
    static const std::string sql = Sql("SELECT ", " FROM clubs WHERE id = ?");
    auto q = db.Prepare(sql.c_str());
    q.With(id);
    return OneClub(std::move(q));
}

std::optional<ClubRow> FindClubByName(Database& db, const std::string& name) {
    // NOCASE folds only the ASCII letters, so names that differ in the case of other letters count
    // as different.
    static const std::string sql = Sql("SELECT ", " FROM clubs WHERE name = ? COLLATE NOCASE");
    auto q = db.Prepare(sql.c_str());
    q.With(name);
    return OneClub(std::move(q));
}

std::optional<ClubRow> FindOwnedClub(Database& db, const std::string& player) {
    static const std::string sql = Sql("SELECT ", " FROM clubs WHERE owner = ?");
    auto q = db.Prepare(sql.c_str());
    q.With(player);
    return OneClub(std::move(q));
}

std::optional<long long> FindMemberClub(Database& db, const std::string& player) {
    auto q = db.Prepare("SELECT club FROM club_members WHERE player = ?");
    if (!q.With(player).Step()) return std::nullopt;
    return q.Int(0);
}

std::vector<ClubMemberRow> ClubMembers(Database& db, long long club) {
    // Members with the same joined time come in the order of their insertion, through rowid.
    auto q = db.Prepare("SELECT player, club, profile, name, joined FROM club_members WHERE club = ? ORDER BY joined, rowid");
    q.With(club);
    std::vector<ClubMemberRow> rows;
    while (q.Step()) rows.push_back({q.Text(0), q.Int(1), q.Text(2), q.Text(3), q.Int(4)});
    return rows;
}

std::vector<ClubRow> SearchClubs(Database& db, const std::string& text, std::size_t limit) {
    // instr on lower-cased text: the search text is never a LIKE pattern.
    static const std::string sql =
        Sql("SELECT ", " FROM clubs WHERE instr(lower(name), lower(?1)) > 0 OR instr(lower(title), lower(?1)) > 0 "
                       "ORDER BY id LIMIT ?2");
    auto q = db.Prepare(sql.c_str());
    q.Reset();
    // Bound by number because ?1 stands twice in the SQL but takes one value.
    q.Bind(1, text).Bind(2, static_cast<long long>(limit));
    std::vector<ClubRow> rows;
    while (q.Step()) rows.push_back(ReadClub(q));
    return rows;
}

// The id in c is ignored; SQLite assigns one. A refused insert also fails the enclosing Write, so
// a caller that wants to go on after a taken name must look for it first.
std::optional<long long> AddClub(Database& db, const ClubRow& c) {
    auto q = db.Prepare(
        "INSERT INTO clubs (name, title, description, password, owner, owner_profile, country, is_public, has_image, "
        "creation_time, update_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!q.With(c.name, c.title, c.description, c.password, c.owner, c.ownerProfile, c.country, c.isPublic, c.hasImage,
                c.creationTime, c.updateTime)
             .Run())
        return std::nullopt;
    // Holds the id of the connection's latest insert, so no other insert may come between.
    auto id = db.Prepare("SELECT last_insert_rowid()");
    if (!id.Step()) return std::nullopt;
    return id.Int(0);
}

// Leaves name and creation_time as stored, whatever c holds. True means the statement ran without
// error, even if no row has this id.
bool UpdateClub(Database& db, const ClubRow& c) {
    return db
        .Prepare("UPDATE clubs SET title = ?, description = ?, password = ?, owner = ?, owner_profile = ?, country = ?, "
                 "is_public = ?, has_image = ?, update_time = ? WHERE id = ?")
        .With(c.title, c.description, c.password, c.owner, c.ownerProfile, c.country, c.isPublic, c.hasImage,
              c.updateTime, c.id)
        .Run();
}

bool DeleteClub(Database& db, long long id) { return db.Prepare("DELETE FROM clubs WHERE id = ?").With(id).Run(); }

bool AddClubMember(Database& db, const ClubMemberRow& m) {
    return db.Prepare("INSERT INTO club_members (player, club, profile, name, joined) VALUES (?, ?, ?, ?, ?)")
        .With(m.player, m.club, m.profile, m.name, m.joined)
        .Run();
}

bool RemoveClubMember(Database& db, const std::string& player) {
    return db.Prepare("DELETE FROM club_members WHERE player = ?").With(player).Run();
}

// A repeated request only replaces the record. The row keeps its rowid, so it also keeps its place
// in JoinRequests.
bool PutJoinRequest(Database& db, long long club, const std::string& player, const std::string& record) {
    return db
        .Prepare("INSERT INTO club_join_requests (club, player, record) VALUES (?, ?, ?) "
                 "ON CONFLICT (club, player) DO UPDATE SET record = excluded.record")
        .With(club, player, record)
        .Run();
}

bool HasJoinRequest(Database& db, long long club, const std::string& player) {
    return db.Prepare("SELECT 1 FROM club_join_requests WHERE club = ? AND player = ?").With(club, player).Step();
}

std::vector<std::pair<std::string, std::string>> JoinRequests(Database& db, long long club) {
    auto q = db.Prepare("SELECT player, record FROM club_join_requests WHERE club = ? ORDER BY rowid");
    q.With(club);
    std::vector<std::pair<std::string, std::string>> rows;
    while (q.Step()) rows.emplace_back(q.Text(0), q.Text(1));
    return rows;
}

bool RemoveJoinRequest(Database& db, long long club, const std::string& player) {
    return db.Prepare("DELETE FROM club_join_requests WHERE club = ? AND player = ?").With(club, player).Run();
}

bool RemoveJoinRequestsOf(Database& db, const std::string& player) {
    return db.Prepare("DELETE FROM club_join_requests WHERE player = ?").With(player).Run();
}

std::optional<ClubEventRow> FindClubEvent(Database& db, long long club) {
    auto q = db.Prepare(
        "SELECT id, club, type, title, description, has_image, start, end_time, creation_time, update_time "
        "FROM club_events WHERE club = ?");
    if (!q.With(club).Step()) return std::nullopt;
    ClubEventRow e;
    e.id = q.Int(0);
    e.club = q.Int(1);
    e.type = static_cast<int>(q.Int(2));
    e.title = q.Text(3);
    e.description = q.Text(4);
    e.hasImage = q.Int(5) != 0;
    e.start = q.Int(6);
    e.end = q.Int(7);
    e.creationTime = q.Int(8);
    e.updateTime = q.Int(9);
    return e;
}

// A positive id updates that event in place and keeps its club and creation time. Otherwise the
// club's present event is replaced by a new row with a new id. The update returns e.id without
// checking that such a row exists.
std::optional<long long> PutClubEvent(Database& db, const ClubEventRow& e) {
    if (e.id > 0) {
        if (!db.Prepare("UPDATE club_events SET type = ?, title = ?, description = ?, has_image = ?, start = ?, "
                        "end_time = ?, update_time = ? WHERE id = ?")
                 .With(e.type, e.title, e.description, e.hasImage, e.start, e.end, e.updateTime, e.id)
                 .Run())
            return std::nullopt;
        return e.id;
    }
    // Deleting first keeps the club to one event, which FindClubEvent counts on when it reads just
    // the first row. If the insert below fails, the enclosing Write brings the old event back.
    if (!db.Prepare("DELETE FROM club_events WHERE club = ?").With(e.club).Run()) return std::nullopt;
    if (!db.Prepare("INSERT INTO club_events (club, type, title, description, has_image, start, end_time, "
                    "creation_time, update_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
             .With(e.club, e.type, e.title, e.description, e.hasImage, e.start, e.end, e.creationTime, e.updateTime)
             .Run())
        return std::nullopt;
    auto id = db.Prepare("SELECT last_insert_rowid()");
    if (!id.Step()) return std::nullopt;
    return id.Int(0);
}

// Trims after inserting, so the new report counts towards keep. With keep at 3 and ids 1 to 4 in
// the table, the subquery picks 4, 3 and 2, and report 1 is deleted.
bool AddUserReport(Database& db, const UserReportRow& r, std::size_t keep) {
    if (!db.Prepare("INSERT INTO user_reports (reporter, type, target, club, event, chat, description, time) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
             .With(r.reporter, r.type, r.target, r.club, r.event, r.chat, r.description, r.time)
             .Run())
        return false;
    return db
        .Prepare("DELETE FROM user_reports WHERE id NOT IN (SELECT id FROM user_reports ORDER BY id DESC LIMIT ?)")
        .With(static_cast<long long>(keep))
        .Run();
}

// Zero also stands for a failed count.
std::size_t UserReportCount(Database& db) {
    auto q = db.Prepare("SELECT COUNT(*) FROM user_reports");
    return q.Step() ? static_cast<std::size_t>(q.Int(0)) : 0;
}

} // namespace devserver
