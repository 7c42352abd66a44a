/*
 * Carries a car selection over to the icon strip after a delay. OnSelectItem remembers the car's
 * components and schedules Select, which finds the icon by the shared current car id rather than
 * by the remembered car.
 */
#include "garage/SelectCarGrid.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "garage/CarButton.h"
#include "garage/CarInformations.h"
#include "ui/UIGridSelected.h"

engine::Ref<SelectCarGrid> SelectCarGrid::instance;

SelectCarGrid::SelectCarGrid() {
    RegisterMessage("OnSelectItem", &SelectCarGrid::OnSelectItem);
    RegisterMessage("Select", &SelectCarGrid::Select);
}

void SelectCarGrid::OnCreate() { instance = this; }

void SelectCarGrid::OnStart() { instance = this; }

void SelectCarGrid::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void SelectCarGrid::OnSelectItem(engine::GameObject* car) {
    // Drops a pending Select, so quick browsing moves the strip once, 0.5 s after the last change.
    CancelInvoke();
    lastCarinformations = car ? car->GetComponent<CarInformations>() : nullptr;
    lastCarButton = car ? car->GetComponent<CarButton>() : nullptr;
    Invoke("Select", 0.5f);
}

void SelectCarGrid::Select() {
    if (!gridCarButton || !CarInformations::currentCarId) return;
    // The sorted list is built on first need, as an empty one would match no icon.
    if (gridCarButton->SortedChilds.empty()) gridCarButton->CalculatedSorted();
    for (const auto& child : gridCarButton->SortedChilds) {
        auto* button = child ? child->gameObject()->GetComponent<CarButton>() : nullptr;
        if (!button || button->CarId != *CarInformations::currentCarId) continue;
        // An icon already selected is not forced again.
        if (gridCarButton->Selected() != button->gameObject()) gridCarButton->ForceSelected(button->gameObject());
        return;
    }
}

void SelectCarGrid::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(gridCarButton);
    map.Remap(gridCarInformations);
    map.Remap(carsList);
    map.Remap(lastCarinformations);
    map.Remap(lastCarButton);
}
