/*
 * Compares every frame and writes only on a difference, so a factor set elsewhere is overridden;
 * the widget is cached once found.
 */
#include "ui/UILabelAlpha.h"

#include "engine/GameObject.h"
#include "engine/ui/UIWidget.h"

engine::UIWidget* UILabelAlpha::widget() {
    if (!_widget) _widget = GetComponent<engine::UIWidget>();
    return _widget.get();
}

void UILabelAlpha::OnFrame() {
    if (auto* w = widget(); w && w->alphaFactor() != Alpha) w->SetAlphaFactor(Alpha);
}

void UILabelAlpha::RemapReferences(const engine::ReferenceMap& map) { map.Remap(_widget); }
