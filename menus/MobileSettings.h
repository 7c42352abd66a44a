#pragma once
// The mobile settings: three preference-backed switches read by other objects when they
// start (motion blur, the new camera system, the ball's sound), and the panel that shows the
// motion-blur switch.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UICheckboxDynamic;

class MobileSettings : public engine::Behaviour {
public:
    // "NewCameraSystem" in the engine's store ("true"/"false"; absent: off).
    static void SetisNewCameraSystem(bool enabled);
    static bool isNewCameraSystem();
    // The current profile's "MotionBlur" (default "true").
    static bool isMotionBlur();
    static void SetisMotionBlur(bool enabled);
    // "EnableBallSound" in the engine's store (default "true").
    static bool isBallSoundEnabled();
    static void SetisBallSoundEnabled(bool enabled);

    MobileSettings();
    MobileSettings(const MobileSettings&) = default;

    engine::Ref<UICheckboxDynamic> motionBlur;

    void GetSettings();
    void OnMotionBlur(bool on);
    void OnOnNewCameraSystem(bool on);
    void OnEnableBallSound(bool on);

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
