#pragma once
// The device pages' rows: install runs, statistics and log events, crash reports (each a
// post's fields in the order sent), push devices with their topics and the push messages
// waiting for a device. Each kind keeps its newest kMaxDeviceRecords rows. Call inside
// Database::Write or Read.
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class Database;

constexpr std::size_t kMaxDeviceRecords = 1000;

using FieldList = std::vector<std::pair<std::string, std::string>>;

bool AddInstallRun(Database& db, const FieldList& fields);
bool AddStatistic(Database& db, const std::string& page, const FieldList& fields);
bool AddCrashReport(Database& db, const FieldList& fields);

struct PushDevice {
    std::string token;
    std::string device;
    std::string bundle;
    std::vector<std::string> topics;
};

struct PushMessage {
    std::string token;
    std::string id;
    std::string title;
    std::string body;
    std::string data;
};

std::optional<std::string> PushTokenOf(Database& db, const std::string& device, const std::string& bundle);
bool HasPushToken(Database& db, const std::string& token);
// A device with its topics; a token or device already known is kept as it is.
bool AddPushDevice(Database& db, const PushDevice& device);
// A topic the token has already is kept once.
bool AddPushTopic(Database& db, const std::string& token, const std::string& topic);
// The tokens subscribed to the topic, in the order the devices registered.
std::vector<std::string> TokensOnTopic(Database& db, const std::string& topic);
bool AddPushMessage(Database& db, const PushMessage& message);
// Up to max of the token's waiting messages, oldest first, removed from the table.
std::optional<std::vector<PushMessage>> TakePushMessages(Database& db, const std::string& token, std::size_t max);

// The records of one kind in the form the stand-in's record files had, oldest first:
// "install_runs" and "crash_reports" ([[name, value], ...] each), "statistics" ({"page",
// "fields"}), "push_devices" ({"device", "bundle", "token", "topics"}) and "push_pending"
// ({"token", "id", "title", "body", "data"}). An unknown kind gives an empty array.
nlohmann::json DeviceRecordsOf(Database& db, const std::string& kind);

// The record files earlier stand-ins kept, by name, each with the function that stores its
// rows (false when the text is not that file's form; records of the wrong form are skipped
// and logged).
using DeviceFileImporter = std::function<bool(Database&, const std::string& text)>;
const std::vector<std::pair<std::string, DeviceFileImporter>>& DeviceRecordImporters();

} // namespace devserver
