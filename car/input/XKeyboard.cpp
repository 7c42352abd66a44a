/*
 * Lets the player bind actions to other keys. A click on a row hands its object name to the
 * screen, which notes the action and starts waiting. While it waits, every frame looks for a
 * released key that is still free, saves it through XInput and redraws the rows. XInput holds the
 * bindings; the screen keeps just the pending action and the waiting flag.
 */
#include "car/input/XKeyboard.h"

#include "car/input/XInput.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/UILabel.h"

engine::Ref<XKeyboard> XKeyboard::_instance;

namespace {

// Relies on Mouse0 to Mouse6 having consecutive codes. Leaving them out keeps the release of a
// mouse click from being bound as the new key.
bool Skipped(engine::KeyCode key) {
    const int code = static_cast<int>(key);
    return key == engine::KeyCode::Escape ||
           (code >= static_cast<int>(engine::KeyCode::Mouse0) && code <= static_cast<int>(engine::KeyCode::Mouse6));
}

} // namespace

void XInputKey::Set() {
    const std::string action = gameObject()->name();
    if (nameLabel) nameLabel->SetText(action);
    if (keyLabel) keyLabel->SetText(engine::KeyCodeName(XInput::instance()->GetKeyFor(action)));
}

void XInputKey::OnClick() {
    if (XKeyboard* screen = XKeyboard::instance()) screen->GetKeyForAction(gameObject()->name());
}

void XInputKey::OnActivated() { Set(); }

XKeyboard* XKeyboard::instance() {
    if (!_instance) _instance = engine::FindObjectOfType<XKeyboard>(true);
    return _instance.get();
}

void XKeyboard::GetKeyForAction(const std::string& action) {
    if (info) info->SetActive(true);
    actiontochange = action;
    changenow = true;
}

void XKeyboard::SetPreset(const std::string& name) {
    XInput::instance()->LoadPreset(name);
    Refresh();
}

// Rows are gathered only while the list is empty, so one added later is missed unless allKeys is
// cleared first; rows that are gone are passed over.
void XKeyboard::Refresh() {
    if (allKeys.empty())
        for (XInputKey* key : gameObject()->GetComponentsInChildren<XInputKey>(true)) allKeys.emplace_back(key);
    for (auto& key : allKeys)
        if (key) key->Set();
}

void XKeyboard::Reset() {
    actiontochange.clear();
    changenow = false;
    if (info) info->SetActive(false);
}

std::string XKeyboard::sanitycheck(engine::KeyCode key) const { return XInput::instance()->IsKeyUsed(key); }

engine::KeyCode XKeyboard::FetchKey() {
    for (engine::KeyCode key : engine::AllKeyCodes()) {
        if (Skipped(key) || !engine::Input::GetKeyUp(key)) continue;
        const std::string name = engine::KeyCodeName(key);
        Debug::Log("KeyCode up: " + name);
        const std::string used = sanitycheck(key);
        // An empty answer means the key is free. Otherwise the loop goes on, so another key
        // released in the same frame can still be taken.
        if (used.empty()) return key;
        Debug::Log("Key " + name + " already in use by action " + used);
        if (info)
            if (auto* label = info->GetComponentInChildren<engine::UILabel>(true))
                label->SetText("Key " + name + " already in use.\nPlease press different key... ");
    }
    return engine::KeyCode::None;
}

void XKeyboard::OnStart() { Refresh(); }

void XKeyboard::OnFrame() {
    if (!changenow || actiontochange.empty()) return;
    const engine::KeyCode key = FetchKey();
    if (key == engine::KeyCode::None) return;
    XInput::instance()->SaveKey(actiontochange, key);
    // Must follow SaveKey, because Reset clears the action name that SaveKey is given.
    Reset();
    Refresh();
}

void XKeyboard::OnActivated() { Reset(); }

void XKeyboard::OnDeactivated() { Reset(); }

void XKeyboard::OnDestroyed() {
    if (_instance.get() == this) _instance = nullptr;
}
