/*
 * Turns a car id into a catalogue entry and the entry into the atlas cell on display. SetCar
 * stores the id first because getCarInfo reads it from CarId, and the lookup result stays in
 * carInfo.
 */
#include "garage/CarIcon.h"

#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/ui/UITable.h"
#include "garage/CarIconAtlas.h"
#include "garage/CarInformations.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

engine::Ref<engine::UITable> CarIcon::table;

CarInformations* CarIcon::getCarInfo() {
    carInfo = nullptr;
    if (grid) {
        carInfo = CarIconAtlas::Find(grid.get(), CarId, false);
        return carInfo.get();
    }
    // Without a carousel the search covers only the entries registered in CarInformations::all at
    // that moment.
    const std::string wanted = ZDUtiles::ToLower(CarId);
    for (CarInformations* car : CarInformations::all)
        if (car && ZDUtiles::ToLower(car->carID) == wanted) {
            carInfo = car;
            break;
        }
    return carInfo.get();
}

void CarIcon::SetCar(const std::string& id) {
    CarId = id;
    CarInformations* car = getCarInfo();
    if (!car) {
        Debug::LogError("can not find info " + id);
        gameObject()->SetActive(false);
        // The table is static, so one icon's lookup serves the others; repositioning comes after
        // the icon is switched off.
        if (!table) table = GetComponentInParent<engine::UITable>();
        if (table) table->Reposition();
        return;
    }
    CarIconAtlas::SetCell(icon.get(), car->IconIndex, 4, 8);
}

void CarIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    map.Remap(carInfo);
    map.Remap(icon);
}
