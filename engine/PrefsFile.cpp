/*
 * Converts the preference map to JSON text and back, checking each entry strictly on the way in.
 * Parse walks the document and hands each member to EntryFromJson, which picks the reader by the
 * type name; an empty optional from any reader fails the whole parse. Serialize mirrors this, with
 * FloatToJson covering the values JSON numbers can't hold.
 */
#include "engine/PrefsFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

Json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

std::optional<float> FloatFromJson(const Json& j) {
    if (j.is_number()) {
        double d = j.get<double>();
        // A finite double beyond the float range, such as 1e39, is refused before the cast, whose
        // result would be undefined.
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
        return static_cast<float>(d);
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<int> IntFromJson(const Json& j) {
    // Must come before the signed test: is_number_integer also holds for unsigned values, and a
    // huge one would wrap when read as int64. 2147483648 is refused here, and 3.0 fails both tests
    // because it is stored as a float.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<PrefValue> EntryFromJson(const Json& entry) {
    // Exactly one member is required, so the type is never ambiguous and begin() is valid.
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    auto member = entry.begin();
    const std::string& type = member.key();
    const Json& value = member.value();
    if (type == "int") {
        if (auto i = IntFromJson(value)) return PrefValue(*i);
    } else if (type == "float") {
        if (auto f = FloatFromJson(value)) return PrefValue(*f);
    } else if (type == "string") {
        if (value.is_string()) return PrefValue(value.get<std::string>());
    }
    return std::nullopt;
}

} // namespace

// Clears out at once and fills it only on success, so a failed parse leaves it empty.
bool PrefsFile::Parse(const std::string& text, PrefMap& out, std::string& error) {
    out.clear();
    // The false turns exceptions off; bad text comes back as a discarded value instead.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    PrefMap values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        auto value = EntryFromJson(it.value());
        if (!value) {
            // The key is cut to 64 bytes to keep the message short.
            error = "bad entry for key \"" + key.substr(0, 64) + "\"";
            return false;
        }
        values[key] = std::move(*value);
    }
    out = std::move(values);
    return true;
}

std::string PrefsFile::Serialize(const PrefMap& values) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) {
        Json entry = Json::object();
        if (auto* i = std::get_if<int>(&value)) entry["int"] = *i;
        else if (auto* f = std::get_if<float>(&value)) entry["float"] = FloatToJson(*f);
        else entry["string"] = std::get<std::string>(value);
        doc[key] = std::move(entry);
    }
    // The replace handler matters: the default one throws on text that is not UTF-8.
    return doc.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

} // namespace engine
