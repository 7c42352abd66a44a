/*
 * Keeps a list of JSON records in one file, which is read and written whole for each change.
 * Append loads the array through All, adds to it, trims it and stores it through Replace. As an
 * unreadable file counts as empty, the next Append writes a new array over it.
 */
#include "tools/devserver/DeviceRecords.h"

#include <filesystem>

#include "engine/AtomicFile.h"
#include "tools/devserver/DevLog.h"

namespace devserver {

nlohmann::json DeviceRecords::All() const {
    const std::string path = files_.PathOf(name_);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nlohmann::json::array();
    std::string text;
    if (!engine::AtomicFile::ReadAll(path, text)) {
        Log("records " + name_ + " cannot be read; starting empty");
        return nlohmann::json::array();
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is tested below.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        Log("records " + name_ + " do not parse; starting empty");
        return nlohmann::json::array();
    }
    return parsed;
}

bool DeviceRecords::Append(nlohmann::json record) const {
    nlohmann::json all = All();
    all.push_back(std::move(record));
    // With a bound of 1000, a list that grew to 1001 loses its first record.
    if (all.size() > max_) all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() - max_));
    return Replace(all);
}

bool DeviceRecords::Replace(const nlohmann::json& records) const {
    if (!files_.Prepare()) return false;
    // The replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw.
    if (!engine::AtomicFile::Write(files_.PathOf(name_), records.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
        Log("cannot write the records " + name_);
        return false;
    }
    return true;
}

} // namespace devserver
