/*
 * Forwards the presses and drags of one element to its ControlsLayout, which does the selecting
 * and moving; without a manager both are ignored. Releases are not passed on, so a control stays
 * selected after the finger lifts.
 */
#include "car/input/LayoutCustomizer.h"

#include "car/input/CarControls.h"
#include "car/input/ControlsLayout.h"
#include "engine/ui/UIBoxCollider.h"
#include "ui/UILayout.h"

engine::Ref<LayoutCustomizer> LayoutCustomizer::current;

LayoutCustomizer::LayoutCustomizer() {
    RegisterMessage("OnPress", &LayoutCustomizer::OnPress);
    RegisterMessage("OnDrag", &LayoutCustomizer::OnDrag);
}

void LayoutCustomizer::OnCreate() {
    // Only empty references are looked up, so values assigned earlier are kept.
    if (!layout) layout = GetComponent<UILayout>();
    if (!boxCollider) boxCollider = GetComponent<engine::UIBoxCollider>();
    if (!controls) controls = GetComponentInParent<CarControls>();
    if (!manager) manager = GetComponentInParent<ControlsLayout>();
}

void LayoutCustomizer::OnPress(bool pressed) {
    if (pressed && manager) manager->controlPressed(this);
}

void LayoutCustomizer::OnDrag(engine::Vector2 delta) {
    if (manager) manager->Drag(this, delta.x, delta.y);
}

void LayoutCustomizer::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(layout);
    map.Remap(borderObj);
    map.Remap(boxCollider);
    map.Remap(controls);
    map.Remap(manager);
}
