/*
 * Turns a text asset into a JSON object and reads single fields from it. A missing key or a value
 * of the wrong type yields a default instead of an exception.
 */
#include "menus/CatalogueJson.h"

#include <algorithm>
#include <cctype>

namespace catalogue {

nlohmann::json ReadJson(const std::string& resourceName, const std::shared_ptr<engine::Asset>& asset) {
    auto file = std::dynamic_pointer_cast<engine::TextAsset>(asset);
    // An absent or non-text asset gives a discarded value without a log line; only malformed text
    // is reported.
    if (!file) return nlohmann::json(nlohmann::json::value_t::discarded);
    auto j = nlohmann::json::parse(file->text(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("catalogue " + resourceName + " is malformed");
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return j;
}

std::string Text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int Int(const nlohmann::json& j, const char* key, int fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return fallback;
    const auto v = it->get<long long>();
    // The range is checked in 64 bits before narrowing, so 3000000000 gives the fallback instead
    // of a wrapped number.
    return v >= -2147483647LL - 1 && v <= 2147483647LL ? static_cast<int>(v) : fallback;
}

const nlohmann::json& Array(const nlohmann::json& j, const char* key) {
    // Static because a reference is returned: a local array would dangle.
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}

std::string Lower(const std::string& text) {
    std::string out = text;
    // The unsigned char parameter matters, since tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace catalogue
