/*
 * Builds the player's race car when the scene starts and connects it to the scene's objects.
 * OnStart picks a spawn point, creates the car locally or through the network, then wires it,
 * dresses the driver and adds the race components. The order matters: everything after creation
 * needs the finished car. WireRaceCar is a free function, so other car spawners can share the same
 * wiring.
 */
#include "garage/SelectedCar2.h"

#include <string>

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/CarMain.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "garage/DriverCustomizer.h"
#include "garage/ForwardOnCollision.h"
#include "garage/OlderSceneRules.h"
#include "garage/RacingHUD.h"
#include "multiplayer/NetworkInstantiate.h"
#include "platform/RoomClient.h"
#include "race_view/challenges/RacingSystem.h"
#include "race_view/challenges/CarSpeedFines.h"
#include "replay/ObjectActions.h"

namespace {

// Reuses a component the template already carries, so the car does not end up with two of the same
// kind.
template <class T> T* Ensure(engine::GameObject* go) {
    if (T* c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
}

// Falls back to the caller's own transform when "spawnPoints" is absent or has no children.
// Offline the first child is used; online the index comes from the local player's id and the child
// count. The client is read only when online is true, so it may be null otherwise.
engine::Transform* SpawnPoint(engine::Transform* own, bool online, const platform::RoomClient* client) {
    engine::GameObject* points = engine::GameObject::Find("spawnPoints");
    if (!points || points->transform()->childCount() == 0) return own;
    const int count = points->transform()->childCount();
    const int index = online ? oldscenes::SpawnChildIndex(client->LocalPlayer().ToString(), count) : 0;
    return points->transform()->GetChild(index);
}

} // namespace

// Each target is looked up by name and skipped when it or its component is absent, so a scene may
// hold just some of them. The car itself must not be null.
void WireRaceCar(engine::GameObject* car, bool withHud) {
    if (engine::GameObject* main = engine::GameObject::Find("MAIN")) {
        if (main->GetComponent<CarMain>()) CarMain::SelectCar(car->GetComponent<CarControl>());
        if (auto* relay = main->GetComponent<RelayGUIInput>()) relay->SetCarObject(car);
    }
    if (engine::GameObject* system = engine::GameObject::Find("racingSystem"))
        if (auto* race = system->GetComponent<RacingSystem>()) race->CarObject(car);
    if (engine::GameObject* hud = withHud ? engine::GameObject::Find("racingHUD") : nullptr)
        if (auto* racing = hud->GetComponent<RacingHUD>()) racing->Car(car);
}

void SelectedCar2::OnStart() {
    if (!enabled()) return;
    const std::string name = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar);
    const engine::GameObject* templ = engine::Resources::LoadTemplate(name);
    if (car) engine::Destroy(car.get());
    platform::RoomClient* client = platform::RoomClient::Game();
    const bool online = client && client->InRoom();
    engine::Transform* at = SpawnPoint(transform(), online, client);
    engine::GameObject* made = nullptr;
    // The online branch passes the model name, not the template, so a null templ stops only the
    // offline branch.
    if (online) made = NetworkInstantiate::Create(name, at->position(), at->rotation(), 0, client);
    else if (templ) made = engine::Instantiate(templ, at->position(), at->rotation());
    if (!made) {
        Debug::LogError("no race car " + name);
        return;
    }
    car = made;
    if (engine::Transform* label = made->transform()->Find("Label")) label->gameObject()->SetActive(false);
    WireRaceCar(made);
    DressDriver();
    Ensure<OutOfRoadChecking>(made);
    // The HUD is added to the forwarding list here, after any targets the component already had.
    Ensure<ForwardOnCollision>(made)->to.emplace_back(engine::GameObject::Find("racingHUD"));
    Ensure<CarSpeedFines>(made);
    if (engine::Transform* cone = made->transform()->Find("cone")) {
        const int layer = engine::LayerMask::NameToLayer("miniMap");
        // A negative number means the layer name is unknown; the cone then keeps its own layer,
        // though the log line is still written.
        if (layer >= 0) cone->gameObject()->SetLayer(layer);
        Debug::Log(" car " + made->name() + " cone is changed to layer " + std::to_string(layer));
    }
}

// The scene's driver wears the garage driver's body texture.
void SelectedCar2::DressDriver() {
    engine::GameObject* body = engine::GameObject::Find("Racer/body");
    auto* renderer = body ? body->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer || !renderer->sharedMaterial()) return;
    const std::string name = DriverCustomizer::DriverBodyTexture();
    // A name that fails this check leaves the driver's present texture in place.
    if (!engine::Resources::IsSafeName(name)) return;
    renderer->sharedMaterial()->SetMainTexture(engine::Resources::Load<engine::Texture2D>(name));
}

void SelectedCar2::RemapReferences(const engine::ReferenceMap& map) { map.Remap(car); }
