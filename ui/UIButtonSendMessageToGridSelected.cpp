/*
 * Links the garage's selected item and this button in both directions. OnClick forwards the
 * configured message to the grid's selection, and OnSelectItem, called directly or by message,
 * adapts the button's pictures and collider to the car it is given.
 */
#include "ui/UIButtonSendMessageToGridSelected.h"

#include "core/MessageArg.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/UIBoxCollider.h"
#include "garage/CarInformations.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

engine::Ref<UIButtonSendMessageToGridSelected> UIButtonSendMessageToGridSelected::Instance;

UIButtonSendMessageToGridSelected::UIButtonSendMessageToGridSelected() {
    RegisterMessage("OnClick", &UIButtonSendMessageToGridSelected::OnClick);
    RegisterMessage("OnSelectItem", &UIButtonSendMessageToGridSelected::OnSelectItemMessage);
}

void UIButtonSendMessageToGridSelected::OnCreate() { Instance = this; }

engine::UIBoxCollider* UIButtonSendMessageToGridSelected::collider() {
    // The flag records that the search was made, so a missing collider is not searched for again.
    if (!colliderLooked_) {
        colliderLooked_ = true;
        collider_ = GetComponent<engine::UIBoxCollider>();
    }
    return collider_.get();
}

void UIButtonSendMessageToGridSelected::OnClick() {
    if (!grid) return;
    // With nothing selected the click has no effect.
    if (engine::GameObject* item = grid->Selected())
        item->SendMessage(function, engine::SendMessageOptions::RequireReceiver);
}

void UIButtonSendMessageToGridSelected::OnSelectItemMessage(MessageArg arg) {
    OnSelectItem(arg.Get<engine::GameObject*>(nullptr));
}

void UIButtonSendMessageToGridSelected::OnSelectItem(engine::GameObject* item) {
    if (!item) return;
    auto* car = item->GetComponent<CarInformations>();
    if (!car) return;
    // Cars without body texture names have nothing to paint.
    const bool paintable = !car->allBodyTexturesNames.empty();
    for (UITextureDynamic* picture : GetComponentsInChildren<UITextureDynamic>(true)) picture->SetEnabled(paintable);
    // The collider follows the pictures, so a hidden button does not keep a live click area.
    if (auto* box = collider()) box->SetEnabled(paintable);
    if (!paintable) return;
    // Reached for paintable cars only, and played again at each such selection.
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play("SprayCan", -1, 0.0f);
}

void UIButtonSendMessageToGridSelected::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    // A copied button inherits colliderLooked_ and would not search again, so the cached reference
    // has to be remapped with the rest.
    map.Remap(collider_);
}
