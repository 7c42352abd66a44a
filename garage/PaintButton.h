#pragma once
// One colour button of the paint panels: shows its palette colour and holds the garage
// camera while it is touched; its "selector" children mark the chosen colour.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class UIGridSelected;
class UITextureDynamic;

class PaintButton : public engine::Behaviour {
public:
    enum class ColorType { Primary = 0, Secondary = 1 };

    PaintButton();

    engine::Ref<UIGridSelected> grid;
    engine::Ref<UITextureDynamic> icon;
    ColorType colorType = ColorType::Primary;
    std::string colorName;

    void OnPress(bool pressed);
    void OnClick();
    void OnDrag(engine::Vector2 delta);
    void OnSelectItem();
    void makeSelection(const std::string& name);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnLateFrame() override;

private:
    void ShowSelectors(bool visible);
};
