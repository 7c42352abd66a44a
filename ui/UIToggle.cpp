/*
 * Keeps one of two objects active to match a boolean, and applies the default in OnStart if
 * SetState has not run by then.
 */
#include "ui/UIToggle.h"

#include "engine/GameObject.h"

void UIToggle::SetState(bool value) {
    if (value != state) {
        state = value;
        Refresh();
    }
    // Set for an unchanged value too, so that it also blocks the default.
    stateIsChanged = true;
}

void UIToggle::Refresh() {
    if (on) on->SetActive(state);
    if (off) off->SetActive(!state);
}

void UIToggle::OnStart() {
    if (!stateIsChanged) {
        if (defaultValue != state) {
            state = defaultValue;
            Refresh();
        }
        stateIsChanged = true;
    }
    Refresh();
}

void UIToggle::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(on);
    map.Remap(off);
}
