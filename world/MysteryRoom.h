#pragma once
// A level prop in two halves: the top (seen from outside) shows until the player's own car
// is inside one of the room's trigger volumes, then the bottom (the inside) shows instead.
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class MeshRenderer; class Transform; }

class RoomTrigger;

class MysteryRoom : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> top, bottom;
    // Every mesh renderer of a half with whether it was enabled when the room started.
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, bool>> topRenderers, bottomRenderers;
    std::vector<RoomTrigger*> activeRooms;

    void CarEnteredRoom(RoomTrigger* room, engine::GameObject* car);
    void CarExitedRoom(RoomTrigger* room, engine::GameObject* car);
    void checkRooms();
    engine::Routine enableTop();
    engine::Routine enableBottom();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class RoomTrigger : public engine::Behaviour {
public:
    engine::Ref<MysteryRoom> mysteryRoom;

protected:
    void OnCreate() override;
    void OnZoneEnter(engine::Collider* other) override;
    void OnZoneExit(engine::Collider* other) override;
    void OnDestroyed() override;
};
