#pragma once
// The reply convention: a JSON object mapped by field name onto a plain record. Keys the
// reply lacks (or sends as null) keep the record's defaults; a malformed reply is logged and
// reads as none. A record inside a record, or in a list, must be an object too: anything
// else (a number, a text, a list) makes the whole reply unreadable.
//
//   struct TimeReply { std::string error; long long time = 0; };
//   REPLY_RECORD(TimeReply, error, time)
//   if (auto reply = ReadReply<TimeReply>(*request); reply && reply->error.empty()) ...
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Debug.h"
#include "engine/WebRequest.h"

// Carries a serialised name for a field; the mapping goes by the fields' own names.
struct SerializeName {
    std::string name;
};

namespace reply_detail {

template <class T>
struct IsNumberList : std::false_type {};
template <class T, class A>
struct IsNumberList<std::vector<T, A>> : std::bool_constant<std::is_arithmetic_v<T>> {};

// A JSON number as N; a number N cannot hold is refused like a wrong type.
template <class N>
N Number(const nlohmann::json& j) {
    if constexpr (std::is_same_v<N, bool>) {
        return j.get<bool>();
    } else if constexpr (std::is_integral_v<N>) {
        using Limits = std::numeric_limits<N>;
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(Limits::max())) return static_cast<N>(v);
        } else if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            bool fits = false;
            if constexpr (std::is_signed_v<N>)
                fits = v >= static_cast<std::int64_t>(Limits::min()) && v <= static_cast<std::int64_t>(Limits::max());
            else
                fits = v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(Limits::max());
            if (fits) return static_cast<N>(v);
        } else if (j.is_number_float()) {
            const double d = j.get<double>();
            if (d > static_cast<double>(Limits::min()) - 1.0 && d < static_cast<double>(Limits::max()) + 1.0)
                return static_cast<N>(d);
        } else {
            return j.get<N>();   // not a number: the library's type error
        }
        throw std::out_of_range("number out of range for its field");
    } else {
        if (!j.is_number()) return j.get<N>();
        const double d = j.get<double>();
        if (std::is_same_v<N, float> && (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max()))
            throw std::out_of_range("number out of range for its field");
        return static_cast<N>(d);
    }
}

} // namespace reply_detail

template <class F>
void ReplyField(const nlohmann::json& j, const char* name, F& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_arithmetic_v<F>) {
        field = reply_detail::Number<F>(*it);
    } else if constexpr (reply_detail::IsNumberList<F>::value) {
        if (!it->is_array()) throw std::invalid_argument(std::string("not a list: ") + name);
        F list;
        for (const auto& item : *it) list.push_back(reply_detail::Number<typename F::value_type>(item));
        field = std::move(list);
    } else {
        it->get_to(field);
    }
}

#define BRIMHALT_REPLY_FIELD(name) ReplyField(reply_json, #name, reply_record.name);
#define BRIMHALT_REPLY_KEY(name) reply_json[#name] = reply_record.name;

// Declares from_json (and to_json, for tests and servers) for a record, next to it. Listed
// static members take the reply's values too.
#define REPLY_RECORD(Type, ...)                                                                  \
    [[maybe_unused]] inline void from_json(const nlohmann::json& reply_json, Type& reply_record) { \
        if (!reply_json.is_object()) throw std::invalid_argument(#Type " is not an object");       \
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
