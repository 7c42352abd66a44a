#pragma once
// The driving tutorial's chain of zones: a zone counts when the local player's car enters it
// after the zone before it in the chain was reached; a reached zone shows its reward object.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class GameObject; class MeshRenderer; }

class TutorialCheckPointTrigger;

class TutorialChecker : public engine::Behaviour {
public:
    static TutorialChecker* Instance;

    std::vector<engine::Ref<TutorialCheckPointTrigger>> checkpoints;

    // Whether the zone may count now: the first of the chain, or its predecessor reached.
    bool ReachedCheckpoint(const TutorialCheckPointTrigger* zone) const;

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class TutorialCheckPointTrigger : public engine::Behaviour {
public:
    bool hasReached = false;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::GameObject> enableObject;   // shown when the zone is reached

    // The car of the collider when it is the local player's own car collider; else null.
    static engine::GameObject* PlayerCarOf(engine::Collider* collider);

protected:
    void OnCreate() override;
    void OnZoneEnter(engine::Collider* other) override;
    void OnZoneExit(engine::Collider* other) override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
