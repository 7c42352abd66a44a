#include "ui/CaptureInput.h"

#include "garage/CameraRotate.h"

CaptureInput::CaptureInput() {
    RegisterMessage("OnPress", &CaptureInput::OnPress);
    RegisterMessage("OnDrag", &CaptureInput::OnDrag);
}

void CaptureInput::OnPress(bool) { Block(); }

void CaptureInput::OnDrag(engine::Vector2) { Block(); }

void CaptureInput::Block() {
    // A page over the garage may have blocked it far longer; never shorten that.
    if (auto* cam = CameraRotate::instance.get(); cam && cam->DisableRotating < kBlockSeconds)
        cam->DisableRotating = kBlockSeconds;
}
