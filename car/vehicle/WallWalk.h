#pragma once
// Times how long the car drives on walls and reports each ride longer than timeOffset.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarControl;
class GameSession;
class RelayGUIInput;

class WallWalk : public engine::Behaviour {
public:
    engine::Ref<CarControl> carControl;
    engine::Ref<RelayGUIInput> rlInput;
    engine::Ref<GameSession> session;
    engine::Vector3 rigidVelocity = engine::Vector3::zero();
    float wallWalkTime = 0.0f;
    float timeOffset = 0.0f;

    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(carControl); }
};
