/*
 * Resolves action names to keys and answers whether those keys are held or released. On first use
 * instance() builds a working table from the default mapping with the player's stored keys laid
 * over it. Lookups then read only actionKeys, while SaveKey and the presets change that table and
 * the preferences together, so a new binding works at once and survives a restart.
 */
#include "car/input/XInput.h"

#include "engine/Input.h"
#include "engine/ui/UICamera.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"

std::shared_ptr<XInput> XInput::_instance;

namespace {

void StoreKey(const XInput::ActionKey& entry) {
    engine::PlayerPrefs::SetString(XInput::kKeyPrefix + entry.name, engine::KeyCodeName(entry.keycode));
}

const XInput::ActionKey* Find(const std::vector<XInput::ActionKey>& list, const std::string& name) {
    for (const auto& entry : list)
        if (entry.name == name) return &entry;
    return nullptr;
}

} // namespace

XInput* XInput::instance() {
    if (!_instance) _instance = Get();
    return _instance.get();
}

std::shared_ptr<XInput> XInput::Get() {
    auto table = engine::Resources::Load<XInput>("XInput");
    // Each run works on its own copy; the asset keeps its authored defaults.
    table = table ? std::make_shared<XInput>(*table) : std::make_shared<XInput>();
    table->loadFromPrefs();
    return table;
}

void XInput::loadFromPrefs() {
    actionKeys.clear();
    for (const auto& entry : defaultMapping) {
        ActionKey copy = entry;
        const std::string stored = engine::PlayerPrefs::GetString(kKeyPrefix + entry.name, "");
        engine::KeyCode key = engine::KeyCode::None;
        // A stored name that is empty, unreadable or None leaves the default key in place, so a
        // bad entry cannot unbind an action.
        if (!stored.empty() && engine::KeyCodeFromName(stored, key) && key != engine::KeyCode::None) copy.keycode = key;
        actionKeys.push_back(copy);
    }
}

engine::KeyCode XInput::GetKeyFor(const std::string& action) {
    // Covers a table whose keys were never loaded.
    if (actionKeys.empty()) actionKeys = defaultMapping;
    const ActionKey* entry = Find(actionKeys, action);
    return entry ? entry->keycode : engine::KeyCode::None;
}

// Keys typed into a text field (the race chat's line) are its text, not the car's.
bool XInput::IsKeyPressed(const std::string& action) {
    const engine::KeyCode key = GetKeyFor(action);
    // The None test comes first, so an unbound or unknown action is never held.
    return key != engine::KeyCode::None && !engine::UICamera::inputHasFocus() && engine::Input::GetKey(key);
}

bool XInput::IsKeyReleased(const std::string& action) {
    const engine::KeyCode key = GetKeyFor(action);
    return key != engine::KeyCode::None && !engine::UICamera::inputHasFocus() && engine::Input::GetKeyUp(key);
}

std::string XInput::IsKeyUsed(engine::KeyCode key) const {
    for (const auto& entry : actionKeys)
        if (entry.keycode == key) return entry.name;
    return "";
}

// Actions missing from the table are ignored. The key is not compared with other bindings, so two
// actions can share one; IsKeyUsed finds the first holder.
void XInput::SaveKey(const std::string& action, engine::KeyCode key) {
    for (auto& entry : actionKeys) {
        if (entry.name != action) continue;
        entry.keycode = key;
        StoreKey(entry);
        return;
    }
}

void XInput::LoadPreset(const std::string& name) {
    if (name.empty()) return;
    if (name == "Default") _loadPreset(defaultMapping);
    else if (name == "PresetA") _loadPreset(presetA);
    else if (name == "PresetB") _loadPreset(presetB);
    engine::PlayerPrefs::SetString(kPresetKey, name);
}

void XInput::_loadPreset(const std::vector<ActionKey>& mapping) {
    actionKeys.clear();
    // Walking the defaults keeps the action list complete: an action the preset lacks gets its
    // default key, and a name found only in the preset is dropped. Every key is stored, replacing
    // the player's own.
    for (const auto& entry : defaultMapping) {
        ActionKey copy = entry;
        if (const ActionKey* preset = Find(mapping, entry.name)) copy.keycode = preset->keycode;
        StoreKey(copy);
        actionKeys.push_back(copy);
    }
}
