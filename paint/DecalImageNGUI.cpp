/*
 * Hands a tile's picture name, scale limits, colour flag and group to the current editor on a tap.
 * The editor decides whether that makes a new decal or changes the selected one.
 */
#include "paint/DecalImageNGUI.h"

#include "garage/CameraRotate.h"
#include "paint/ProjectorNGUI.h"
#include "ui/UITextureDynamic.h"

namespace {
void HoldGarageRotationForTile() {
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 0.5f;
}
} // namespace

DecalImageNGUI::DecalImageNGUI() { RegisterNames(); }

void DecalImageNGUI::RegisterNames() {
    RegisterMessage("OnClick", &DecalImageNGUI::OnClick);
    RegisterMessage("OnPress", &DecalImageNGUI::OnPress);
    RegisterMessage("OnDrag", &DecalImageNGUI::OnDrag);
}

void DecalImageNGUI::OnClick() {
    ProjectorNGUI* editor = ProjectorNGUI::Instance.get();
    if (!editor) return;
    const UITextureDynamic* picture = gameObject()->GetComponentInChildren<UITextureDynamic>(true);
    // A tile with no picture component still reports its tap, with an empty file name; only a
    // missing editor ends the method early.
    editor->AddDecal(picture ? picture->File() : std::string(), isText, minScale, maxScale, colored, groupId);
}

void DecalImageNGUI::OnPress(bool) { HoldGarageRotationForTile(); }

void DecalImageNGUI::OnDrag(engine::Vector2) { HoldGarageRotationForTile(); }
