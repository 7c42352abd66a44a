/*
 * Stores what the device pages send as table rows, reads them back as JSON and imports the same
 * records from older files. A post's fields travel as a list of name and value pairs, kept as JSON
 * text in one column. Each Add function for a record inserts and then trims its table, and the
 * importers go through the same functions, so imported rows obey the same bound. Failed statements
 * are remembered by the Database, so callers need its Write for a failure to undo the whole
 * change.
 */
#include "tools/devserver/DeviceTables.h"

#include <nlohmann/json.hpp>

#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"

namespace devserver {

namespace {

using json = nlohmann::json;

// The fields a=1 and b=2 become [["a","1"],["b","2"]], which keeps order and repeated names, as an
// object would not. The list must start as an array: pushing such a pair onto an object would add
// a member instead.
std::string FieldsText(const FieldList& fields) {
    json list = json::array();
    for (const auto& [name, value] : fields) list.push_back({name, value});
    return list.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Text that doesn't parse gives a discarded value, which is not an array either, so one bad row
// reads as an empty list.
json FieldsJson(const std::string& text) {
    json list = json::parse(text, nullptr, false);
    return list.is_array() ? list : json::array();
}

// Drops the oldest rows beyond the bound. Table names are the program's own.
bool KeepNewest(Database& db, const char* sql) { return db.Prepare(sql).With(static_cast<long long>(kMaxDeviceRecords)).Run(); }

// Trimming runs only after a successful insert, when the new row already counts towards the
// highest id.
bool AddFields(Database& db, const char* insert, const char* trim, const FieldList& fields) {
    return db.Prepare(insert).With(FieldsText(fields)).Run() && KeepNewest(db, trim);
}

// A record's fields as the files held them: [[name, value], ...] of texts; none otherwise.
std::optional<FieldList> FieldsOf(const json& record) {
    // One bad pair rejects the whole record, so no record is stored with part of its fields. An
    // empty array is valid and gives an empty list, unlike nullopt.
    if (!record.is_array()) return std::nullopt;
    FieldList fields;
    for (const auto& f : record) {
        if (!f.is_array() || f.size() != 2 || !f[0].is_string() || !f[1].is_string()) return std::nullopt;
        fields.emplace_back(f[0].get<std::string>(), f[1].get<std::string>());
    }
    return fields;
}

// A missing key and one that isn't a string both give "", so importers that must tell these from
// an empty text ask HasText first.
std::string DeviceText(const json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool HasText(const json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string();
}

void SkippedRecord(const std::string& file, const std::string& what) { Log("import: skipped " + what + " in " + file); }

// A file holding a JSON array: each element stored by add, or skipped when it is not a record.
DeviceFileImporter ArrayFile(std::string file, std::function<std::optional<bool>(Database&, const json&)> add) {
    // The importer owns its copies of file and add, as it lives on in the static table after this
    // call. It returns false for text that isn't an array and also when storing a record failed.
    return [file = std::move(file), add = std::move(add)](Database& db, const std::string& text) {
        const json all = json::parse(text, nullptr, false);
        if (all.is_discarded() || !all.is_array()) return false;
        bool ok = true;
        for (const auto& record : all) {
            // There are three results: nullopt is a record of the wrong form, which is logged and
            // doesn't count as a failure, while false is a failed store, which does. Since add is
            // called before ok is looked at, later records are still tried after a failure.
            const std::optional<bool> stored = add(db, record);
            if (!stored) SkippedRecord(file, "a record of the wrong form");
            else ok = ok && *stored;
        }
        return ok;
    };
}

DeviceFileImporter FieldsFile(std::string file, bool (*add)(Database&, const FieldList&)) {
    return ArrayFile(std::move(file), [add](Database& db, const json& record) -> std::optional<bool> {
        const auto fields = FieldsOf(record);
        // The bool of add is wrapped in the optional, so a failed store stays distinct from a
        // record that is skipped.
        if (!fields) return std::nullopt;
        return add(db, *fields);
    });
}

std::optional<bool> ImportStatistic(Database& db, const json& record) {
    if (!record.is_object() || !HasText(record, "page")) return std::nullopt;
    // Without "fields" this gives a null value, which FieldsOf turns down, so the record is
    // skipped.
    const auto fields = FieldsOf(record.value("fields", json()));
    if (!fields) return std::nullopt;
    return AddStatistic(db, DeviceText(record, "page"), *fields);
}

std::optional<bool> ImportDevice(Database& db, const json& record) {
    if (!record.is_object() || !HasText(record, "device") || !HasText(record, "bundle") || !HasText(record, "token"))
        return std::nullopt;
    PushDevice device{DeviceText(record, "token"), DeviceText(record, "device"), DeviceText(record, "bundle"), {}};
    // HasText accepts an empty string, but a device without a token can't be addressed, so it is
    // skipped.
    if (device.token.empty()) return std::nullopt;
    // Topics are optional here: a missing list means none, and entries that aren't texts are
    // dropped without losing the device.
    if (const auto topics = record.find("topics"); topics != record.end() && topics->is_array())
        for (const auto& t : *topics)
            if (t.is_string()) device.topics.push_back(t.get<std::string>());
    return AddPushDevice(db, device);
}

std::optional<bool> ImportMessage(Database& db, const json& record) {
    if (!record.is_object()) return std::nullopt;
    // All five texts must be present, though each may be empty.
    for (const char* key : {"token", "id", "title", "body", "data"})
        if (!HasText(record, key)) return std::nullopt;
    return AddPushMessage(db, {DeviceText(record, "token"), DeviceText(record, "id"), DeviceText(record, "title"), DeviceText(record, "body"),
                               DeviceText(record, "data")});
}

json FieldRecords(Database& db, const char* sql) {
    json out = json::array();
    auto q = db.Prepare(sql);
    while (q.Step()) out.push_back(FieldsJson(q.Text(0)));
    return out;
}

} // namespace

bool AddInstallRun(Database& db, const FieldList& fields) {
    // The bound goes by id, not by a count of rows: with a highest id of 1500, ids up to 500 are
    // deleted and 501 to 1500 stay. Below 1001 nothing matches, and in an empty table MAX is NULL,
    // which matches nothing.
    return AddFields(db, "INSERT INTO install_runs (fields) VALUES (?)",
                     "DELETE FROM install_runs WHERE id <= (SELECT MAX(id) FROM install_runs) - ?", fields);
}

bool AddCrashReport(Database& db, const FieldList& fields) {
    return AddFields(db, "INSERT INTO crash_reports (fields) VALUES (?)",
                     "DELETE FROM crash_reports WHERE id <= (SELECT MAX(id) FROM crash_reports) - ?", fields);
}

bool AddStatistic(Database& db, const std::string& page, const FieldList& fields) {
    return db.Prepare("INSERT INTO statistics (page, fields) VALUES (?, ?)").With(page, FieldsText(fields)).Run() &&
           KeepNewest(db, "DELETE FROM statistics WHERE id <= (SELECT MAX(id) FROM statistics) - ?");
}

std::optional<std::string> PushTokenOf(Database& db, const std::string& device, const std::string& bundle) {
    auto q = db.Prepare("SELECT token FROM push_devices WHERE device = ? AND bundle = ?");
    // Step is also false when the query fails, so nullopt alone doesn't prove that the device is
    // unknown; the transaction is marked as failed in that case.
    if (!q.With(device, bundle).Step()) return std::nullopt;
    return q.Text(0);
}

bool HasPushToken(Database& db, const std::string& token) {
    return db.Prepare("SELECT 1 FROM push_devices WHERE token = ?").With(token).Step();
}

bool AddPushDevice(Database& db, const PushDevice& device) {
    // A conflict leaves the old row and still counts as success. If the clash was not on the
    // token, the new token has no row, and AddPushTopic then passes over its topics without an
    // error.
    bool ok = db.Prepare("INSERT INTO push_devices (token, device, bundle) VALUES (?, ?, ?) ON CONFLICT DO NOTHING")
                  .With(device.token, device.device, device.bundle)
                  .Run();
    for (const auto& topic : device.topics) ok = ok && AddPushTopic(db, device.token, topic);
    // The rowid stands for the order of registration, so the devices that registered first go
    // first.
    return ok && KeepNewest(db, "DELETE FROM push_devices WHERE rowid <= (SELECT MAX(rowid) FROM push_devices) - ?");
}

bool AddPushTopic(Database& db, const std::string& token, const std::string& topic) {
    if (!HasPushToken(db, token)) return true;   // a device dropped as the oldest meanwhile
    return db.Prepare("INSERT INTO push_topics (token, topic) VALUES (?, ?) ON CONFLICT DO NOTHING").With(token, topic).Run();
}

std::vector<std::string> TokensOnTopic(Database& db, const std::string& topic) {
    std::vector<std::string> tokens;
    // The join leaves out topic rows whose token has no device row.
    auto q = db.Prepare("SELECT d.token FROM push_devices d JOIN push_topics t ON t.token = d.token "
                        "WHERE t.topic = ? ORDER BY d.rowid");
    q.With(topic);
    while (q.Step()) tokens.push_back(q.Text(0));
    return tokens;
}

bool AddPushMessage(Database& db, const PushMessage& m) {
    // Taken messages leave gaps in the ids, and the bound counts those too, so fewer than 1000
    // waiting messages may remain after a trim.
    return db.Prepare("INSERT INTO push_pending (token, message_id, title, body, data) VALUES (?, ?, ?, ?, ?)")
               .With(m.token, m.id, m.title, m.body, m.data)
               .Run() &&
           KeepNewest(db, "DELETE FROM push_pending WHERE id <= (SELECT MAX(id) FROM push_pending) - ?");
}

// Reading and deleting must share one Write, so that a failure halfway puts back the rows already
// deleted. With messages 7, 8 and 9 waiting and a max of 2, it returns 7 and 8 and leaves 9.
std::optional<std::vector<PushMessage>> TakePushMessages(Database& db, const std::string& token, std::size_t max) {
    std::vector<PushMessage> messages;
    std::vector<long long> ids;
    auto q = db.Prepare("SELECT id, message_id, title, body, data FROM push_pending WHERE token = ? ORDER BY id LIMIT ?");
    q.With(token, static_cast<long long>(max));
    while (q.Step()) {
        // The ids are collected so that exactly the rows read are deleted, and only once the
        // reading is over.
        ids.push_back(q.Int(0));
        messages.push_back({token, q.Text(1), q.Text(2), q.Text(3), q.Text(4)});
    }
    // Step ends the loop in the same way for the last row and for an error, so ok tells an empty
    // queue from a failed read.
    if (!q.ok()) return std::nullopt;
    auto remove = db.Prepare("DELETE FROM push_pending WHERE id = ?");
    for (const long long id : ids)
        if (!remove.With(id).Run()) return std::nullopt;
    return messages;
}

json DeviceRecordsOf(Database& db, const std::string& kind) {
    if (kind == "install_runs") return FieldRecords(db, "SELECT fields FROM install_runs ORDER BY id");
    if (kind == "crash_reports") return FieldRecords(db, "SELECT fields FROM crash_reports ORDER BY id");
    json out = json::array();
    if (kind == "statistics") {
        auto q = db.Prepare("SELECT page, fields FROM statistics ORDER BY id");
        while (q.Step()) out.push_back({{"page", q.Text(0)}, {"fields", FieldsJson(q.Text(1))}});
    } else if (kind == "push_devices") {
        auto q = db.Prepare("SELECT token, device, bundle FROM push_devices ORDER BY rowid");
        auto topics = db.Prepare("SELECT topic FROM push_topics WHERE token = ? ORDER BY rowid");
        while (q.Step()) {
            json names = json::array();
            // With resets the statement and binds the next token, so one prepared query serves
            // every device in the outer loop.
            topics.With(q.Text(0));
            while (topics.Step()) names.push_back(topics.Text(0));
            out.push_back({{"device", q.Text(1)}, {"bundle", q.Text(2)}, {"token", q.Text(0)}, {"topics", names}});
        }
    } else if (kind == "push_pending") {
        auto q = db.Prepare("SELECT token, message_id, title, body, data FROM push_pending ORDER BY id");
        while (q.Step())
            out.push_back({{"token", q.Text(0)}, {"id", q.Text(1)}, {"title", q.Text(2)}, {"body", q.Text(3)}, {"data", q.Text(4)}});
    }
    return out;
}

// Built at the first call and then shared. The file name is given twice because the importer needs
// it for its log lines, while the key is for the caller.
const std::vector<std::pair<std::string, DeviceFileImporter>>& DeviceRecordImporters() {
    static const std::vector<std::pair<std::string, DeviceFileImporter>> importers = {
        {"install_runs.json", FieldsFile("install_runs.json", &AddInstallRun)},
        {"statistics.json", ArrayFile("statistics.json", &ImportStatistic)},
        {"crash_reports.json", FieldsFile("crash_reports.json", &AddCrashReport)},
        {"push_devices.json", ArrayFile("push_devices.json", &ImportDevice)},
        {"push_pending.json", ArrayFile("push_pending.json", &ImportMessage)},
    };
    return importers;
}

} // namespace devserver
