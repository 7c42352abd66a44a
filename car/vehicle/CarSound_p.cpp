/*
 * Sorts the car's speed into bands and switches an exhaust sound on for the first stretch of each
 * band while the throttle is open. OnStart fills in the references left unset and turns the sound
 * off. OnFrame then records band changes and touches the audio source only when its on or off
 * state has to change.
 */
#include "car/vehicle/CarSound_p.h"

#include <cmath>

#include "car/vehicle/CarControl.h"
#include "car/vehicle/CarVisuals.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"

// The limits must ascend. With 0, 20, 40 and 50, a speed of 30 is band 1 and 60 is band 3.
int CarSound_p::BandOf(const std::vector<float>& limits, float speed) {
    const int n = static_cast<int>(limits.size());
    if (n < 2) return 0;
    if (speed > limits[static_cast<std::size_t>(n - 1)]) return n - 1;
    for (int i = 0; i + 1 < n; ++i)
        if (limits[static_cast<std::size_t>(i)] < speed && speed < limits[static_cast<std::size_t>(i + 1)]) return i;
    return 0;
}

bool CarSound_p::PopOn(int band, float speed, float throttle) const {
    if (band < 0 || band >= static_cast<int>(Gears.size())) return false;
    // With carGearSpeed at 10, the band starting at 20 pops until 30.
    return speed - Gears[static_cast<std::size_t>(band)] < carGearSpeed && throttle > 0.01f;
}

engine::AudioSource* CarSound_p::CreateAudioSource(const std::shared_ptr<engine::AudioClip>& clip, bool loop, bool playOnAwake) {
    engine::GameObject* g = engine::GameObject::Create("audio");
    g->transform()->SetParent(transform(), false);
    auto* source = g->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->loop = loop;
    source->playOnAwake = playOnAwake;
    // A loop starts at once but silent, so the caller has to raise its volume.
    if (loop) {
        source->volume = 0.0f;
        source->Play();
    }
    return source;
}

void CarSound_p::OnStart() {
    if (!carControl) carControl = GetComponent<CarControl>();
    if (!carVisuals) carVisuals = GetComponent<CarVisuals>();
    if (!fireFlame)
        if (engine::Transform* fire = transform()->Find("fire")) fireFlame = fire->gameObject();
    if (!fireAudio && fireFlame) fireAudio = fireFlame->GetComponent<engine::AudioSource>();
    // Off until the first band calls for it.
    if (engine::AudioSource* pop = fireAudio.get()) pop->SetEnabled(false);
}

void CarSound_p::OnFrame() {
    CarControl* car = carControl.get();
    if (!car) return;
    const engine::Rigidbody* body = car->rigidbody();
    const engine::Vector3 local = body ? transform()->InverseTransformDirection(body->velocity()) : engine::Vector3::zero();
    // Leaves out vertical movement, and 3.6 turns metres per second into km/h.
    speed_ = std::sqrt(local.x * local.x + local.z * local.z) * 3.6f;
    const int band = BandOf(Gears, speed_);
    if (band != carGear) {
        carGear = band;
        gearChangeTime = static_cast<int>(engine::Time::time());
        gearChanged = true;
    }
    engine::AudioSource* pop = fireAudio.get();
    if (!pop) return;
    // A zero maximum counts as no throttle, which avoids the division.
    const float throttle = car->motorMax == 0.0f ? 0.0f : car->motorInput / car->motorMax;
    const bool on = PopOn(band, speed_, throttle);
    // Without this test Play would be called again on every frame of the pop.
    if (on == pop->enabled()) return;
    pop->SetEnabled(on);
    if (on && fireFlame && fireFlame->activeInHierarchy()) pop->Play();
}

void CarSound_p::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(fireFlame);
    map.Remap(fireAudio);
    map.Remap(carControl);
    map.Remap(carVisuals);
}
