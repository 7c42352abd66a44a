/*
 * Moves the bloom threshold from min towards max over each period and plays the sound as a period
 * begins, which it recognises by elapsed being exactly 0. DoPulse rewinds and enables it; with
 * onePulse set it disables itself once the period has passed.
 */
#include "world/HeartBeat.h"

#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Bloom.h"

HeartBeat::HeartBeat() { RegisterMessage("DoPulse", &HeartBeat::DoPulse); }

void HeartBeat::DoPulse() {
    SetEnabled(true);
    elapsed = 0.0f;
}

void HeartBeat::OnStart() {
    if (!bloom) bloom = GetComponent<engine::Bloom>();
}

void HeartBeat::OnFrame() {
    if (elapsed == 0.0f)
        if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(sound);
    elapsed += engine::Time::deltaTime();
    if (elapsed > period) {
        elapsed = 0.0f;
        if (onePulse) {
            SetEnabled(false);
            return;
        }
    }
    // A period of 0 or less would divide by zero: the threshold stays at min.
    if (bloom) bloom->bloomThreshold = period > 0.0f ? min + elapsed * (max - min) / period : min;
}
