#pragma once
// The reply convention: a JSON object mapped by field name onto a plain record. Keys the
// reply lacks (or sends as null) keep the record's defaults; a malformed reply is logged and
// reads as none.
//
//   struct TimeReply { std::string error; long long time = 0; };
//   REPLY_RECORD(TimeReply, error, time)
//   if (auto reply = ReadReply<TimeReply>(*request); reply && reply->error.empty()) ...
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/Debug.h"
#include "engine/WebRequest.h"

// Carries a serialised name for a field; the mapping goes by the fields' own names.
struct SerializeName {
    std::string name;
};

template <class F>
void ReplyField(const nlohmann::json& j, const char* name, F& field) {
    auto it = j.find(name);
    if (it != j.end() && !it->is_null()) it->get_to(field);
}

#define BRIMHALT_REPLY_FIELD(name) ReplyField(reply_json, #name, reply_record.name);
#define BRIMHALT_REPLY_KEY(name) reply_json[#name] = reply_record.name;

// Declares from_json (and to_json, for tests and servers) for a record, next to it. Listed
// static members take the reply's values too.
#define REPLY_RECORD(Type, ...)                                                                  \
    [[maybe_unused]] inline void from_json(const nlohmann::json& reply_json, Type& reply_record) { \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRIMHALT_REPLY_FIELD, __VA_ARGS__))             \
    }                                                                                            \
    [[maybe_unused]] inline void to_json(nlohmann::json& reply_json, const Type& reply_record) {   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRIMHALT_REPLY_KEY, __VA_ARGS__))               \
    }

// The reply text mapped onto T; none (logged) when it is not a JSON object fitting T.
template <class T>
std::optional<T> ReadReplyText(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogException("ReadReply : the reply is not a JSON object (" + std::to_string(text.size()) + " bytes)");
        return std::nullopt;
    }
    try {
        T record{};
        from_json(j, record);
        return record;
    } catch (const std::exception& e) {
        Debug::LogException(std::string("ReadReply : the reply does not fit its record: ") + e.what());
        return std::nullopt;
    }
}

template <class T>
std::optional<T> ReadReply(const engine::WebRequest& request) {
    return ReadReplyText<T>(request.text());
}
