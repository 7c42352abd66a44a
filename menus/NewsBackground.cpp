#include "menus/NewsBackground.h"

#include "engine/GameObject.h"
#include "garage/CameraRotate.h"
#include "garage/DirectorGarage.h"
#include "menus/UILabelNews.h"

void NewsBackground::OnCreate() {
    RegisterMessage("OnPress", &NewsBackground::OnPress);
    if (!newsLabel) newsLabel = engine::FindObjectOfType<UILabelNews>();
}

void NewsBackground::BlockRotation() {
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = kBlockSeconds;
}

void NewsBackground::OnPress(bool isPressed) {
    if (DirectorGarage::instance) return;
    // The toolkit sends the press to the object under the pointer: this area.
    mouseDown = isPressed;
    if (mouseDown) BlockRotation();
    if (newsLabel) newsLabel->OnPress(isPressed && mouseDown);
}

void NewsBackground::OnFrame() {
    // A drag that began on the strip keeps the camera still.
    if (mouseDown && !DirectorGarage::instance) BlockRotation();
}
