/*
 * Holds the tuning and live state of the car's sounds. Each sound has a source or clip, a window
 * of input values, and the pitch and volume at the two ends of that window. The update methods
 * pick the input and pass it with its window to the shared mapping methods, which interpolate
 * between the ends. The smoothed values carry over from frame to frame, so they depend on OnFrame
 * running regularly.
 */
#pragma once
// The car's engine, transmission, wind, tyre, off-road, suspension, scrape, impact and
// scratch sounds, driven by what the visuals compute each frame. Pitches follow the game's
// time scale; volumes go through each source's volume control when it has one.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarVisuals;
class ControlAudioVolumeKavo;
namespace engine {
class AudioClip;
class AudioSource;
}

// The gear and the engine speed it asks for, from the transmission's speed.
struct CarSoundGear {
    // -1 is reverse, 0 is neutral and forward gears count from 1.
    int gear = 0;
    // Not yet limited to the engine's maximum.
    float targetRPM = 0.0f;
};

class CarSound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> EngineAudio;
    float engineIdleRPM = 600.0f;
    // Engine speed at which second gear and above begin. It must stay below engineGearUpRPM, as
    // the difference is the width of a gear.
    float engineGearDownRPM = 3000.0f;
    float engineGearUpRPM = 5000.0f;
    float engineMaxRPM = 6000.0f;
    // Raised to 2 on activation if it is lower.
    int gearCount = 5;
    float transmissionRatio = 13.6f;
    // Smoothing rates per second towards the target speed: at 5 a frame of 0.02 s closes a tenth
    // of the gap, at 20 four tenths.
    float engineGearUpSpeed = 5.0f;
    float engineGearDownSpeed = 20.0f;
    float engineAudioIdlePitch = 0.6f;
    float engineAudioMaxPitch = 3.5f;
    float engineAudioIdleVolume = 0.4f;
    float engineAudioMaxVolume = 0.55f;

    engine::Ref<engine::AudioSource> EngineExtraAudio;
    float engineExtraMinRPM = 4000.0f;
    float engineExtraMaxRPM = 5600.0f;
    float engineExtraMinPitch = 0.8f;
    float engineExtraMaxPitch = 1.5f;
    float engineExtraMinVolume = 0.1f;
    float engineExtraMaxVolume = 1.0f;

    engine::Ref<engine::AudioSource> TransmissionAudio;
    // In transmission rpm, so with the default ratio of 13.6 the sound starts to rise at about 294
    // wheel rpm.
    float transmissionMinRPM = 4000.0f;
    float transmissionMaxRPM = 12000.0f;
    float transmissionMinPitch = 0.5f;
    float transmissionMaxPitch = 1.6f;
    float transmissionMinVolume = 0.1f;
    float transmissionMaxVolume = 0.8f;

    engine::Ref<engine::AudioSource> VelocityAudio;
    float velocityMin = 3.0f;
    float velocityMax = 30.0f;
    float velocityMinPitch = 0.5f;
    float velocityMaxPitch = 1.0f;
    float velocityMinVolume = 0.0f;
    float velocityMaxVolume = 0.4f;

    engine::Ref<engine::AudioSource> SkidAudio;
    float skidMin = 0.2f;
    float skidMax = 1.0f;
    float skidMaxVolume = 1.0f;
    float skidMinPitch = 1.0f;
    // Lower than the minimum pitch, so the tone falls as the skid grows: a skid of 0.6 plays at
    // 0.95.
    float skidMaxPitch = 0.9f;

    engine::Ref<engine::AudioSource> Startup;

    engine::Ref<engine::AudioSource> OffroadAudio;
    // Below this the source is stopped; from here up to offroadMin it fades in.
    float offroadSilent = 0.02f;
    float offroadMin = 1.0f;
    float offroadMax = 10.0f;
    float offroadMinPitch = 0.3f;
    float offroadMaxPitch = 1.5f;
    float offroadMinVolume = 0.3f;
    float offroadMaxVolume = 0.8f;

    std::shared_ptr<engine::AudioClip> WheelBumpAudio;
    // Compared with the change in a wheel's suspension load between frames, not with the load
    // itself.
    float bumpMinForce = 4000.0f;
    float bumpMaxForce = 18000.0f;
    float bumpMinVolume = 0.2f;
    float bumpMaxVolume = 0.6f;

    engine::Ref<engine::AudioSource> BodyDragAudio;
    engine::Ref<engine::AudioSource> BodyDragOffroadAudio;
    // The drag limits, pitches and volumes apply to both the hard and the off-road source.
    float dragSilent = 0.01f;
    float dragMin = 2.0f;
    float dragMax = 20.0f;
    float dragMinPitch = 0.9f;
    float dragMaxPitch = 1.0f;
    float dragMinVolume = 0.9f;
    float dragMaxVolume = 1.0f;

    std::shared_ptr<engine::AudioClip> BodyImpactAudio;
    std::shared_ptr<engine::AudioClip> BodyImpactOffroadAudio;
    float impactMin = 0.1f;
    float impactMax = 10.0f;
    float impactMinPitch = 0.3f;
    float impactMaxPitch = 0.6f;
    float impactRandomPitch = 0.1f;
    float impactMinVolume = 0.8f;
    float impactMaxVolume = 1.0f;
    float impactRandomVolume = 0.1f;

    std::shared_ptr<engine::AudioClip> BodyScratchAudio;
    float scratchMin = 2.0f;
    // Chance per frame, tested while the car scrapes fast enough over a hard surface.
    float scratchRandom = 0.02f;
    // Least time in seconds between two scratches.
    float scratchInterval = 0.2f;
    float scratchMinPitch = 0.7f;
    float scratchMaxPitch = 1.1f;
    float scratchMinVolume = 0.9f;
    float scratchMaxVolume = 1.0f;

    float m_lastScratchTime = 0.0f;
    int currentGear = 0;
    float transmissionRPM = 0.0f;
    float engineRPM = 0.0f;
    float skidValue = 0.0f;
    float offroadValue = 0.0f;
    engine::Ref<CarVisuals> m_CarVisuals;
    // The gear of the previous frame, kept so that a change can be told from a steady gear.
    int m_lastGear = 0;
    // The smoothing rate picked by the last gear change.
    float m_engineDamp = 0.0f;

    // Gear and target speed for a transmission speed and the wheels' mean spin (rad/s).
    CarSoundGear GearFor(float transmission, float meanSpin) const;

    void PlayOneTime(const std::shared_ptr<engine::AudioClip>& clip, engine::Vector3 position, float volume, float pitch);
    void PlayOneTime(const std::shared_ptr<engine::AudioClip>& clip, engine::Vector3 position, float volume);
    void ProcessContinuousAudio(engine::AudioSource* source, float value, float min, float max, float minPitch, float maxPitch,
                                float minVolume, float maxVolume);
    void ProcessSpeedBasedAudio(engine::AudioSource* source, float value, float silent, float min, float max, float silentPitch,
                                float minPitch, float maxPitch, float minVolume, float maxVolume);
    void ProcessWheelBumpAudio(float stress, engine::Vector3 point);
    int oneShotsStarted() const { return oneShots_; }

    void OnActivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // Owns neither pointer. A null control is a valid entry and means that the source's volume is
    // set directly.
    struct VolumeLink {
        engine::AudioSource* source = nullptr;
        ControlAudioVolumeKavo* control = nullptr;
    };
    ControlAudioVolumeKavo* VolumeControl(engine::AudioSource* source);
    void ApplyVolume(engine::AudioSource* source, float volume);
    void StartLooped(engine::AudioSource* source);
    void UpdateEngine(float dt);
    void UpdateContinuous();
    void UpdateSkidAndOffroad(float dt);
    void UpdateBumps();
    void UpdateScrapes();
    void UpdateImpacts();

    std::vector<VolumeLink> volumeLinks_;
    // Whether each source had a clip at activation; a loop whose flag is false is skipped every
    // frame.
    bool engineClip_ = false, extraClip_ = false, transmissionClip_ = false, velocityClip_ = false;
    int oneShots_ = 0;
};
