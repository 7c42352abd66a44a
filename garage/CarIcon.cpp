#include "garage/CarIcon.h"

#include "engine/GameObject.h"
#include "garage/CarInformations.h"
#include "ui/UIGridSelected.h"

CarInformations* CarIcon::getCarInfo() {
    carInfo = nullptr;
    for (CarInformations* car : CarInformations::all)
        if (car && car->carID == CarId) carInfo = car;
    return carInfo.get();
}

void CarIcon::SetCar(const std::string& id) {
    CarId = id;
    if (!getCarInfo()) gameObject()->SetActive(false);
}

void CarIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    map.Remap(carInfo);
}
