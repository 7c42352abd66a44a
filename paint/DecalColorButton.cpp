/*
 * Sends a swatch's icon colour to the current editor when tapped and moves the selection frame
 * onto the swatch. The constructor registers the handlers by message name. Presses and drags do
 * nothing but hold the garage camera's rotation.
 */
#include "paint/DecalColorButton.h"

#include "garage/CameraRotate.h"
#include "paint/MoveSelectionGUI.h"
#include "paint/ProjectorNGUI.h"
#include "ui/UITextureDynamic.h"

namespace {
// The value is assigned, not added, so a stream of drag messages does not pile up a longer hold.
void HoldGarageRotationForSwatch() {
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 0.5f;
}
} // namespace

DecalColorButton::DecalColorButton() { RegisterNames(); }

void DecalColorButton::RegisterNames() {
    RegisterMessage("OnClick", &DecalColorButton::OnClick);
    RegisterMessage("OnPress", &DecalColorButton::OnPress);
    RegisterMessage("OnDrag", &DecalColorButton::OnDrag);
}

void DecalColorButton::OnClick() {
    // The colour needs both an editor and an icon; the frame below moves even when either is
    // absent.
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get(); editor && icon)
        editor->OnColorPressed(icon->TextureColor());
    if (Selector) Selector->Select(gameObject());
}

void DecalColorButton::OnPress(bool) { HoldGarageRotationForSwatch(); }

void DecalColorButton::OnDrag(engine::Vector2) { HoldGarageRotationForSwatch(); }

void DecalColorButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(icon);
    map.Remap(Selector);
}
