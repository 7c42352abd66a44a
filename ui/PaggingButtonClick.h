#pragma once
// A page dot (or any page button): a click selects its carousel item; "Select" and
// "DeSelect" from the garage's page strip swap its "icon" and "icon_d" children.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIGridSelected;

class PaggingButtonClick : public engine::Behaviour {
public:
    PaggingButtonClick();

    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<UIGridSelected> grid;

    void OnClick();
    void Select();
    void DeSelect();

    void RemapReferences(const engine::ReferenceMap& map) override;
};
