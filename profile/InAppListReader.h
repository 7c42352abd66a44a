#pragma once
// Lists of records inside store replies: a list must be a JSON array of objects, each read by
// the reply convention; an absent or null list stays empty. Anything else is refused.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ReadReply.h"

namespace inapp_detail {

template <class T>
void ReadRecordList(const nlohmann::json& j, const char* name, std::vector<T>& list) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw std::invalid_argument(std::string("not a list: ") + name);
    std::vector<T> read;
    read.reserve(it->size());
    for (const auto& item : *it) {
        if (!item.is_object()) throw std::invalid_argument(std::string("not a record in ") + name);
        T record{};
        from_json(item, record);
        read.push_back(std::move(record));
    }
    list = std::move(read);
}

} // namespace inapp_detail
