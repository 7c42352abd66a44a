#pragma once
// A chain of flame pieces laid on the ground behind a burning wheel: each new piece pushes
// the chain one step, and every lit piece shrinks away over `life` seconds.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class Transform; }

class BackedSkinnedFlame : public engine::Behaviour {
public:
    static inline std::string resFile = "CarFlames";
    // The chain created last; copied for the next one.
    static inline engine::Ref<BackedSkinnedFlame> flameInstance;

    std::vector<engine::Ref<engine::Transform>> children;   // piece 0 first
    float life = 1.0f;
    float scale = 0.35f;

    // A copy of the last chain, else of the resource; null when neither exists.
    static BackedSkinnedFlame* CreateInstance();
    // Collects the object's direct children as the pieces, in order.
    void CollectChildren();
    void FireItUp(engine::Vector3 position);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
