/*
 * Declares a carousel item that stands for one entry of the mode catalogue and starts that mode
 * when tapped.
 */
#pragma once
// A mode item of the single-player mode page.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIGridSelected;

class ModeButton : public engine::Behaviour {
public:
    ModeButton();

    // Position in the mode catalogue; an item without an entry there hides itself.
    int index = 0;
    engine::Ref<ModeButton> right, left;
    engine::Ref<UIGridSelected> uiGridSelected;

    void OnClick();
    void OnSelectItem() {}
    void OnUnSelectItem() {}

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};
