#pragma once
// The garage lock panel. So far only what the profile asks of it: the instance and the
// unlock of the car selected there.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ToggleUnlockButton : public engine::Behaviour {
public:
    static engine::Ref<ToggleUnlockButton> Instance;

    // Unlocks the car the panel shows; the garage issue builds it whole. Counted until then.
    virtual void UnlockCar();
    int unlockCarCalls = 0;

    // Shows the panel for a locked or unlocked car; the last argument is kept.
    void ShowLock(bool locked);
    bool lastShowLock = false;
    int showLockCalls = 0;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
