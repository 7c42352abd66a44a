/*
 * Turns button messages into calls on the ProjectorNGUI editor: a click or a finished purchase
 * passes on the prop id and whether it is unlocked, and a button without an InAppItem counts as
 * unlocked. On activation the button selects itself if the projector already has its prop.
 */
#include "paint/PropsButton.h"

#include "garage/CameraRotate.h"
#include "paint/MoveSelectionGUI.h"
#include "paint/ProjectorNGUI.h"
#include "paint/TextureProjector.h"
#include "profile/InAppItem.h"
#include "ui/GuiManager.h"

namespace {
// Shared by press and drag, so the value is written anew with each such message.
void HoldGarageRotationForProp() {
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 0.5f;
}
} // namespace

PropsButton::PropsButton() { RegisterNames(); }

void PropsButton::RegisterNames() {
    RegisterMessage("OnClick", &PropsButton::OnClick);
    RegisterMessage("OnBuyDone", &PropsButton::OnBuyDone);
    RegisterMessage("OnPress", &PropsButton::OnPress);
    RegisterMessage("OnDrag", &PropsButton::OnDrag);
}

void PropsButton::OnCreate() { inApp = gameObject()->GetComponent<InAppItem>(); }

void PropsButton::OnActivated() {
    ProjectorNGUI* editor = ProjectorNGUI::Instance.get();
    if (!editor || !editor->projector || !Selector) return;
    if (editor->projector->propId && *editor->projector->propId == propId) Selector->Select(gameObject());
}

InAppItem* PropsButton::Item() {
    if (!inApp) inApp = gameObject()->GetComponent<InAppItem>();
    return inApp.get();
}

void PropsButton::OnClick() {
    bool unlocked = true;
    if (const InAppItem* item = Item()) unlocked = item->isUnlocked();
    else GuiManager::DestroyLastMessage();
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get()) editor->OnPropsPressed(propId, unlocked);
    if (Selector) Selector->Select(gameObject());
}

void PropsButton::OnBuyDone() {
    // Item() runs first and fills inApp, so the dereference after || is reached only when an item
    // was found.
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get())
        editor->OnPropsPressed(propId, !Item() || inApp->isUnlocked());
}

void PropsButton::OnPress(bool) { HoldGarageRotationForProp(); }

void PropsButton::OnDrag(engine::Vector2) { HoldGarageRotationForProp(); }

void PropsButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Selector);
    map.Remap(inApp);
}
