/*
 * Looks up the car control and the horn's audio source once at start, then turns the honk flag
 * into play and stop calls.
 */
#include "world/Horn.h"

#include "car/vehicle/CarControl.h"
#include "core/ZDUtiles.h"
#include "engine/audio/AudioSource.h"

void Horn::OnStart() {
    if (!carControl) carControl = GetComponent<CarControl>();
    if (!aSource)
        if (engine::GameObject* child = ZDUtiles::findChildByName(gameObject(), "Horn", false))
            aSource = child->GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = aSource.get()) {
        source->Stop();
        source->loop = true;
    }
}

void Horn::OnFrame() {
    CarControl* control = carControl.get();
    engine::AudioSource* source = aSource.get();
    if (!control || !source) return;
    // Play is called only on a silent source, so a held horn keeps looping instead of restarting
    // every frame.
    if (control->honkHorn && !source->isPlaying()) source->Play();
    else if (!control->honkHorn && source->isPlaying()) source->Stop();
}

void Horn::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(carControl);
    map.Remap(aSource);
}
