/*
 * Keeps one pick-up at a time at the spawner's place and refills the player's NOS from it. OnStart
 * makes the first one, and OnFrame counts time only while `spawned` refers to nothing, then calls
 * spawnNos, which resets the count. Destroying the pick-up in OnZoneEnter is therefore what starts
 * the next wait.
 */
#include "world/NosGiftSpawner.h"

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "session/GameSession.h"
#include "world/CameraFacing.h"
#include "world/LevelCar.h"

void NosGiftSpawner::OnStart() {
    session = GameSession::Instance;
    spawnNos();
}

void NosGiftSpawner::spawnNos() {
    // Reset before the template check, so a missing template is logged once per spawnEvery and not
    // on every frame.
    elapsed = 0.0f;
    done = false;
    const engine::GameObject* original = nosObject.get();
    if (!original) {
        Debug::LogWarning("NosGiftSpawner : no pick-up template");
        return;
    }
    spawned = engine::Instantiate(original, transform()->position(), transform()->rotation(), transform());
    auto* look = spawned->GetComponentInChildren<LookAtTheTargetVisible>(true);
    // The early returns from here on skip only the turning towards the camera; the pick-up already
    // exists and can be taken.
    if (!look) {
        Debug::LogWarning("LookAtTheTargetVisible is null");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        Debug::LogWarning("main camera is null");
        return;
    }
    look->target = camera->transform();
}

void NosGiftSpawner::showCollectEffect() {
    if (const engine::GameObject* original = collectEffect.get()) engine::Instantiate(original)->SetActive(true);
}

void NosGiftSpawner::OnFrame() {
    if (spawned) return;
    elapsed += engine::Time::deltaTime();
    if (elapsed >= spawnEvery) spawnNos();
}

void NosGiftSpawner::OnZoneEnter(engine::Collider* other) {
    // While no pick-up exists (during the wait) nothing is there to take.
    if (!spawned || done) return;
    RelayGUIInput* relay = RelayGUIInput::instance.get();
    // Tested before the car is known: while the player's tank is full, the pick-up stays, whoever
    // drives through.
    if (relay && relay->readyTimeNos == relay->nosTankMax) return;
    CarControl* car = LevelCar::CarOf(other);
    if (!car) return;
    GameSession* s = session.get();
    // Only the session's own car gets the refill and the effect; another car that gets this far
    // just removes the pick-up.
    if (relay && s && s->carControl.get() == car) {
        relay->RefillNos();
        showCollectEffect();
        // Blocks a second refill if another collider of the car enters before `spawned` reads as
        // gone.
        done = true;
    }
    engine::Destroy(spawned.get());
}
