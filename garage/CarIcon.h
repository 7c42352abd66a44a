#pragma once
// One car icon of the profile popup: shows a car's cell of the 4 x 8 icon atlas by id, found
// in the garage's carousel; without a catalogue entry it hides itself.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

class CarInformations;
class UIGridSelected;
class UITextureDynamic;
namespace engine {
class UITable;
}

class CarIcon : public engine::Behaviour {
public:
    engine::Ref<UIGridSelected> grid;
    std::string CarId;
    engine::Ref<CarInformations> carInfo;
    engine::Ref<UITextureDynamic> icon;   // optional
    engine::Color grayColor{1.0f, 1.0f, 1.0f, 0.4f};
    static engine::Ref<engine::UITable> table;

    // The catalogue entry of CarId among the carousel's children (every entry of the garage
    // without a carousel), or none.
    CarInformations* getCarInfo();
    // Shows the car of that id; an unknown car hides the icon.
    void SetCar(const std::string& id);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
