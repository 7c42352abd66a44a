/*
 * Turns the social network's calls into SQL on two tables and rows back into structs. Account
 * reads share one column order, decoded in a single place, while invitations keep their recipients
 * as one comma-joined text that is split again on reading. Nothing here opens a transaction: the
 * caller wraps the calls in Database::Write or Read, and can so group several of them, as a login
 * does with its lookup and insert.
 */
#include "tools/devserver/SocialTables.h"

#include "tools/devserver/Database.h"

namespace devserver {

namespace {

// Expects the columns id, name, score in that order; a query that feeds it must select them so. A
// NULL score becomes an empty optional, which keeps "never posted" apart from a score of 0.
SocialAccount AccountOf(const Query& q) {
    SocialAccount a{q.Text(0), q.Text(1), std::nullopt};
    if (!q.IsNull(2)) a.score = q.Int(2);
    return a;
}

// Binds the key to the statement's single placeholder and takes the first row; no row gives
// nullopt.
std::optional<SocialAccount> OneAccount(Database& db, const char* sql, const std::string& key) {
    auto q = db.Prepare(sql);
    if (!q.With(key).Step()) return std::nullopt;
    return AccountOf(q);
}

// Uses no escaping, which works because the endpoint admits only ids made of digits.
std::string JoinIds(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}

// The reverse of JoinIds. An empty text gives an empty list, and empty pieces are skipped.
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace

std::optional<SocialAccount> FindSocialAccountByDevice(Database& db, const std::string& device) {
    return OneAccount(db, "SELECT id, name, score FROM social_accounts WHERE device = ?", device);
}

std::optional<SocialAccount> FindSocialAccountByToken(Database& db, const std::string& tokenSha256) {
    return OneAccount(db, "SELECT id, name, score FROM social_accounts WHERE token_sha256 = ?", tokenSha256);
}

bool HasSocialAccount(Database& db, const std::string& id) {
    return db.Prepare("SELECT 1 FROM social_accounts WHERE id = ?").With(id).Step();
}

bool PutSocialAccount(Database& db, const std::string& id, const std::string& name, const std::string& device,
                      const std::string& tokenSha256) {
    // On a device conflict only the name and token change. The row keeps its id and score, and the
    // id passed in is ignored.
    return db
        .Prepare("INSERT INTO social_accounts (id, name, device, token_sha256) VALUES (?, ?, ?, ?) "
                 "ON CONFLICT (device) DO UPDATE SET name = excluded.name, token_sha256 = excluded.token_sha256")
        .With(id, name, device, tokenSha256)
        .Run();
}

bool SetSocialScore(Database& db, const std::string& id, long long score) {
    auto q = db.Prepare("UPDATE social_accounts SET score = ? WHERE id = ?");
    // An UPDATE that matches no row still runs without error, so the change count is what tells an
    // unknown id from a stored score.
    return q.With(score, id).Run() && q.Changes() == 1;
}

std::vector<SocialAccount> SocialAccountsExcept(Database& db, const std::string& id) {
    std::vector<SocialAccount> out;
    auto q = db.Prepare("SELECT id, name, score FROM social_accounts WHERE id <> ? ORDER BY id");
    q.With(id);
    while (q.Step()) out.push_back(AccountOf(q));
    return out;
}

std::vector<SocialAccount> ScoredSocialAccounts(Database& db) {
    std::vector<SocialAccount> out;
    auto q = db.Prepare("SELECT id, name, score FROM social_accounts WHERE score IS NOT NULL ORDER BY score DESC, id");
    // There is nothing to bind here, so Reset stands where the other queries call With.
    q.Reset();
    while (q.Step()) out.push_back(AccountOf(q));
    return out;
}

bool AddSocialRequest(Database& db, SocialRequest& request) {
    auto insert = db.Prepare(
        "INSERT INTO social_requests (sender, message, title, data, recipients, time) VALUES (?, ?, ?, ?, ?, ?)");
    if (!insert.With(request.sender, request.message, request.title, request.data, JoinIds(request.recipients),
                     request.time)
             .Run())
        return false;
    // Must follow the insert directly: another insert on the same connection would change the row
    // id this returns.
    auto last = db.Prepare("SELECT last_insert_rowid()");
    if (!last.Reset().Step()) return false;
    request.id = last.Int(0);
    // Keeps the highest ids: with ids 1 to 1001 stored and a limit of 1000, id 1 is deleted.
    return db
        .Prepare("DELETE FROM social_requests WHERE id NOT IN (SELECT id FROM social_requests ORDER BY id DESC LIMIT ?)")
        .With(kMaxSocialRequests)
        .Run();
}

std::vector<SocialRequest> RecentSocialRequests(Database& db, int limit) {
    std::vector<SocialRequest> out;
    auto q = db.Prepare(
        "SELECT id, sender, message, title, data, recipients, time FROM social_requests ORDER BY id DESC LIMIT ?");
    // The limit caps the rows returned, and the column order of the SELECT must match the field
    // order of SocialRequest below.
    q.With(limit);
    while (q.Step())
        out.push_back({q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), SplitIds(q.Text(5)), q.Int(6)});
    return out;
}

} // namespace devserver
