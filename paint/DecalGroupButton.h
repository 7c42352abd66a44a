#pragma once
// A decal category button: opens its container of image tiles in place of the category
// list. A locked category leaves the tap to its purchasable item.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class DecalGroupButton : public engine::Behaviour {
public:
    DecalGroupButton();

    engine::Ref<engine::GameObject> group;
    // The category container shown last.
    static engine::Ref<engine::GameObject> oldSelected;

    void OnClick();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void RegisterNames();
};
