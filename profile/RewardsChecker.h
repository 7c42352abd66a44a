#pragma once
// The reward checker of the garage. So far what the garage reads of it: the instance, the
// garage carousel and the lock panel.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ToggleUnlockButton;
class UIGridSelected;

class RewardsChecker : public engine::Behaviour {
public:
    static inline engine::Ref<RewardsChecker> instance;

    engine::Ref<UIGridSelected> carsGrid;
    engine::Ref<ToggleUnlockButton> unlockToggleButton;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
