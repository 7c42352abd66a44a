/*
 * Shows a placed decal on a texture widget and handles its clicks, presses and drags. A click
 * makes the decal active in the editor and moves the highlight here from the button that held it.
 * All three gestures also hold back the garage camera's rotation.
 */
#include "paint/CreatedDecalButtonNGUI.h"

#include "engine/render/Shader.h"
#include "garage/CameraRotate.h"
#include "paint/ProjectorNGUI.h"
#include "paint/TextureDecal.h"
#include "ui/UITextureDynamic.h"

// Shared by all these buttons, so at most one is remembered as highlighted.
engine::Ref<CreatedDecalButtonNGUI> CreatedDecalButtonNGUI::lastSelected;

namespace {
void HoldGarageRotationForDecalButton() {
    // Sets the value afresh rather than adding to it, so repeated drag messages do not pile up.
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 0.5f;
}
} // namespace

CreatedDecalButtonNGUI::CreatedDecalButtonNGUI() { RegisterNames(); }

void CreatedDecalButtonNGUI::RegisterNames() {
    RegisterMessage("OnClick", &CreatedDecalButtonNGUI::OnClick);
    RegisterMessage("OnPress", &CreatedDecalButtonNGUI::OnPress);
    RegisterMessage("OnDrag", &CreatedDecalButtonNGUI::OnDrag);
}

void CreatedDecalButtonNGUI::SetShaderFor(bool colored) {
    if (!image) return;
    image->shader = engine::Shader::Find(colored ? kColoredShader : kPlainShader);
}

void CreatedDecalButtonNGUI::SetDecal(std::shared_ptr<TextureDecal> value) {
    decal = std::move(value);
    if (!decal || !image) return;
    SetShaderFor(decal->colored);
    image->SetFile(decal->imageFile);
    image->SetTextureColor(decal->color);
}

// Only the file is set again; the shader and tint chosen in SetDecal stay.
void CreatedDecalButtonNGUI::ReloadImage() {
    if (decal && image) image->SetFile(decal->imageFile);
}

void CreatedDecalButtonNGUI::Select() {
    // The old highlight must be cleared before the new one is set: when the same button is clicked
    // twice, the reverse order would leave it white.
    if (CreatedDecalButtonNGUI* last = lastSelected.get(); last && last->background)
        last->background->SetTextureColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (background) background->SetTextureColor(selectionColor);
    lastSelected = this;
}

void CreatedDecalButtonNGUI::OnClick() {
    // With no editor present, the highlight still moves.
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get()) editor->SetActive(this);
    HoldGarageRotationForDecalButton();
    Select();
}

void CreatedDecalButtonNGUI::OnPress(bool) { HoldGarageRotationForDecalButton(); }

void CreatedDecalButtonNGUI::OnDrag(engine::Vector2) { HoldGarageRotationForDecalButton(); }

void CreatedDecalButtonNGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(background);
    map.Remap(image);
}
