/*
 * Shows only the carousel items near the panel's middle and keeps selection, keyboard focus and
 * tint in step. The window re-evaluates its row's children every late frame, so it follows the row
 * as it slides. A click asks the shared grid to select the item; the OnSelectItem and
 * OnUnSelectItem handlers, registered by name, then move the focus and recolour the picture.
 */
#include "content/PopupCarousel.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "ui/UIGridSelected.h"

namespace content {

void CarouselWindow::OnLateFrame() {
    // With halfWidth 380 and the row at -200, an item at 500 lands at 300 and shows, while one at
    // 600 lands at 400 and is hidden.
    const float rowX = transform()->localPosition().x;
    for (engine::Transform* item : transform()->children()) {
        const bool inside = std::abs(rowX + item->localPosition().x) <= halfWidth;
        engine::GameObject* go = item->gameObject();
        // This sets the enabled state in both directions, so a part switched off elsewhere comes
        // back on while its item is inside.
        for (auto* widget : go->GetComponentsInChildren<engine::UIWidget>(true))
            if (widget->enabled() != inside) widget->SetEnabled(inside);
        for (auto* renderer : go->GetComponentsInChildren<engine::Renderer>(true))
            if (renderer->enabled() != inside) renderer->SetEnabled(inside);
        for (auto* collider : go->GetComponentsInChildren<engine::UIBoxCollider>(true))
            if (collider->enabled() != inside) collider->SetEnabled(inside);
    }
}

CarouselClick::CarouselClick() {
    RegisterMessage("OnClick", &CarouselClick::OnClick);
    RegisterMessage("OnSelectItem", &CarouselClick::OnSelectItem);
}

void CarouselClick::OnClick() {
    if (grid && grid->Selected() != gameObject()) grid->SetSelected(gameObject());
}

void CarouselClick::OnSelectItem() {
    // Focus moves only if it already rests on a sibling item, so a selection never takes it from
    // another control.
    engine::GameObject* focus = engine::UIKeyNavigation::selected();
    if (focus && focus != gameObject() && focus->transform()->parent() == transform()->parent())
        engine::UIKeyNavigation::Select(gameObject());
}

void CarouselClick::RemapReferences(const engine::ReferenceMap& map) { map.Remap(grid); }

CarouselItemTint::CarouselItemTint() {
    RegisterMessage("OnSelectItem", &CarouselItemTint::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &CarouselItemTint::OnUnSelectItem);
}

// The button's resting colour follows too, or its hover and press tints would bring the old
// one back.
void CarouselItemTint::Tint(engine::Color c) {
    if (background) background->SetColor(c);
    if (auto* button = GetComponent<engine::UIButtonColor>()) button->SetDefaultColor(c);
}

void CarouselItemTint::OnSelectItem() { Tint(selectedColor); }

void CarouselItemTint::OnUnSelectItem() { Tint(normalColor); }

void CarouselItemTint::RemapReferences(const engine::ReferenceMap& map) { map.Remap(background); }

} // namespace content
