/*
 * Plays the blow-off once per lift of the throttle. Full throttle arms it by setting Turbocount to
 * 0; easing off at enough speed calls Turbokit, which disarms it again.
 */
#include "car/vehicle/Turbo.h"

#include "car/vehicle/CarControl.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "menus/Settings.h"

void Turbo::OnStart() {
    if (!control) control = GetComponent<CarControl>();
    if (!mainAudio)
        if (engine::Transform* audio = transform()->Find("Audio")) mainAudio = audio->gameObject()->GetComponent<engine::AudioSource>();
}

void Turbo::OnFrame() {
    CarControl* car = control.get();
    if (!car) return;
    const engine::Rigidbody* body = car->rigidbody();
    velocity = body ? body->velocity().magnitude() : 0.0f;
    // The effect ends at a lower speed than the one needed to start it: with TurboVelocity 15 it
    // starts above 20 and ends below 15.
    if (engine::GameObject* effect = Turboeffect.get())
        if (velocity < TurboVelocity && effect->activeSelf()) effect->SetActive(false);
    if (Turbocount == 0 && car->motorInput < 1.0f && velocity > TurboVelocity + 5.0f) Turbokit();
    if (car->motorInput == 1.0f) Turbocount = 0;
}

void Turbo::Turbokit() {
    engine::AudioSource* audio = mainAudio.get();
    // Returns before disarming, so while the source is busy the blow-off stays armed and is tried
    // again next frame.
    if (!audio || audio->isPlaying()) return;
    audio->PlayOneShot(Turbosound, Settings::SFXVolume);
    ++blowOffs_;
    Turbocount = 1;
    if (engine::GameObject* effect = Turboeffect.get()) effect->SetActive(true);
}

void Turbo::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(control);
    map.Remap(mainAudio);
    map.Remap(Turboeffect);
}
