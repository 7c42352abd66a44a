/*
 * Copies the selected car's name and ratings into the label and the progress bars. The
 * OnSelectItem message delivers a new selection, and activation replays the current one through
 * the same method, so both paths fill the widgets alike. Unassigned widgets are skipped.
 */
#include "garage/CarInformationSetter.h"

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "race_view/hud/progressBarGUI.h"

CarInformationSetter::CarInformationSetter() {
    RegisterMessage("OnSelectItem", &CarInformationSetter::OnSelectItem);
}

void CarInformationSetter::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(name);
    map.Remap(handling);
    map.Remap(topSpeed);
    map.Remap(acceleration);
    map.Remap(paintShop);
}

void CarInformationSetter::OnSelectItem(engine::GameObject* car) {
    CarInformations* info = car ? car->GetComponent<CarInformations>() : nullptr;
    if (!info) return;
    // The plain name stands in when no coloured one is set.
    if (name) name->SetText(info->coloredName.empty() ? info->carName : info->coloredName);
    if (handling) handling->progress = info->handling;
    if (topSpeed) topSpeed->progress = info->topSpeed;
    if (acceleration) acceleration->progress = info->acceleration;
}

void CarInformationSetter::OnActivated() {
    // Selections made while the interface was hidden did not reach it.
    if (!CarInformations::currentCarId) return;
    // An id that matches no registered entry leaves the widgets as they were.
    for (CarInformations* car : CarInformations::all)
        if (car && car->carID == *CarInformations::currentCarId) {
            OnSelectItem(car->gameObject());
            return;
        }
}
