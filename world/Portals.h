#pragma once
// Portals: trigger volumes that move the player's car elsewhere. A plain Portal hands the car
// to the level's PortalManager and its ring of spawn points; a PortalMirror is one end of a
// linked pair that shows its destination's camera picture and sends the car to the
// destination's own ring. PortalEffect switches an effect on for the player's car.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarControl;
namespace engine { class Material; class MeshRenderer; class Renderer; class RenderTexture; class Transform; }

class PortalManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::int32_t _lastSpawnPoint = -1;

    // The cached manager, else the first in the loaded scenes (or null).
    static PortalManager* instance();
    // Advances the ring and returns the new index; every read advances.
    std::int32_t lastSpawnPoint();
    void TeleportCar(CarControl* car);

protected:
    void OnDestroyed() override;

private:
    static engine::Ref<PortalManager> _instance;
};

class PortalMirror : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::int32_t _lastSpawnPoint = -1;
    engine::Ref<PortalMirror> _destinationPortal;
    // The picture this end's camera draws into (made when the component is created).
    std::shared_ptr<engine::RenderTexture> renderTexture;

    PortalMirror* destinationPortal() const { return _destinationPortal.get(); }
    void SetdestinationPortal(PortalMirror* other) { _destinationPortal = other; }
    engine::Renderer* renderer();
    std::int32_t lastSpawnPoint();
    void Teleport(CarControl* car);
    // The surface's material: the unlit pass showing the destination camera's picture.
    void Setup();
    void LookAtMainCamera() {}

protected:
    void OnCreate() override;
    void OnStart() override { Setup(); }
    void OnZoneEnter(engine::Collider* other) override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::Renderer> _renderer;
};

class PortalEffect : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> effect;

protected:
    void OnZoneEnter(engine::Collider* other) override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class Portal : public engine::Behaviour {
protected:
    void OnZoneEnter(engine::Collider* other) override;
};

// Markers that level objects carry.
class PortalEnter : public engine::Behaviour {};
class PortalExit : public engine::Behaviour {};
class PortalSpawner : public engine::Behaviour {};
class PortalSupport : public engine::Behaviour {};
