/*
 * Lets tutorial zones count only in the order of the checkpoint list. A zone filters the collider
 * down to the local player's car, then asks the shared TutorialChecker::Instance whether its turn
 * has come, and the checker answers from the hasReached flag of the zone before it. Without a live
 * checker no zone counts.
 */
#include "race_view/challenges/TutorialChecker.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "multiplayer/NetworkRigidbody.h"

TutorialChecker* TutorialChecker::Instance = nullptr;

void TutorialChecker::OnDestroyed() {
    // Another checker may have taken over Instance since, and its pointer must survive this one's
    // end.
    if (Instance == this) Instance = nullptr;
}

bool TutorialChecker::ReachedCheckpoint(const TutorialCheckPointTrigger* zone) const {
    for (std::size_t i = 0; i < checkpoints.size(); ++i) {
        if (checkpoints[i].get() != zone) continue;
        if (i == 0) return true;
        const TutorialCheckPointTrigger* before = checkpoints[i - 1].get();
        // An empty predecessor entry blocks the zone, as does one not reached yet: with only zone
        // 0 reached, zone 1 may count but zone 2 may not.
        return before && before->hasReached;
    }
    return false;
}

void TutorialChecker::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& zone : checkpoints) map.Remap(zone);
}

void TutorialCheckPointTrigger::OnCreate() {
    meshRenderer = GetComponent<engine::MeshRenderer>();
    if (enableObject) enableObject->SetActive(false);
}

engine::GameObject* TutorialCheckPointTrigger::PlayerCarOf(engine::Collider* collider) {
    if (!collider) return nullptr;
    engine::Transform* parent = collider->transform()->parent();
    if (!parent) return nullptr;
    std::string name = collider->gameObject()->name();
    // tolower needs a value in unsigned char range, hence the lambda's parameter type. The
    // spelling compared below has to match the collider objects' names apart from case.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name != "carcolider") return nullptr;
    // The car is expected exactly two levels above the collider, so moving the collider in the
    // hierarchy stops it from being recognised.
    engine::Transform* car = parent->parent();
    auto* rigid = car ? car->gameObject()->GetComponent<NetworkRigidbody>() : nullptr;
    // Only the local player's own car: never another player's, never a computer driver's.
    if (!rigid || !rigid->IsMine() || rigid->IsAI()) return nullptr;
    return car->gameObject();
}

void TutorialCheckPointTrigger::OnZoneEnter(engine::Collider* other) {
    if (hasReached || !PlayerCarOf(other)) return;
    Debug::Log("tutorial zone entered by " + other->gameObject()->name(), this);
    // A zone entered too early stays unreached, and the car has to enter it again once its
    // predecessor counts.
    if (!TutorialChecker::Instance || !TutorialChecker::Instance->ReachedCheckpoint(this)) return;
    hasReached = true;
    if (enableObject) enableObject->SetActive(true);
}

void TutorialCheckPointTrigger::OnZoneExit(engine::Collider* other) {
    if (!PlayerCarOf(other)) return;
    Debug::Log("tutorial zone left by " + other->gameObject()->name(), this);
}

void TutorialCheckPointTrigger::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(meshRenderer);
    map.Remap(enableObject);
}
