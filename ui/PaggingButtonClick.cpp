/*
 * Selects a page's item in the grid when its dot is clicked, and swaps the dot's pictures on the
 * Select and DeSelect messages.
 */
#include "ui/PaggingButtonClick.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "ui/UIGridSelected.h"

using QVStandardExt::UTILES;

PaggingButtonClick::PaggingButtonClick() {
    RegisterMessage("OnClick", &PaggingButtonClick::OnClick);
    RegisterMessage("Select", &PaggingButtonClick::Select);
    RegisterMessage("DeSelect", &PaggingButtonClick::DeSelect);
}

void PaggingButtonClick::OnClick() {
    // A locked dot keeps no item: nothing to select.
    if (!grid || !targetObject) return;
    // The old item is told before the selection moves on, and it is expected to have a handler.
    if (engine::GameObject* current = grid->Selected())
        current->SendMessage("OnUnSelectItem", engine::SendMessageOptions::RequireReceiver);
    // That handler can run other code, so both references are checked again.
    if (grid && targetObject) grid->ForceSelected(targetObject.get());
}

// A selected dot shows "icon_d" and hides "icon"; DeSelect reverses this.
void PaggingButtonClick::Select() {
    UTILES::enableChildrenByName(transform(), false, "icon");
    UTILES::enableChildrenByName(transform(), true, "icon_d");
}

void PaggingButtonClick::DeSelect() {
    UTILES::enableChildrenByName(transform(), true, "icon");
    UTILES::enableChildrenByName(transform(), false, "icon_d");
}

void PaggingButtonClick::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(targetObject);
    map.Remap(grid);
}
