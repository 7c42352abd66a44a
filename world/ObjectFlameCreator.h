#pragma once
// At a wheel: while on fire, lays a flame piece every creationDist metres of travel, a little
// under the wheel's centre.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class BackedSkinnedFlame;
class CarWheel;

class ObjectFlameCreator : public engine::Behaviour {
public:
    bool onFire = false;
    float creationDist = 1.0f;
    engine::Ref<BackedSkinnedFlame> instance;
    engine::Ref<CarWheel> carWheel;
    engine::Vector3 lastOnFirePos;

    // How far under the object a piece is laid: (radius + suspension × 0.5) × 0.5 of the
    // wheel's collider, 0 without one.
    float Drop() const;

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
