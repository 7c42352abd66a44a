/*
 * Opens the tapped category's container and swaps the editor's category list for its sub-group
 * panel. The last opened container sits in a static shared by the buttons, which is how one button
 * closes what another opened.
 */
#include "paint/DecalGroupButton.h"

#include "garage/CameraRotate.h"
#include "paint/ProjectorNGUI.h"
#include "profile/InAppItem.h"

engine::Ref<engine::GameObject> DecalGroupButton::oldSelected;

namespace {
void HoldGarageRotationForGroup() {
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 0.5f;
}
} // namespace

DecalGroupButton::DecalGroupButton() { RegisterNames(); }

void DecalGroupButton::RegisterNames() {
    RegisterMessage("OnClick", &DecalGroupButton::OnClick);
    RegisterMessage("OnPress", &DecalGroupButton::OnPress);
    RegisterMessage("OnDrag", &DecalGroupButton::OnDrag);
}

void DecalGroupButton::OnClick() {
    // A locked category offers its purchase through its own item.
    if (const InAppItem* item = gameObject()->GetComponent<InAppItem>(); item && !item->isUnlocked()) return;
    // The old container is hidden before the new one is shown. When the same category is opened
    // twice, both are one object, and the reverse order would leave it hidden.
    if (engine::GameObject* old = oldSelected.get()) old->SetActive(false);
    oldSelected = group;
    if (group) group->SetActive(true);
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get()) {
        if (editor->DecalGroups) editor->DecalGroups->SetActive(false);
        if (editor->DecalSubGroups) editor->DecalSubGroups->SetActive(true);
    }
}

void DecalGroupButton::OnPress(bool) { HoldGarageRotationForGroup(); }

void DecalGroupButton::OnDrag(engine::Vector2) { HoldGarageRotationForGroup(); }

void DecalGroupButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(group); }
