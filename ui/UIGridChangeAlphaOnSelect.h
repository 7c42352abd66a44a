#pragma once
// A carousel item's selection shown by alpha: its sprites and labels (under target, else its
// own object) get selectedAlpha when the carousel selects it and unselectedAlpha when it
// moves on.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIGridChangeAlphaOnSelect : public engine::Behaviour {
public:
    UIGridChangeAlphaOnSelect();

    engine::Ref<engine::GameObject> target;
    float selectedAlpha = 1.0f;
    float unselectedAlpha = 0.4f;

    void OnSelectItem();
    void OnUnSelectItem();

    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(target); }

private:
    void SetAlpha(float alpha);
};
