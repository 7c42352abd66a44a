#include "garage/CameraRotate.h"

engine::Ref<CameraRotate> CameraRotate::instance;

void CameraRotate::OnCreate() { instance = this; }

void CameraRotate::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void CameraRotate::ShowArrow() { ++showArrowCalls; }

void CameraRotate::DisableGUI() { ++disableGuiCalls; }
