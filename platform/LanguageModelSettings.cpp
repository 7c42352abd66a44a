/*
 * Parses the settings file into one static record and answers queries from it. Get and KeyOf load
 * the record on first need, and later changes to the file count only after Reload. A failed read
 * is remembered with its reason and is not tried again before Reload. Get insists on an address
 * and a well-formed key, while KeyOf hands out the key text unchecked.
 */
#include "platform/LanguageModelSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace platform {
namespace {

struct Loaded {
    bool read = false;
    nlohmann::json root;     // null when the file is missing or unreadable
    std::string problem;     // why root is null
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

void Load() {
    Loaded& s = State();
    // A fresh record keeps an old tree or problem from outliving a reload.
    s = Loaded{};
    s.read = true;
    std::string text;
    const std::string path = engine::Application::persistentDataPath() + "/" + LanguageModelSettings::kFileName;
    if (!engine::AtomicFile::ReadAll(path, text)) {
        s.problem = std::string("no ") + LanguageModelSettings::kFileName;
    } else {
        // With exceptions turned off, broken text gives a discarded value, which is not an object
        // and so ends in the same branch as a valid array or number.
        nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
        if (root.is_object()) s.root = std::move(root);
        else s.problem = std::string(LanguageModelSettings::kFileName) + " is not a JSON object";
    }
    if (!s.problem.empty()) engine::Logger::LogWarning("LanguageModelSettings : " + s.problem);
}

// Only a finite number above zero counts: a "timeout" of 0 or "30" in quotes gives the fallback,
// 2.5 is taken as it is.
double Seconds(const nlohmann::json& entry, const char* name, double fallback) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_number()) return fallback;
    const double value = it->get<double>();
    return std::isfinite(value) && value > 0.0 ? value : fallback;
}

// The type is checked first because get would throw on a number or an object; those give "" as an
// absent entry does.
std::string Text(const nlohmann::json& entry, const char* name) {
    auto it = entry.find(name);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

const char* LanguageModelSettings::ServiceName(Service service) {
    return service == Service::ChatGPT ? "ChatGPT" : "Gemini";
}

bool LanguageModelSettings::IsWellFormedKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<LanguageModelService> LanguageModelSettings::Get(Service service, std::string& reason) {
    if (!State().read) Load();
    const Loaded& s = State();
    const std::string name = ServiceName(service);
    // Load has already logged this problem, so it is returned without a second warning.
    if (s.root.is_null()) {
        reason = s.problem;
        return std::nullopt;
    }
    auto it = s.root.find(name);
    if (it == s.root.end() || !it->is_object()) {
        reason = "no settings for " + name;
    } else {
        LanguageModelService out;
        out.address = Text(*it, "address");
        out.key = Text(*it, "key");
        // The struct's own defaults serve as fallbacks, so they are stated in one place.
        out.connectTimeout = Seconds(*it, "connectTimeout", out.connectTimeout);
        out.timeout = Seconds(*it, "timeout", out.timeout);
        if (out.address.empty()) reason = "no address for " + name;
        else if (!IsWellFormedKey(out.key)) reason = "no usable key for " + name;
        else return out;
    }
    engine::Logger::LogWarning("LanguageModelSettings : " + reason);
    return std::nullopt;
}

void LanguageModelSettings::Reload() { Load(); }

std::string LanguageModelSettings::KeyOf(Service service) {
    if (!State().read) Load();
    const nlohmann::json& root = State().root;
    if (!root.is_object()) return {};
    auto it = root.find(ServiceName(service));
    return it != root.end() && it->is_object() ? Text(*it, "key") : std::string();
}

} // namespace platform
