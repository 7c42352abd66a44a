#pragma once
// The reply convention for records that sit inside other records: as REPLY_RECORD, and a
// member that is not an object (a number in a list of rows) makes the reply unreadable.
#include <stdexcept>

#include "core/ReadReply.h"

#define RANKING_RECORD(Type, ...)                                                                 \
    [[maybe_unused]] inline void from_json(const nlohmann::json& reply_json, Type& reply_record) { \
        if (!reply_json.is_object()) throw std::invalid_argument(#Type " is not an object");        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRIMHALT_REPLY_FIELD, __VA_ARGS__))              \
    }                                                                                             \
    [[maybe_unused]] inline void to_json(nlohmann::json& reply_json, const Type& reply_record) {    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRIMHALT_REPLY_KEY, __VA_ARGS__))                \
    }
