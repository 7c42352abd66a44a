/*
 * Decides at start whether a car drives a dial, then copies its speed and engine speed to that
 * dial each frame. OnStart sorts out computer-driven and remote cars and finds the dial and sound;
 * OnFrame relies on those references and skips whichever is absent. The rigid body is found
 * separately, on first use.
 */
#include "garage/AttachSpeedo.h"

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "car/vehicle/CarSound.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "garage/FocusAreaClass.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "race_view/hud/SpeedoHUD.h"
#include "race_view/hud/speedMeterGUI.h"
#include "engine/render/Camera.h"

engine::Rigidbody* AttachSpeedo::rigidbody() {
    // The flag also remembers a failed lookup, so a car without a body isn't searched every frame.
    // A body added after the first call is not picked up.
    if (!lookedUp_) {
        lookedUp_ = true;
        _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
    }
    return _rigidbody.get();
}

void AttachSpeedo::CleanNumberPlates() {
    for (FocusAreaClass* spot : gameObject()->GetComponentsInChildren<FocusAreaClass>(true)) {
        // The collider sits on the spot's parent, which itself stays, so it is removed separately
        // from the spot.
        if (engine::Transform* parent = spot->transform()->parent()) {
            if (auto* collider = parent->gameObject()->GetComponent<engine::Collider>()) engine::Destroy(collider);
        }
        engine::Destroy(spot->gameObject());
    }
}

// Only the local player's dial takes a corner of the screen.
void AttachSpeedo::HideDial() {
    if (auto* hud = gameObject()->GetComponentInChildren<SpeedoHUD>(true))
        if (engine::Camera* camera = hud->camera()) camera->SetEnabled(false);
}

void AttachSpeedo::OnStart() {
    if (gameObject()->GetComponent<AI4UlvekVehiclePhysics>()) {
        HideDial();
        if (NumbersPlatesPrefabs* plates = NumbersPlatesPrefabs::Instance.get()) {
            plates->LinkToCar(gameObject(), "Ostvale", "F", "21997");
        }
        // The return matters: the component is on its way out and must not go on to look up a
        // dial.
        engine::Destroy(this);
        return;
    }
    if (NetworkLobby::IsMultiplayer()) {
        auto* view = gameObject()->GetComponent<platform::NetworkView>();
        // A car without a network view counts as another player's.
        if (!view || !view->IsMine()) {
            SetEnabled(false);
            HideDial();
        }
    }
    // Also reached by a car just disabled above, so its references are in place if it is enabled
    // later.
    speedoMeter = gameObject()->GetComponentInChildren<speedMeterGUI>(true);
    if (speedoMeter) speedoMeter->speedValue = 0;
    else Debug::Log("Speedo script is null...");
    carSound = gameObject()->GetComponent<CarSound>();
}

void AttachSpeedo::OnFrame() {
    if (engine::Rigidbody* body = rigidbody()) {
        const engine::Vector3 v = body->velocity();
        // Projecting onto forward and right leaves out motion along the car's own up axis.
        // Components of 3 and 4 m/s give 5 m/s, and 5 * 3.6 = 18 km/h.
        const engine::Vector2 planar{engine::Vector3::Dot(v, transform()->forward()),
                                     engine::Vector3::Dot(v, transform()->right())};
        speed = planar.magnitude() * 3.6f;
    }
    platform::RoomClient* client = platform::RoomClient::Game();
    // Ownership is checked again only on the room's master client. By this point speed is already
    // updated, so it stays current even for cars whose dial is not fed.
    if (client && client->InRoom() && client->IsMasterClient()) {
        auto* view = gameObject()->GetComponent<platform::NetworkView>();
        if (!view) {
            SetEnabled(false);
            return;
        }
        if (!view->IsMine()) return;
    }
    if (speedoMeter) speedoMeter->speedValue = static_cast<int>(speed);
    // Both casts drop the fraction: 6450 rpm is passed on as 64.
    if (speedoMeter && carSound) speedoMeter->rpmValue = static_cast<int>(carSound->engineRPM / 100.0f);
}

// A new reference member must be added here, or remapping will miss it.
void AttachSpeedo::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(speedoMeter);
    map.Remap(carSound);
    map.Remap(_rigidbody);
}
