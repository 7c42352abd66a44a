/*
 * Reads optional members of a JSON record, turning absent or wrongly typed ones into empty
 * results.
 */
#include "inhouse/KeyedTextJson.h"

namespace QVStandardExt::KeyedTextJson {

std::vector<std::string> Texts(const nlohmann::json& record, const char* key, Problem problem) {
    std::vector<std::string> out;
    auto it = record.find(key);
    if (it == record.end()) return out;
    if (!it->is_array()) {
        problem(std::string(key) + " is not a list of texts");
        return out;
    }
    // A non-text entry keeps its place, so later columns do not shift: ["a", 5, "c"] gives "a",
    // "", "c".
    for (const auto& text : *it) out.push_back(text.is_string() ? text.get<std::string>() : std::string());
    return out;
}

std::string Text(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace QVStandardExt::KeyedTextJson
