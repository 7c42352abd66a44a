#pragma once
// The garage's car strip: keeps its icons in step with the garage carousel. Half a second
// after the carousel selects a car, the strip's icon of that car becomes the strip's
// selection.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/UIGrid.h"

class CarButton;
class CarInformations;
class UIGridSelected;

class SelectCarGrid : public engine::Behaviour {
public:
    SelectCarGrid();

    static engine::Ref<SelectCarGrid> instance;

    engine::Ref<UIGridSelected> gridCarButton;        // the strip's icon carousel, optional
    engine::Ref<UIGridSelected> gridCarInformations;  // the garage carousel
    engine::Ref<engine::UIGrid> carsList;
    engine::Ref<CarInformations> lastCarinformations;
    engine::Ref<CarButton> lastCarButton;

    // The garage carousel's forwarded selection.
    void OnSelectItem(engine::GameObject* car);
    void Select();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
};
