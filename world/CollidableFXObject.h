#pragma once
// A level object that plays an effect and disappears when a car drives into it, vibrating
// the phone briefly for the local player's own car. Holds the run's one handle to the
// Android vibration service and the check of the player's vibration setting.
#include <cstdint>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace platform { class AndroidVibrator; }

class CollidableFXObject : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> CollisionEffect;   // template (may be unset)
    float EffectLifeTime = 1.0f;
    bool VibrateOnCollision = true;
    engine::Ref<engine::GameObject> MAIN;

    // For the whole run: fetched once, warmed up once.
    static std::shared_ptr<platform::AndroidVibrator> Vibrator;
    static bool VibratorInited;
    static bool dummyCreated;
    static void ResetStatics();

    // Skipped when the preference "Vibration" is "false" or the device has no vibrator.
    static void Vibrate(std::int64_t time);
    // The engine's own handheld vibration; nothing calls it.
    void Dummy();

protected:
    void OnStart() override;
    void OnZoneEnter(engine::Collider* other) override;
};
