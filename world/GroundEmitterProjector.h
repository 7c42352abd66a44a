#pragma once
// Mounted on a car and aimed along its forward axis: while the car uses NOS, moves a particle
// object to where that axis meets the ground plane (height 0) and switches its emitters on;
// off when NOS stops or the ground is out of reach.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class NetworkRigidbody;
namespace Halvori4 { class ParticleEmitter; }

class GroundEmitterProjector : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ProjectedObject;
    float DisableDistance = 25.0f;
    std::vector<engine::Ref<Halvori4::ParticleEmitter>> emitters;
    bool isOn = false;
    engine::Ref<NetworkRigidbody> car;

    void switchParticles(bool state);

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
