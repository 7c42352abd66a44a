#pragma once
// A prop of the customisation editor: shows it on the car (a locked one only for a look)
// and marks itself when it is the car's current prop.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class InAppItem;
class MoveSelectionGUI;

class PropsButton : public engine::Behaviour {
public:
    PropsButton();

    std::string propId;     // the prop's id as the projector knows it
    std::string propName;   // its display name
    engine::Ref<MoveSelectionGUI> Selector;
    engine::Ref<InAppItem> inApp;

    void OnClick();
    // The store's "OnBuyDone": the bought prop is put on.
    void OnBuyDone();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void RegisterNames();
    // The item may be added after this button: looked up again while missing.
    InAppItem* Item();
};
