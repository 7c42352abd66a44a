/*
 * Passes a click to the group object and offers the switches that change the button's look. The
 * click itself changes no icon here; SetActive and Select do that when called.
 */
#include "ui/UIRadioButton2.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "ui/UITextureDynamic.h"

UIRadioButton2::UIRadioButton2() { RegisterMessage("OnClick", &UIRadioButton2::OnClick); }

engine::UIBoxCollider* UIRadioButton2::collider() {
    // The flag tells "not looked up yet" from "looked up, none found", so a missing collider is
    // not searched for again.
    if (!colliderLooked_) {
        colliderLooked_ = true;
        collider_ = GetComponent<engine::UIBoxCollider>();
    }
    return collider_.get();
}

void UIRadioButton2::OnClick() {
    if (!Group) {
        Debug::LogError("UIRadioButton2 : no Group", this);
        return;
    }
    Group->SendMessage("ChangeQualityTo", engine::Value(this), engine::SendMessageOptions::RequireReceiver);
}

void UIRadioButton2::SetActive(bool active) {
    if (icon_active) icon_active->SetEnabled(active);
    if (icon_inactive) icon_inactive->SetEnabled(!active);
    // The collider follows the state, so a button that is switched off has no enabled collider to
    // receive clicks.
    if (auto* box = collider()) box->SetEnabled(active);
    if (label) label->SetColor(active ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
}

void UIRadioButton2::Select(bool state) {
    if (icon_selected) icon_selected->SetEnabled(state);
}

void UIRadioButton2::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(label);
    map.Remap(icon_active);
    map.Remap(icon_inactive);
    map.Remap(icon_selected);
    map.Remap(Group);
    map.Remap(collider_);
}
