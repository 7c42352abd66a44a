/*
 * Shows a car or one of two rewards in a list icon. SetCar looks the car up first and falls back
 * to the fixed reward ids, so a car with such an id would win.
 */
#include "garage/CarButton1.h"

#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/ui/UITable.h"
#include "garage/CarIconAtlas.h"
#include "garage/CarInformations.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

CarInformations* CarButton1::getCarInfo() { return CarIconAtlas::Find(grid.get(), CarId, false); }

void CarButton1::Picture(const std::string& file) {
    if (!icon) return;
    icon->uv.clear();
    icon->file = file;
    // White clears the tint a previous car may have left on the icon.
    icon->SetTextureColor(engine::Color::white());
    icon->Set();
}

void CarButton1::SetCar(const std::string& carId) {
    CarId = carId;
    if (CarInformations* car = getCarInfo()) {
        if (icon) {
            // Restores the atlas, since Picture may have loaded another file.
            icon->file = kAtlas;
            icon->Set();
            icon->SetTextureColor(CarIconAtlas::Tint(*car, grayColor));
        }
        CarIconAtlas::SetCell(icon.get(), car->IconIndex, 8, 16);
        return;
    }
    const std::string id = ZDUtiles::ToLower(carId);
    // Whole ids are compared in lower case: "SMOKE_99" matches, "smoke_5" ends in the error.
    if (id == "smoke_99") return Picture("Wheel_Win");
    if (id == "nos_99") return Picture("NOS_Win");
    Debug::LogError("car " + carId + " not found ");
}

void CarButton1::reposition() {
    if (!grid || !grid->reposition) return;
    if (!table_) table_ = GetComponentInParent<engine::UITable>();
    if (table_) table_->Reposition();
    // Lowering the flag limits each request to one layout.
    grid->reposition = false;
}

void CarButton1::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(icon);
    map.Remap(grid);
    map.Remap(table_);
}
