#pragma once
// The key bindings: every driving action has a name and gets its key from this table.
// The asset carries the default keys and two presets; the player's own keys are stored
// device-wide under "XINPUT_KEY_" + action and override the defaults.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/KeyCode.h"

class XInput : public engine::Asset {
public:
    struct ActionKey {
        std::string name;
        engine::KeyCode keycode = engine::KeyCode::None;
    };

    std::vector<ActionKey> defaultMapping;
    std::vector<ActionKey> presetA;
    std::vector<ActionKey> presetB;
    std::vector<ActionKey> actionKeys;

    static std::shared_ptr<XInput> _instance;
    // The table, made by Get() on first use.
    static XInput* instance();
    // Loads the resource "XInput" (an empty table without one) and the stored keys.
    static std::shared_ptr<XInput> Get();
    static void ResetForTests() { _instance.reset(); }

    void loadFromPrefs();
    engine::KeyCode GetKeyFor(const std::string& action);
    bool IsKeyPressed(const std::string& action);
    bool IsKeyReleased(const std::string& action);
    // The first action bound to the key, "" when none.
    std::string IsKeyUsed(engine::KeyCode key) const;
    void SaveKey(const std::string& action, engine::KeyCode key);
    void LoadPreset(const std::string& name);
    void _loadPreset(const std::vector<ActionKey>& mapping);

    static constexpr const char* kKeyPrefix = "XINPUT_KEY_";
    static constexpr const char* kPresetKey = "XINPUT_PRESET";
};
