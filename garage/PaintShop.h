#pragma once
// The garage's paint shop: a click opens or closes its two paint panels (primary and
// secondary colour) and hides the car arrows while they are open.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarInformations;

class PaintShop : public engine::Behaviour {
public:
    PaintShop();

    static engine::Ref<PaintShop> Instance;

    engine::Ref<engine::GameObject> primaryPaint;
    engine::Ref<engine::GameObject> secondaryPaint;
    bool paintsVisible = false;
    engine::Ref<CarInformations> carInfo;   // the car being painted

    void OnClick();
    void Setup(CarInformations* car);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    void ShowPanels(bool visible);
};
