/*
 * A click switches off the garage camera's GUI, brings up the credits screen and then holds the
 * camera's rotation for kBlockSeconds.
 */
#include "ui/PlayerDevMenuButton.h"

#include "garage/CameraRotate.h"
#include "ui/GuiManager.h"

PlayerDevMenuButton::PlayerDevMenuButton() { RegisterMessage("OnClick", &PlayerDevMenuButton::OnClick); }

void PlayerDevMenuButton::OnClick() {
    if (auto* cam = CameraRotate::instance.get()) cam->DisableGUI();
    GuiManager::SetGui(kScreen, "");
    // Looked up again, so no camera pointer is kept across the screen change.
    if (auto* cam = CameraRotate::instance.get()) cam->DisableRotating = kBlockSeconds;
}
