#pragma once
// A return-reward icon: a car's cell of the 8 x 16 icon atlas, greyed while locked, found among
// every entry of the garage carousel; the NOS and smoke rewards show their pictures.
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

class CarButton1 : public engine::Behaviour {
public:
    std::string CarId;
    engine::Ref<UITextureDynamic> icon;
    engine::Ref<UIGridSelected> grid;
    engine::Color grayColor{1.0f, 1.0f, 1.0f, 0.4f};

    static constexpr const char* kAtlas = "CarIcons16";

    CarInformations* getCarInfo();
    void SetCar(const std::string& carId);
    void reposition();

    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Picture(const std::string& file);
    engine::Ref<engine::UITable> table_;
};
