#pragma once
// A carousel item's fade: its sprites and labels keep their colour with one alpha while the
// item is selected and another while it is not.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIGridChangeAlphaOnSelect : public engine::Behaviour {
public:
    UIGridChangeAlphaOnSelect();
    UIGridChangeAlphaOnSelect(const UIGridChangeAlphaOnSelect&) = default;

    engine::Ref<engine::GameObject> target;   // own object when unset
    float selectedAlpha = 1.0f;
    float unselectedAlpha = 0.4f;

    void OnSelectItem();
    void OnUnSelectItem();
    // Every sprite and label under root gets alpha a.
    static void SetAlphaUnder(engine::GameObject* root, float a, bool labels);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
