/*
 * Maps the inbox's players, contacts and message records between database rows and the structs of
 * the header. A player is spread over two tables, inbox_users and inbox_news_read, which the
 * loaders join in code and the writer updates together. The two player loaders wrap their selects
 * in db.Read themselves; the other functions run bare statements and rely on the caller's
 * transaction. No state is kept here: each call works on the Database it is given, and the writers
 * report a failed statement by returning false.
 */
#include "tools/devserver/InboxTables.h"

#include "tools/devserver/Database.h"

namespace devserver {

namespace {

// Reads columns by position, so each select that feeds it must list id, name, country, level,
// image_url and notification_setting in that order. Column 0, the id, is left to the caller, and
// newsRead stays empty until it is filled separately.
InboxUser UserOf(Query& q) {
    InboxUser user;
    user.name = q.Text(1);
    user.country = q.Text(2);
    user.level = static_cast<int>(q.Int(3));
    user.imageUrl = q.Text(4);
    user.notification_setting = static_cast<int>(q.Int(5));
    return user;
}

std::set<std::string> NewsRead(Database& db, const std::string& id) {
    std::set<std::string> out;
    auto q = db.Prepare("SELECT news_id FROM inbox_news_read WHERE user = ?");
    q.With(id);
    while (q.Step()) out.insert(q.Text(0));
    return out;
}

} // namespace

std::map<std::string, InboxUser> InboxUsers(Database& db) {
    std::map<std::string, InboxUser> out;
    db.Read([&] {
        auto q = db.Prepare("SELECT id, name, country, level, image_url, notification_setting FROM inbox_users ORDER BY id");
        while (q.Step()) out[q.Text(0)] = UserOf(q);
        // Runs after the players are in the map, because a read mark is attached through find: a
        // mark whose user has no player row is skipped instead of creating a blank player.
        auto read = db.Prepare("SELECT user, news_id FROM inbox_news_read");
        while (read.Step())
            if (auto it = out.find(read.Text(0)); it != out.end()) it->second.newsRead.insert(read.Text(1));
        return q.ok() && read.ok();
    });
    return out;
}

std::optional<InboxUser> FindInboxUser(Database& db, const std::string& id) {
    std::optional<InboxUser> out;
    db.Read([&] {
        auto q = db.Prepare("SELECT id, name, country, level, image_url, notification_setting FROM inbox_users WHERE id = ?");
        if (q.With(id).Step()) {
            out = UserOf(q);
            out->newsRead = NewsRead(db, id);
        }
        return q.ok();
    });
    return out;
}

bool PutInboxUser(Database& db, const std::string& id, const InboxUser& user) {
    bool ok = db.Prepare("INSERT INTO inbox_users (id, name, country, level, image_url, notification_setting) "
                         "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET name = excluded.name, "
                         "country = excluded.country, level = excluded.level, image_url = excluded.image_url, "
                         "notification_setting = excluded.notification_setting")
                  .With(id, user.name, user.country, user.level, user.imageUrl, user.notification_setting)
                  .Run();
    // The read marks are replaced as a whole: old rows go first, then the current set is inserted.
    // Stopping between the two would lose marks, so this belongs in one transaction; after a
    // failure the remaining statements are skipped and the result is false.
    ok = ok && db.Prepare("DELETE FROM inbox_news_read WHERE user = ?").With(id).Run();
    for (const auto& news : user.newsRead)
        ok = ok && db.Prepare("INSERT INTO inbox_news_read (user, news_id) VALUES (?, ?)").With(id, news).Run();
    return ok;
}

InboxContacts AllInboxContacts(Database& db) {
    InboxContacts out;
    auto q = db.Prepare("SELECT user, contact, status, read_time, delete_time, is_mute FROM inbox_contacts");
    while (q.Step()) {
        InboxContact& c = out[q.Text(0)][q.Text(1)];
        c.status = static_cast<int>(q.Int(2));
        c.readTime = q.Text(3);
        c.deleteTime = q.Text(4);
        c.isMute = q.Int(5) != 0;
    }
    return out;
}

bool PutInboxContact(Database& db, const std::string& user, const std::string& contact, const InboxContact& entry) {
    return db
        .Prepare("INSERT INTO inbox_contacts (user, contact, status, read_time, delete_time, is_mute) VALUES (?, ?, ?, ?, ?, ?) "
                 "ON CONFLICT (user, contact) DO UPDATE SET status = excluded.status, read_time = excluded.read_time, "
                 "delete_time = excluded.delete_time, is_mute = excluded.is_mute")
        .With(user, contact, entry.status, entry.readTime, entry.deleteTime, entry.isMute)
        .Run();
}

std::vector<std::string> InboxMessageRecords(Database& db) {
    std::vector<std::string> out;
    auto q = db.Prepare("SELECT record FROM inbox_messages ORDER BY id");
    while (q.Step()) out.push_back(q.Text(0));
    return out;
}

bool AddInboxMessage(Database& db, const std::string& record, std::size_t keep) {
    // Trims by id, not by counting rows: with keep 5000 and a newest id of 5003, ids up to 3 are
    // deleted and 4 to 5003 stay. Gaps in the ids leave fewer rows than keep.
    return db.Prepare("INSERT INTO inbox_messages (record) VALUES (?)").With(record).Run() &&
           db.Prepare("DELETE FROM inbox_messages WHERE id <= (SELECT max(id) FROM inbox_messages) - ?")
               .With(static_cast<long long>(keep))
               .Run();
}

} // namespace devserver
