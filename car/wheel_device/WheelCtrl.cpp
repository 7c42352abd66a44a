#include "car/wheel_device/WheelCtrl.h"

#include "car/wheel_device/WheelInput.h"

engine::Ref<WheelCtrl> WheelCtrl::instance;

void WheelCtrl::SetForceCoordinate(float y) {
    if (dinput) dinput->SetForceCoordinate(currentDeviceID, y);
}

void WheelCtrl::OnCreate() {
    instance = this;
    dinput = WheelInput::Instance();
}

void WheelCtrl::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}
