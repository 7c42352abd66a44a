/*
 * Creates a networked drop and follows it by its view id rather than by pointer. Spawn sends the
 * request and keeps the id, OnFrame looks for the matching local object until it appears, and a
 * delayed routine destroys it by the same id. Outside a room nothing is created.
 */
#include "world/SupplySpawnPoint.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "multiplayer/NetworkInstantiate.h"

SupplySpawnPoint::SupplySpawnPoint() { RegisterMessage("Spawn", &SupplySpawnPoint::Spawn); }

void SupplySpawnPoint::Spawn() {
    platform::RoomClient* client = platform::RoomClient::Game();
    if (!client || !client->InRoom()) {
        Debug::Log("SupplySpawnPoint : not in a room, " + prefab + " is not created");
        created = nullptr;
        return;
    }
    const engine::Vector3 at = transform()->position();
    const engine::Quaternion rot = transform()->rotation();
    createdViewId = client->AllocateViewId();
    client->NetworkCreate(createdViewId, prefab, 0,
                          {platform::RoomVector{at.x, at.y, at.z}, platform::RoomRotation{rot.x, rot.y, rot.z, rot.w}});
    // The local copy arrives with the next service step.
    created = nullptr;
    // The routine gets its own copy of the id, because another Spawn may replace createdViewId
    // before the delay is over.
    if (destroyAfter != -1) StartRoutine(DestroyLater(createdViewId, static_cast<float>(destroyAfter)));
}

engine::Routine SupplySpawnPoint::DestroyLater(std::int32_t viewId, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (platform::RoomClient* client = platform::RoomClient::Game()) {
        client->NetworkDestroy(viewId);
    }
    // If drop 7 was followed by drop 8, the timer for 7 destroys 7 but leaves 8 as the current
    // one.
    if (createdViewId == viewId) createdViewId = 0;
}

void SupplySpawnPoint::OnFrame() {
    // An id of 0 means there is nothing to look for, and a found object ends the search.
    if (created || createdViewId == 0) return;
    if (platform::RoomClient* client = platform::RoomClient::Game())
        created = NetworkInstantiate::Find(createdViewId, client);
}

void SupplySupportItem::OnStart() { Debug::LogError("============================ not used ============"); }
void SupplySupportItem::OnDeactivated() { Debug::Log("OnDeactivated " + gameObject()->name()); }
void SupplySupportItem::OnDestroyed() { Debug::Log("OnDestroyed " + gameObject()->name()); }
