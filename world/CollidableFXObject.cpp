/*
 * Prepares the shared vibrator and the effect when the first objects start, then reacts to
 * colliders entering the zone. OnZoneEnter spawns a short-lived effect, looks for the car two
 * levels above the collider, vibrates if it is the local player's, and removes this object.
 */
#include "world/CollidableFXObject.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Handheld.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/AndroidVibration.h"

std::shared_ptr<platform::AndroidVibrator> CollidableFXObject::Vibrator;
bool CollidableFXObject::VibratorInited = false;
bool CollidableFXObject::dummyCreated = false;

void CollidableFXObject::ResetStatics() {
    Vibrator.reset();
    VibratorInited = false;
    dummyCreated = false;
}

void CollidableFXObject::Vibrate(std::int64_t time) {
    // Only the exact text "false" turns vibration off; an unset preference counts as on.
    if (PlayerPrefsWrapper::GetString("Vibration", "true") == "false") return;
    if (platform::AndroidVibrator* vibrator = Vibrator.get()) vibrator->vibrate(time);
}

void CollidableFXObject::Dummy() { engine::Handheld::Vibrate(); }

void CollidableFXObject::OnStart() {
    MAIN = engine::GameObject::Find("MAIN");
    if (!VibratorInited) {
        platform::AndroidActivity* activity = platform::AndroidActivity::current();
        Vibrator = activity ? activity->getSystemService("vibrator") : nullptr;
        // Set even when no vibrator was found, so later objects do not ask again until
        // ResetStatics.
        VibratorInited = true;
    }
    if (!dummyCreated) {
        // Without an effect there is nothing to warm up (a later object may have one).
        if (const engine::GameObject* effect = CollisionEffect.get()) {
            // One throwaway copy at the origin makes the first real collision less likely to pay
            // the effect's loading cost.
            engine::Destroy(engine::Instantiate(effect, engine::Vector3::zero(), engine::Quaternion::identity()),
                            EffectLifeTime);
            dummyCreated = true;
        }
    }
}

void CollidableFXObject::OnZoneEnter(engine::Collider* other) {
    if (const engine::GameObject* effect = CollisionEffect.get())
        engine::Destroy(engine::Instantiate(effect, transform()->position(), transform()->rotation()), EffectLifeTime);
    engine::Transform* parent = other && other->transform() ? other->transform()->parent() : nullptr;
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    // A collider without a grandparent still triggers the effect, but leaves this object in place.
    if (!grandparent) return;
    auto* car = grandparent->gameObject()->GetComponent<NetworkRigidbody>();
    if (car && car->IsMine() && !car->IsAI() && VibrateOnCollision) Vibrate(100);
    engine::Destroy(gameObject());
}
