#pragma once
// Reading a catalogue asset: a registered asset of the catalogue's own type wins, else the
// resource file of that name is parsed as JSON.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Debug.h"
#include "engine/Asset.h"
#include "engine/Resources.h"

namespace catalogue {

// The JSON object of the named resource file; discarded (logged) when it does not parse.
nlohmann::json ReadJson(const std::string& resourceName, const std::shared_ptr<engine::Asset>& asset);

std::string Text(const nlohmann::json& j, const char* key);
int Int(const nlohmann::json& j, const char* key, int fallback);
// The array under key, or an empty array.
const nlohmann::json& Array(const nlohmann::json& j, const char* key);

std::string Lower(const std::string& text);

// T is a catalogue with a static FromJson(json) -> shared_ptr<T>.
template <class T>
std::shared_ptr<T> Load(const std::string& resourceName) {
    auto asset = engine::Resources::LoadAsset(resourceName);
    if (auto typed = std::dynamic_pointer_cast<T>(asset)) return typed;
    const auto j = ReadJson(resourceName, asset);
    if (j.is_discarded() || !j.is_object()) return nullptr;
    return T::FromJson(j);
}

} // namespace catalogue
