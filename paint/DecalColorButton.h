#pragma once
// A colour swatch of the editor: paints the selected decal or the body in its icon's tint.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class MoveSelectionGUI;
class UITextureDynamic;

class DecalColorButton : public engine::Behaviour {
public:
    DecalColorButton();

    engine::Ref<UITextureDynamic> icon;
    engine::Ref<MoveSelectionGUI> Selector;

    void OnClick();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void RegisterNames();
};
