/*
 * Creates one copy of a named template at its own position and rotation, and destroys it by timer
 * or on request. Spawn records a view id for a creation through the room, or an object reference
 * for a local one. DestroyCreated handles whichever is set and clears both, which lets Spawn run
 * again.
 */
#include "session/arena/BallSpawnPoint.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "platform/RoomClient.h"

BallSpawnPoint::BallSpawnPoint() { RegisterMessage("DestroyCreated", &BallSpawnPoint::DestroyCreated); }

void BallSpawnPoint::Spawn() {
    if (created || createdViewId != 0) {
        Debug::Log(templateName + " Already created.");
        return;
    }
    const engine::Vector3 at = transform()->position();
    const engine::Quaternion rot = transform()->rotation();
    platform::RoomClient* client = platform::RoomClient::Game();
    if (client && client->InRoom()) {
        createdViewId = client->AllocateViewId();
        client->NetworkCreate(createdViewId, templateName, 0,
                              {platform::RoomVector{at.x, at.y, at.z}, platform::RoomRotation{rot.x, rot.y, rot.z, rot.w}});
    } else {
        const engine::GameObject* original = engine::Resources::LoadTemplate(templateName);
        if (!original) {
            Debug::LogError("BallSpawnPoint : no template " + templateName);
            return;
        }
        created = engine::Instantiate(original, at, rot);
    }
    // For example, 5 destroys after five seconds and 0 through an Invoke without delay, while -2
    // destroys before Spawn returns.
    if (destroyAfter == -1) return;
    if (destroyAfter < -1) DestroyCreated();
    else Invoke("DestroyCreated", static_cast<float>(destroyAfter));
}

void BallSpawnPoint::DestroyCreated() {
    if (createdViewId != 0) {
        if (platform::RoomClient* client = platform::RoomClient::Game()) client->NetworkDestroy(createdViewId);
        createdViewId = 0;
    }
    if (created) engine::Destroy(created.get());
    created = nullptr;
}
