#include "profile/RewardsChecker.h"

#include "garage/ToggleUnlockButton.h"
#include "ui/UIGridSelected.h"

void RewardsChecker::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(carsGrid);
    map.Remap(unlockToggleButton);
}

void RewardsChecker::OnCreate() { instance = this; }

void RewardsChecker::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}
