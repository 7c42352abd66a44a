#pragma once
// A supply drop: creates a networked object for every player of the room at its place and
// removes it again after destroyAfter seconds (-1 keeps it). Supplysupport and
// SupplySupportItem are leftovers that only log.
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace platform { class NetworkView; }

class SupplySpawnPoint : public engine::Behaviour {
public:
    std::string prefab;
    std::int32_t destroyAfter = -1;
    engine::Ref<engine::GameObject> created;
    std::int32_t createdViewId = 0;   // the networked creation's view, 0 when none

    SupplySpawnPoint();
    // Also the named message "Spawn", so an animation event can call it.
    void Spawn();

protected:
    // Keeps the local copy of the drop once it has arrived.
    void OnFrame() override;

private:
    engine::Routine DestroyLater(std::int32_t viewId, float delay);
};

class Supplysupport : public engine::Behaviour {};

class SupplySupportItem : public engine::Behaviour {
public:
    std::int32_t item = 0;
    engine::Ref<platform::NetworkView> photon;

protected:
    void OnStart() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
};
