#pragma once
// One car icon of the garage catalogue: shows a car by id and selects it in the garage's
// carousel; without a catalogue entry it hides itself.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarInformations;
class UIGridSelected;

class CarIcon : public engine::Behaviour {
public:
    engine::Ref<UIGridSelected> grid;
    std::string CarId;
    engine::Ref<CarInformations> carInfo;

    // The catalogue entry of CarId, or none.
    CarInformations* getCarInfo();
    // Shows the car of that id; an unknown car hides the icon.
    void SetCar(const std::string& id);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
