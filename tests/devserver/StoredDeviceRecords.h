#pragma once
// The stand-in's device records of one kind as its database holds them, read through a
// connection of the caller's own (the stand-in may be running): see devserver::DeviceRecordsOf.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/devserver/Database.h"
#include "tools/devserver/DeviceTables.h"

inline nlohmann::json StoredDeviceRecords(const std::string& dataDir, const std::string& kind) {
    const std::string path = (std::filesystem::path(dataDir) / devserver::Database::FileName()).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nlohmann::json::array();
    devserver::Database db;
    std::string error;
    if (!db.Open(path, error)) return nlohmann::json::array();
    nlohmann::json records = nlohmann::json::array();
    db.Read([&] {
        records = devserver::DeviceRecordsOf(db, kind);
        return true;
    });
    return records;
}
