/*
 * Tests the field's stored mText, not its label, and calls SetActive only when the hint's state
 * has to change.
 */
#include "ui/UIInputHint.h"

#include "engine/GameObject.h"
#include "ui/UIInputDynamic.h"

void UIInputHint::refresh() {
    if (!uiInput || !hint) return;
    const bool empty = uiInput->mText.empty();
    if (hint->activeSelf() != empty) hint->SetActive(empty);
}

void UIInputHint::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(uiInput);
    map.Remap(hint);
}
