#include "session/arena/ArenaMarkers.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "multiplayer/NetworkRigidbody.h"

void HitWallEffect::OnStart() {
    ghostLayer = engine::LayerMask::NameToLayer("ghost");
    soccerBallLayer = engine::LayerMask::NameToLayer("soccerball");
}

void HitWallEffect::OnHit(const engine::Collision& collision) {
    if (!collision.gameObject || soccerBallLayer < 0 || collision.gameObject->layer() != soccerBallLayer) return;
    if (effectObj || collision.contacts.empty()) return;
    ShowEffect(collision.contacts[0].point, collision.contacts[0].normal);
}

void HitWallEffect::OnHitStay(const engine::Collision& collision) { OnHit(collision); }

void HitWallEffect::ShowEffect(engine::Vector3 position, engine::Vector3 normal) {
    if (!Effect) {
        Debug::LogWarning("HitWallEffect: Effect is null");
        return;
    }
    const engine::Quaternion up = engine::Quaternion::FromToRotation(engine::Vector3::up(), normal);
    effectObj = engine::Instantiate(Effect.get(), position, up);
    // Destroyed at once for a period of 0 or less.
    engine::Destroy(effectObj.get(), Period > 0.0f ? Period : 0.0f);
}

void FootballEntrance::OnZoneEnter(engine::Collider* other) {
    if (!other) return;
    engine::Transform* parent = other->transform()->parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    if (grand && grand->gameObject()->GetComponent<NetworkRigidbody>()) Debug::Log("Car touched " + FootballTeamName(Team));
}
