/*
 * Copies the fire switch, along with creationDist, to the creators below only when the switch
 * changes, so a new distance set while burning waits for the next change.
 */
#include "world/FlameCreator.h"

#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "world/ObjectFlameCreator.h"

void FlameCreator::OnStart() { Debug::LogError("Is this used??", this); }

void FlameCreator::SetOnFire(bool value) {
    if (value == _onFire) return;
    for (ObjectFlameCreator* creator : GetComponentsInChildren<ObjectFlameCreator>(true)) {
        creator->onFire = value;
        creator->creationDist = creationDist;
    }
    _onFire = value;
}

void FlameCreator::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(carControl);
    map.Remap(roundParticlePrefab);
}
