#pragma once
// One item of the plate shop's carousel: loads its plate model when selected and drops it
// when deselected; "use" marks its plate as the player's current one.
#include "engine/Ref.h"
#include "garage/PlateModelHolder.h"

class PlateInformations : public PlateModelHolder {
public:
    bool isLocked = false;
    bool unlockAtStart = false;
    engine::Ref<engine::GameObject> isLockedLabelObject;

    PlateInformations();
    void OnSelectItem();
    void OnUnSelectItem();
    void SetPlateCodeInPrefs();

protected:
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
