#pragma once
// What the device pages are sent, kept as a JSON array in one file of the data folder per
// kind, bounded to its newest records. A file that does not parse reads as empty (logged).
#include <nlohmann/json.hpp>
#include <string>

#include "tools/devserver/StateStore.h"

namespace devserver {

class DeviceRecords {
public:
    static constexpr std::size_t kMaxRecords = 1000;

    DeviceRecords(const StateStore& files, std::string name, std::size_t maxRecords = kMaxRecords)
        : files_(files), name_(std::move(name)), max_(maxRecords) {}

    nlohmann::json All() const;
    // Adds the record, dropping the oldest beyond the bound; false (logged) when it cannot write.
    bool Append(nlohmann::json record) const;
    bool Replace(const nlohmann::json& records) const;

private:
    const StateStore& files_;
    std::string name_;
    std::size_t max_;
};

} // namespace devserver
