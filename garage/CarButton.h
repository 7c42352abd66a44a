#pragma once
// A car icon of the garage's lists: finds its car in the garage carousel, draws the car's cell
// of the 4 x 8 icon atlas, greyed while locked, and selects the car when clicked. Reward ids
// (smoke, NOS, effects, wheels, helmets) show their pictures instead.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

class CameraRotate;
class CarInformations;
class DrawFocuseArea;
class UIGridSelected;
class UITextureDynamic;
namespace engine {
class UITable;
}

class CarButton : public engine::Behaviour {
public:
    CarButton();

    std::string CarId;
    engine::Ref<engine::GameObject> Data;
    engine::Ref<UITextureDynamic> icon;
    engine::Ref<UIGridSelected> grid;        // the garage carousel
    engine::Ref<engine::GameObject> handler; // receives this icon's clicks, optional
    engine::Ref<UIGridSelected> grid1;       // the carousel of the icons themselves
    engine::Color grayColor{1.0f, 1.0f, 1.0f, 0.4f};

    static engine::Ref<CameraRotate> r;
    static engine::Ref<engine::UITable> table;
    static engine::Ref<CarButton> lastSelected;
    static engine::Ref<DrawFocuseArea> focusArea;

    // The catalogue entry of CarId ("HVN_" removed), active entries only.
    CarInformations* getCarInfo();
    void setInfo();
    void SetCar(const std::string& carId);
    void OnClick();
    void OnClickCar(const std::string& carId);
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);
    void OnSelectItem();
    void SelectCar();
    void reposition();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Routine SetInfoAtEndOfFrame();
    void DrawCar(const CarInformations& car);
    void Relayout();
    engine::Ref<engine::UITable> ownTable_;
};
