#pragma once
// The effect shop's carousel: A / Left and D / Right step to the selected item's neighbours,
// Return drops the keyboard focus.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/UIGridSelected.h"

class BuyEffectGui : public engine::Behaviour {
public:
    engine::Ref<UIGridSelected> grid;

    // The T on the selected item; none when nothing is selected.
    template <class T>
    T* getSelected() const {
        engine::GameObject* item = grid ? grid->Selected() : nullptr;
        return item ? item->GetComponent<T>() : nullptr;
    }

    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(grid); }

protected:
    void OnFrame() override;
};
