/*
 * Gathers the target's emitters at start, then each frame works out how far along its forward axis
 * the ground lies. That distance alone decides whether the emitters run and where the target is
 * placed. Emitters are written only when the state flips, with isOn remembering the last one.
 */
#include "world/GroundEmitterProjector.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "world/particles/ParticleEmitter.h"

void GroundEmitterProjector::OnStart() {
    emitters.clear();
    if (engine::GameObject* target = ProjectedObject.get())
        for (Halvori4::ParticleEmitter* e : target->GetComponentsInChildren<Halvori4::ParticleEmitter>(true))
            emitters.emplace_back(e);
    switchParticles(false);
    car = GetComponentInParent<NetworkRigidbody>();
    if (!car) SetEnabled(false);
}

void GroundEmitterProjector::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(ProjectedObject);
    map.Remap(emitters);
    map.Remap(car);
}

void GroundEmitterProjector::switchParticles(bool state) {
    isOn = state;
    for (auto& e : emitters)
        if (Halvori4::ParticleEmitter* emitter = e.get()) emitter->emit = state;
}

void GroundEmitterProjector::OnFrame() {
    const NetworkRigidbody* rigidbody = car.get();
    if (!rigidbody) return;
    // The pose is read only where it is used.
    engine::Vector3 f, position;
    bool read = false;
    auto readPose = [&] {
        if (read) return;
        f = transform()->forward();
        position = transform()->position();
        read = true;
    };
    // Stands for no ground found: with the default DisableDistance of 25 it falls through to
    // switching off.
    float a = 100.0f;
    if (rigidbody->NosUsed) {
        readPose();
        // At height 2 with f.y at -0.5 this gives 4, and 4 along the axis is height 0. Nearly
        // level axes are left out, as they would meet the ground very far off or divide by zero.
        if (std::fabs(f.y) >= 0.1f) a = -position.y / f.y;
    }
    // Not positive (NaN too): the ground is behind the axis or nowhere.
    if (!(a > 0.0f)) {
        if (isOn) switchParticles(false);
        return;
    }
    if (a < DisableDistance) {
        if (!isOn) switchParticles(true);
        if (engine::GameObject* target = ProjectedObject.get()) {
            readPose();
            target->transform()->SetPosition(position + f * a);
        }
    } else if (isOn) {
        switchParticles(false);
    }
}
