/*
 * Moves cars to spawn points and gives each mirror portal a picture of its destination. The
 * trigger handlers filter for car colliders and pass the car to the owner of a ring, either the
 * PortalManager or the destination PortalMirror, and both place it through PlaceOnRing. For the
 * pictures, a mirror makes its own texture when created, and Setup puts the destination's texture
 * on this mirror's surface, so the destination has to be created before Setup runs.
 */
#include "world/Portals.h"

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "world/LevelCar.h"

namespace {

constexpr const char* kMirrorShader = "Mobile/Unlit (Supports Lightmap)";

// From the initial -1, a ring of three gives 0, 1, 2, 0. The sum is made in 64 bits so the largest
// index can't overflow, and an index outside the ring, as after it shrank, goes back to 0. An
// empty ring gives 0 as well, so callers must check for that before indexing.
std::int32_t Advance(std::int32_t& last, std::size_t count) {
    const std::int64_t next = static_cast<std::int64_t>(last) + 1;
    last = next >= 0 && next < static_cast<std::int64_t>(count) ? static_cast<std::int32_t>(next) : 0;
    return last;
}

// Position from the next point of the ring, rotation from the one after; the velocity halves.
template <class Owner>
void PlaceOnRing(Owner& owner, CarControl* car) {
    if (!car) return;
    // A car without this component isn't moved, in single player either.
    auto* network = car->GetComponent<NetworkRigidbody>();
    if (!network) return;
    // In multiplayer a car is moved only where it is owned; copies of other players' cars are left
    // alone.
    if (NetworkLobby::IsMultiplayer() && !network->IsMine()) return;
    // An empty ring has no point to use: the car stays as it is.
    if (owner.spawnPoints.empty()) return;
    engine::Transform* t = car->transform();
    // Each call of lastSpawnPoint advances the ring, so one teleport uses two steps: with four
    // points the first car gets position 0 and rotation 1, the next position 2 and rotation 3.
    // Storing the index once and using it twice would change which points are paired.
    if (engine::Transform* p = owner.spawnPoints[static_cast<std::size_t>(owner.lastSpawnPoint())].get())
        t->SetPosition(p->position());
    if (engine::Transform* r = owner.spawnPoints[static_cast<std::size_t>(owner.lastSpawnPoint())].get())
        t->SetRotation(r->rotation());
    engine::Rigidbody* body = car->rigidbody();
    if (!body) body = network->rigidbody();
    if (body) body->SetVelocity(body->velocity() * 0.5f);
    // The wheels measure their speed from where they were: from here on, not from the jump.
    car->ResetWheels();
}

} // namespace

// ---- PortalManager

engine::Ref<PortalManager> PortalManager::_instance;

PortalManager* PortalManager::instance() {
    // Searches again once the cached manager is gone, and on every call while there is none.
    if (!_instance) _instance = engine::FindObjectOfType<PortalManager>();
    return _instance.get();
}

std::int32_t PortalManager::lastSpawnPoint() { return Advance(_lastSpawnPoint, spawnPoints.size()); }

void PortalManager::TeleportCar(CarControl* car) { PlaceOnRing(*this, car); }

void PortalManager::OnDestroyed() {
    // Another manager may be the cached one by now; it must stay.
    if (_instance.get() == this) _instance = nullptr;
}

// ---- PortalMirror

void PortalMirror::OnCreate() {
    renderTexture = std::make_shared<engine::RenderTexture>(256, 256, 16, engine::RenderTextureFormat::ARGB32);
    // Without a camera the texture is still made, but a mirror that leads here will log a warning
    // and show no picture.
    if (auto* camera = GetComponent<engine::Camera>()) camera->targetTexture = renderTexture.get();
    renderTexture->Create();
}

engine::Renderer* PortalMirror::renderer() {
    if (!_renderer) _renderer = GetComponent<engine::Renderer>();
    return _renderer.get();
}

std::int32_t PortalMirror::lastSpawnPoint() { return Advance(_lastSpawnPoint, spawnPoints.size()); }

void PortalMirror::Teleport(CarControl* car) { PlaceOnRing(*this, car); }

// SetdestinationPortal only stores the link, so Setup has to run again before the surface shows a
// new destination. Each run builds a new material, which keeps one mirror's picture off the
// others.
void PortalMirror::Setup() {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(kMirrorShader));
    // Without a destination, or one without a camera picture, the surface shows no picture.
    if (PortalMirror* destination = destinationPortal()) {
        // The camera must still be drawing into the destination's own texture; a camera given
        // another target counts as having no picture.
        auto* camera = destination->GetComponent<engine::Camera>();
        if (camera && camera->targetTexture && camera->targetTexture.get() == destination->renderTexture.get())
            material->SetMainTexture(destination->renderTexture);
        else
            Debug::LogWarning("PortalMirror : the destination " + destination->gameObject()->name() + " has no camera picture");
    } else {
        Debug::LogWarning("PortalMirror : " + gameObject()->name() + " has no destination");
    }
    if (engine::MeshRenderer* surface = meshRenderer.get()) surface->sharedMaterials = {material};
}

void PortalMirror::OnZoneEnter(engine::Collider* other) {
    if (!LevelCar::IsCarCollider(other)) return;
    // The car goes to the destination's ring, not to this mirror's own spawnPoints. PlaceOnRing
    // ignores a null car.
    if (PortalMirror* destination = destinationPortal()) destination->Teleport(LevelCar::CarOf(other));
}

void PortalMirror::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(meshRenderer);
    map.Remap(_destinationPortal);
    for (auto& p : spawnPoints) map.Remap(p);
    // Cleared and not remapped, so that renderer() looks it up on this object again.
    _renderer = nullptr;
}

// ---- PortalEffect and Portal

void PortalEffect::OnZoneEnter(engine::Collider* other) {
    if (!LevelCar::IsCarCollider(other)) return;
    CarControl* car = LevelCar::CarOf(other);
    RelayGUIInput* relay = RelayGUIInput::instance.get();
    engine::GameObject* current = relay ? relay->currentCarObject.get() : nullptr;
    // Only the car the player is driving now sets off the effect; other cars pass without one.
    if (!car || !current || current->GetComponent<CarControl>() != car) return;
    if (engine::GameObject* e = effect.get()) e->SetActive(true);
}

void PortalEffect::RemapReferences(const engine::ReferenceMap& map) { map.Remap(effect); }

void Portal::OnZoneEnter(engine::Collider* other) {
    if (!LevelCar::IsCarCollider(other)) return;
    if (PortalManager* manager = PortalManager::instance()) manager->TeleportCar(LevelCar::CarOf(other));
}
