#include "garage/ToggleUnlockButton.h"

#include "core/Debug.h"

engine::Ref<ToggleUnlockButton> ToggleUnlockButton::Instance;

void ToggleUnlockButton::UnlockCar() {
    Debug::Log("ToggleUnlockButton : UnlockCar");
    ++unlockCarCalls;
}

void ToggleUnlockButton::ShowLock(bool locked) {
    lastShowLock = locked;
    ++showLockCalls;
}

void ToggleUnlockButton::OnCreate() { Instance = this; }

void ToggleUnlockButton::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}
