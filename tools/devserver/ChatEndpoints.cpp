// The chat's page on the review base: the word filter of the fixed text "word_filter.json"
// (its version "update_time" and "filter_list", word → replacement). "is_new" says whether
// the version the client sends in "time" differs from the file's.
#include <nlohmann/json.hpp>
#include <string>

#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

// Named, not anonymous: the folder builds in unity batches.
namespace chat_pages {

using json = nlohmann::ordered_json;

const std::string kReviewBase = "/ZantharDriftReview/";
const std::string kWordFilterFile = "word_filter.json";

std::string DefaultWordFilter() {
    json j;
    j["update_time"] = "1";
    j["filter_list"] = {{"bad", "***"}, {"idiot", "*****"}, {"stupid", "******"}, {"noob", "****"}};
    return j.dump(2) + "\n";
}

// A version text and an object of texts.
bool IsWordFilter(const std::string& text) {
    const auto j = json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("update_time") || !j["update_time"].is_string()) return false;
    if (!j.contains("filter_list") || !j["filter_list"].is_object()) return false;
    for (const auto& [word, replacement] : j["filter_list"].items())
        if (!replacement.is_string()) return false;
    return true;
}

DevResponse WordFilter(const ServerState& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"time"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    auto stored = json::parse(state.files.Load(kWordFilterFile, DefaultWordFilter(), &IsWordFilter), nullptr, false);
    json reply;
    reply["is_new"] = request.form.Get("time") != stored["update_time"].get<std::string>();
    reply["update_time"] = stored["update_time"];
    reply["filter_list"] = stored["filter_list"];
    return DevResponse::Json(reply.dump());
}

} // namespace chat_pages

void RegisterChatEndpoints(Router& router, ServerState& state) {
    using namespace chat_pages;
    state.files.EnsureDefault(kWordFilterFile, DefaultWordFilter());
    router.Add(kReviewBase + "get_word_filter.jsp", [&state](const DevRequest& r) { return WordFilter(state, r); });
}

} // namespace devserver
