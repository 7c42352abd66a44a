/*
 * Moves the JSON state files of a folder into the database, one set of files at a time. Each file
 * name is paired with an importer that checks the text and stores its rows through the table
 * functions. ImportOnce runs a set inside a single Write together with a settings row that marks
 * it as done, and renames the files only after that has succeeded. An importer's false can mean a
 * bad file or a failing database, and ImportOnce asks the database which it was. Single bad
 * entries are passed over without giving up the file.
 */
#include "tools/devserver/LegacyImport.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/AtomicFile.h"
#include "profile/PostGameDataReturn.h"
#include "social/IMJson.h"
#include "tools/devserver/BackupTables.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/DeviceTables.h"
#include "tools/devserver/InboxService.h"
#include "tools/devserver/InboxTables.h"
#include "tools/devserver/LeaderboardTables.h"
#include "tools/devserver/PlayerTables.h"
#include "tools/devserver/ReplayTables.h"
#include "tools/devserver/StoreTables.h"

namespace devserver {

namespace {

using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

// A file's rows into the database; false when the text is not the file's form (checked
// before anything is written).
using Importer = std::function<bool(Database&, const std::string& text)>;

// Parses without throwing; anything but a JSON object gives nullopt. J selects whether the keys
// come sorted or in file order.
template <class J = json>
std::optional<J> ObjectOf(const std::string& text) {
    auto j = J::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// A field of another type counts as missing, so a wrong value in an old file gives the fallback
// instead of an exception. Int below follows the same rule: "12" and 12.5 both give its fallback.
template <class J>
std::string Str(const J& j, const char* key, const std::string& fallback = "") {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->template get<std::string>() : fallback;
}

template <class J>
int Int(const J& j, const char* key, int fallback = 0) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->template get<int>() : fallback;
}

void Skipped(const std::string& file, const std::string& what) { Log("import: skipped " + what + " in " + file); }

// Stores each player's purse and then the products they own. Amounts that are missing become 0.
bool StorePlayers(Database& db, const std::string& text) {
    const auto all = ObjectOf(text);
    if (!all) return false;
    bool ok = true;
    for (const auto& [user, p] : all->items()) {
        if (!p.is_object()) {
            Skipped("store_players.json", "a player that is not an object");
            continue;
        }
        // After a failed write ok stays false and no further write is tried; the loop merely runs
        // out. The other importers here work the same way.
        ok = ok && PutPurse(db, user, Purse{Int(p, "Coins"), Int(p, "Gems"), Int(p, "Nos"), Int(p, "Smoke"), Int(p, "Effect")});
        auto products = p.find("Products");
        // A player without a product list keeps the purse stored just above.
        if (products == p.end() || !products->is_array()) continue;
        for (const auto& item : *products) {
            // The object test must come before Str, which searches the item by key.
            if (!item.is_object() || Str(item, "ProductID").empty()) {
                Skipped("store_players.json", "an owned item without a product id");
                continue;
            }
            ok = ok && GrantProduct(db, user, {Str(item, "ProductID"), Str(item, "Message"), Int(item, "Status")});
        }
    }
    return ok;
}

bool GameTotals(Database& db, const std::string& text) {
    const auto all = ObjectOf(text);
    if (!all) return false;
    bool ok = true;
    for (const auto& [user, record] : all->items()) {
        // The record goes through the game's own reader and is written out again from the result,
        // so what is stored is known to read back. Totals without achivements are skipped as well.
        auto totals = ReadPostGameDataReturn(record.dump());
        if (!totals || !totals->achivements) {
            Skipped("game_data.json", "totals that do not read");
            continue;
        }
        ok = ok && PutGameTotals(db, user, json(*totals).dump());
    }
    return ok;
}

// {"key": "text"} files.
Importer TextPairs(const char* file, bool (*put)(Database&, const std::string&, const std::string&)) {
    // The closure keeps the bare pointer to the file name, so callers must pass text that lives as
    // long as the importer, such as a literal.
    return [file, put](Database& db, const std::string& text) {
        const auto all = ObjectOf(text);
        if (!all) return false;
        bool ok = true;
        for (const auto& [key, value] : all->items()) {
            if (value.is_string()) ok = ok && put(db, key, value.get<std::string>());
            else Skipped(file, "a value that is not a text");
        }
        return ok;
    };
}

// {"player": {"key": "text"}} files, in the order of the file.
Importer NestedTextPairs(const char* file, bool (*put)(Database&, const std::string&, const std::string&, const std::string&)) {
    return [file, put](Database& db, const std::string& text) {
        // The default json type sorts its keys, which would store the pairs alphabetically; the
        // ordered type keeps their sequence.
        const auto all = ObjectOf<ordered>(text);
        if (!all) return false;
        bool ok = true;
        for (const auto& [player, pairs] : all->items()) {
            if (!pairs.is_object()) {
                Skipped(file, "an entry that is not an object");
                continue;
            }
            for (const auto& [key, value] : pairs.items()) {
                if (value.is_string()) ok = ok && put(db, player, key, value.get<std::string>());
                else Skipped(file, "a value that is not a text");
            }
        }
        return ok;
    };
}

Importer ScorePageOf(std::string game) {
    // PutScorePage checks the whole page before it writes, so a false for a malformed page leaves
    // no rows behind. It opens its own Write inside the one of ImportOnce.
    return [game = std::move(game)](Database& db, const std::string& text) { return PutScorePage(db, game, text); };
}

bool Profiles(Database& db, const std::string& text) {
    const auto all = ObjectOf(text);
    if (!all) return false;
    bool ok = true;
    for (const auto& [player, record] : all->items()) {
        // PutProfile expects the text of an object, hence the test before the record is written
        // out.
        if (record.is_object()) ok = ok && PutProfile(db, player, record.dump());
        else Skipped("profiles.json", "a profile that is not an object");
    }
    return ok;
}

bool InboxPlayers(Database& db, const std::string& text) {
    const auto all = ObjectOf(text);
    if (!all) return false;
    bool ok = true;
    for (const auto& [id, u] : all->items()) {
        // The id is checked before the fields are read, so an entry under an invalid id is dropped
        // whatever it holds.
        if (!InboxService::ValidId(id) || !u.is_object()) {
            Skipped("inbox_users.json", "a bad player entry");
            continue;
        }
        InboxUser user;
        user.name = Str(u, "name");
        user.country = Str(u, "country", "ZD");
        user.level = Int(u, "level", 1);
        user.imageUrl = Str(u, "imageUrl");
        user.notification_setting = Int(u, "notification_setting", NOTIFICAITION_ALL);
        // The list is optional, and items in it that are not texts are ignored without dropping
        // the player.
        if (auto read = u.find("newsRead"); read != u.end() && read->is_array())
            for (const auto& n : *read)
                if (n.is_string()) user.newsRead.insert(n.get<std::string>());
        ok = ok && PutInboxUser(db, id, user);
    }
    return ok;
}

// Reads a two-level object, player then other player. Both ids must be valid; entries that fail
// are dropped without a log line.
bool InboxContactRows(Database& db, const std::string& text) {
    const auto all = ObjectOf(text);
    if (!all) return false;
    bool ok = true;
    for (const auto& [id, list] : all->items()) {
        if (!InboxService::ValidId(id) || !list.is_object()) continue;
        for (const auto& [other, c] : list.items()) {
            if (!InboxService::ValidId(other) || !c.is_object()) continue;
            InboxContact contact;
            contact.status = Int(c, "status", STATUS_STRANGER);
            contact.readTime = Str(c, "readTime", "0");
            contact.deleteTime = Str(c, "deleteTime", "0");
            auto mute = c.find("isMute");
            // The type is tested before get<bool>, which would throw on a text or a number. Only a
            // true boolean mutes the contact.
            contact.isMute = mute != c.end() && mute->is_boolean() && mute->get<bool>();
            ok = ok && PutInboxContact(db, id, other, contact);
        }
    }
    return ok;
}

bool InboxMessageRows(Database& db, const std::string& text) {
    // Settles that the text is an object before the typed reader sees it.
    if (!ObjectOf(text)) return false;
    auto stored = ReadIMRecord<IMResponeMessages>(text);
    if (!stored) return false;
    bool ok = true;
    // A file without a message list is valid and imports nothing. The messages go in one by one in
    // their stored order, each passed with the limit of messages to keep.
    if (stored->messages)
        for (const auto& m : *stored->messages) ok = ok && AddInboxMessage(db, WriteIMRecord(m), InboxService::kKeptMessages);
    return ok;
}

// Files are imported in the order listed here, and LegacyFileNames returns the same order. A new
// file needs only an entry in this list.
const std::vector<std::pair<std::string, Importer>>& Importers() {
    static const std::vector<std::pair<std::string, Importer>> importers = {
        {"store_players.json", &StorePlayers},
        {"game_data.json", &GameTotals},
        {"player_names.json", TextPairs("player_names.json", &PutPlayerName)},
        {"verify_ids.json", TextPairs("verify_ids.json", &PutVerifiedId)},
        {"customisation_backup.json", NestedTextPairs("customisation_backup.json", &PutBackupPair)},
        {"shared_replays.json", NestedTextPairs("shared_replays.json", &PutSharedReplay)},
        {"leaderboard_scores.json", ScorePageOf("")},
        {"leaderboard_scores_sibling.json", ScorePageOf(kSiblingScoresGame)},
        {"profiles.json", &Profiles},
        {"inbox_users.json", &InboxPlayers},
        {"inbox_contacts.json", &InboxContactRows},
        {"inbox_messages.json", &InboxMessageRows},
    };
    return importers;
}

// The presence of the key is what counts; its value is not looked at.
bool Imported(Database& db, const char* key) { return db.Prepare("SELECT 1 FROM settings WHERE key = ?").With(key).Step(); }

// One set of files, once: recorded under key in the same transaction as their rows.
template <class ImporterList>
bool ImportOnce(Database& db, const std::string& dir, const char* key, const ImporterList& importers, std::string& error) {
    // Once a set is marked, files of it that turn up in the folder later are not read.
    if (Imported(db, key)) return true;
    std::vector<std::string> done;
    const bool stored = db.Write([&] {
        // Starts from an empty list, so that running this body again could not name a path twice.
        done.clear();
        for (const auto& [name, importer] : importers) {
            const std::string path = (std::filesystem::path(dir) / name).string();
            std::error_code ec;
            // With the error_code form a path that cannot be examined does not throw; it is
            // skipped like a missing file.
            if (!std::filesystem::exists(path, ec)) continue;
            std::string text;
            if (!engine::AtomicFile::ReadAll(path, text) || !importer(db, text)) {
                // A failing database abandons the whole set, while a file that does not read is
                // only logged and the others go on. This is why an importer must check the form
                // before its first write: rows written ahead of a plain false would stay.
                if (db.Failing()) return false;
                Log("import: " + path + " does not read; it is left as it is");
                continue;
            }
            done.push_back(path);
        }
        // The mark is written even when no file was found, with the value "0 files", so a folder
        // without old files is not searched again.
        return db.Prepare("INSERT INTO settings (key, value) VALUES (?, ?)").With(key, std::to_string(done.size()) + " files").Run();
    });
    if (!stored) {
        error = "cannot import the old state files of " + dir;
        return false;
    }
    // Renaming waits until the rows are stored; done earlier, a failed Write would leave renamed
    // files whose rows are nowhere. If a rename fails, the mark still prevents a second import, so
    // it is only logged.
    for (const auto& path : done) {
        std::error_code ec;
        std::filesystem::rename(path, path + ".imported", ec);
        if (ec) Log("import: cannot rename " + path + ": " + ec.message());
        else Log("import: " + path + " imported");
    }
    return true;
}

} // namespace

const std::vector<std::string>& LegacyFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // Taken from the importer list itself, so the names cannot drift from what is imported.
        for (const auto& [name, importer] : Importers()) out.push_back(name);
        return out;
    }();
    return names;
}

const std::vector<std::string>& DeviceRecordFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, importer] : DeviceRecordImporters()) out.push_back(name);
        return out;
    }();
    return names;
}

// Stops at the first set that fails, with error filled in. If the second set fails, the first
// remains stored and its mark makes the next call pass over it.
bool ImportLegacyFiles(Database& db, const std::string& dir, std::string& error) {
    // The device pages' record files came later than the rest: a folder imported before has
    // them still, so they are a set of their own.
    return ImportOnce(db, dir, "legacy_import", Importers(), error) &&
           ImportOnce(db, dir, "device_records_import", DeviceRecordImporters(), error);
}

} // namespace devserver
