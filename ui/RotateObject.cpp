/*
 * Turns objects by an angle scaled with the frame time, so the speed does not depend on the frame
 * rate. RotateOnSelect uses its own enabled state as the selected state: the item messages switch
 * it, and its target turns only while it is on. A toolkit selection passes through OnSelect to the
 * grid.
 */
#include "ui/RotateObject.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UISprite.h"
#include "ui/UIGridSelected.h"

namespace {

void SetSpritesAlpha(engine::GameObject* root, float alpha) {
    for (engine::UISprite* s : root->GetComponentsInChildren<engine::UISprite>(true)) s->SetAlpha(alpha);
}

} // namespace

// At speed 90 a frame of 0.02 s turns the object by 1.8 degrees.
void RotateObject::OnFrame() { transform()->Rotate(axes, speed * engine::Time::deltaTime(), engine::Space::Self); }

RotateOnSelect::RotateOnSelect() {
    RegisterMessage("OnSelectItem", &RotateOnSelect::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &RotateOnSelect::OnUnSelectItem);
    RegisterMessage("OnSelect", &RotateOnSelect::OnSelect);
}

void RotateOnSelect::OnFrame() {
    // With nothing to turn, the component switches itself off until the next OnSelectItem.
    if (!target) {
        SetEnabled(false);
        return;
    }
    target->transform()->Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), speed * engine::Time::deltaTime(), engine::Space::Self);
}

void RotateOnSelect::OnSelectItem() {
    SetEnabled(true);
    // Without a target the item's own sprites are changed, here and in OnUnSelectItem.
    if (changeAlpa) SetSpritesAlpha(target ? target.get() : gameObject(), 1.0f);
}

void RotateOnSelect::OnUnSelectItem() {
    SetEnabled(false);
    if (changeAlpa) SetSpritesAlpha(target ? target.get() : gameObject(), 0.2f);
}

void RotateOnSelect::OnSelect(bool isSelected) {
    // A deselection must not select the item again.
    if (!isSelected || !grid) return;
    // The message below can run code that destroys this item or the grid, so both are tested again
    // before the selection is forced.
    const engine::Ref<RotateOnSelect> self(this);
    engine::GameObject* current = grid->Selected();
    if (current && current != gameObject())
        current->SendMessage("OnUnSelectItem", engine::SendMessageOptions::RequireReceiver);
    if (self && grid) grid->ForceSelected(gameObject());
}

void RotateOnSelect::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(target);
    map.Remap(grid);
}
