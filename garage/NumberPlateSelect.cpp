/*
 * Reads the region from the text key of the item's label, stores it and links the plates to the
 * garage car again with the player's stored code and number. The first catalogue entry that has an
 * instance counts as the garage car.
 */
#include "garage/NumberPlateSelect.h"

#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "garage/CarInformations.h"
#include "garage/NumberPlateSetter.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "ui/UILabelDynamic.h"

NumberPlateSelect::NumberPlateSelect() { RegisterMessage("OnSelectItem", &NumberPlateSelect::OnSelectItem); }

void NumberPlateSelect::OnSelectItem() {
    auto* label = GetComponentInChildren<UILabelDynamic>(true);
    if (!label) return;
    engine::GameObject* car = nullptr;
    for (CarInformations* entry : CarInformations::all)
        if (entry && entry->carInstance) {
            car = entry->carInstance.get();
            break;
        }
    NumbersPlatesPrefabs* plates = NumbersPlatesPrefabs::Instance.get();
    if (!plates) return;
    const std::string region = label->TextKey();
    PlayerPrefsWrapper::SetString("car_areaplate", region);
    // With no car instantiated the region is still stored.
    if (car) plates->LinkToCar(car, region, NumberPlateSetter::player_code_plate(), NumberPlateSetter::player_number_plate());
    // Reached only when both the label and the plate prefabs were found, so an abandoned choice
    // leaves the flag unchanged.
    EncryptedPlayerPrefs::SetInt("car_areaplate_setted", 1);
}
