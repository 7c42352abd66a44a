#pragma once
// A simpler car sound: an exhaust pop just after the car enters each speed band.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarControl;
class CarVisuals;
namespace engine {
class AudioClip;
class AudioSource;
}

class CarSound_p : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> engineThrottle;
    std::shared_ptr<engine::AudioClip> engineNoThrottle;
    std::shared_ptr<engine::AudioClip> gearChangeSound;
    std::shared_ptr<engine::AudioClip> skid;
    float engineThrottleVolume = 0.35f;
    float engineThrottlePitchFactor = 1.0f;
    float engineNoThrottleVolume = 0.35f;
    float engineNoThrottlePitchFactor = 1.0f;
    float carSpeedDivider = 50.0f;
    float skidVolume = 1.0f;
    std::vector<float> Gears = {0.0f, 20.0f, 40.0f, 50.0f};
    float carGearSpeed = 10.0f;
    engine::Ref<engine::GameObject> fireFlame;
    engine::Ref<engine::AudioSource> fireAudio;
    engine::Ref<CarControl> carControl;
    engine::Ref<CarVisuals> carVisuals;
    int carGear = 0;
    int gearChangeTime = 0;
    bool gearChanged = false;

    // The band of a speed (km/h): between two limits, the last limit's index above it, else 0.
    static int BandOf(const std::vector<float>& limits, float speed);
    // Whether the pop plays in a band at a speed with a throttle fraction.
    bool PopOn(int band, float speed, float throttle) const;
    engine::AudioSource* CreateAudioSource(const std::shared_ptr<engine::AudioClip>& clip, bool loop, bool playOnAwake);
    float speedKmh() const { return speed_; }

    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    float speed_ = 0.0f;
};
