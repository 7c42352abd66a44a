#pragma once
// Pieces of the small carousels inside popups: a window that draws and clicks only the items
// within the panel, a click that selects its item (the keyboard's focus ring follows the
// selection), and an item tint for the selected item.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

class UIGridSelected;
namespace engine {
class UISprite;
}

namespace content {

// On the carousel's row: items whose middle lies farther than halfWidth from the row's
// parent's centre are not drawn and take no clicks.
class CarouselWindow : public engine::Behaviour {
public:
    float halfWidth = 380.0f;

protected:
    void OnLateFrame() override;
};

// On an item: a click selects it in its carousel; a selection made by keys moves the focus.
class CarouselClick : public engine::Behaviour {
public:
    CarouselClick();
    engine::Ref<UIGridSelected> grid;
    void OnClick();
    void OnSelectItem();
    void RemapReferences(const engine::ReferenceMap& map) override;
};

// On an item: its picture takes the accent while the item is selected.
class CarouselItemTint : public engine::Behaviour {
public:
    CarouselItemTint();
    engine::Ref<engine::UISprite> background;
    engine::Color selectedColor, normalColor;
    void OnSelectItem();
    void OnUnSelectItem();
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Tint(engine::Color c);
};

} // namespace content
