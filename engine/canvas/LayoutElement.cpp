/*
 * Stores a child's layout sizes and passes real changes on as a dirty mark; setting an equal value
 * stops early.
 */
#include "engine/canvas/LayoutElement.h"

#include "engine/Transform.h"
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

void LayoutElement::Set(float& field, float value) {
    if (field == value) return;
    field = value;
    MarkParentDirty();
}

void LayoutElement::SetIgnoreLayout(bool v) {
    if (ignoreLayout_ == v) return;
    ignoreLayout_ = v;
    MarkParentDirty();
}

void LayoutElement::MarkParentDirty() {
    Transform* t = transform();
    if (!t || !t->parent()) return;
    // Only the direct parent's group is marked; without a parent or a group there, nothing
    // happens.
    if (auto* group = t->parent()->GetComponent<HorizontalOrVerticalLayoutGroup>()) group->SetDirty();
}

} // namespace engine
