#pragma once
// Cars that rewarded videos unlock: the garage button that gathers the locked line-up cars the
// server configured a video count for and opens their screen, and that screen, whose icons show
// the chosen car in the garage.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarInformations;
class UIGridSelected;

class VideoCarsButton : public engine::Behaviour {
public:
    VideoCarsButton();

    // The locked cars videos can unlock, in carousel order; cleared when the button goes.
    static std::vector<engine::Ref<CarInformations>> VideoCars;
    static engine::Ref<VideoCarsButton> instance;
    // The button, looked up under "_Inst_GarageScene" when unset.
    static VideoCarsButton* Instance();

    engine::Ref<UIGridSelected> grid;

    // Collider on or off, "freecar" or "freecar_d" on the child "icon".
    void SetState(bool on);
    void OnClick();
    static void UnlockCar(const std::string& carId);
    // The product id of a line-up car: its id, "HVN_" first in the sibling build.
    static std::string ProductId(const CarInformations& car);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void BuildList();
};

class VideoCars : public engine::Behaviour {
public:
    VideoCars();

    engine::Ref<engine::GameObject> CarsView;
    engine::Ref<UIGridSelected> grid;
    float elapsed = 0.0f;

    void SetupCars();
    // The icon's car shown in the garage; the screen closes 0.1 s later.
    void OnClick(engine::GameObject* icon);
    void OnSelect(engine::GameObject*) {}
    void destroy();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};
