/*
 * Finds the first required field that a posted form lacks, and wraps a text as JSON under the
 * error key a page uses.
 */
#include "tools/devserver/Replies.h"

#include <nlohmann/json.hpp>

namespace devserver {

std::string MissingField(const Form& form, const std::vector<const char*>& names) {
    for (const char* name : names)
        if (!form.Has(name)) return name;
    return "";
}

DevResponse ErrorReply(const std::string& errorKey, const std::string& text) {
    nlohmann::json j;
    j[errorKey] = text;
    return DevResponse::Json(j.dump());
}

} // namespace devserver
