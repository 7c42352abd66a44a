/*
 * Turns the wheel spin, skid, suspension, scrape and impact values of CarVisuals into looped and
 * one-shot sounds. OnFrame first derives the gear and a smoothed engine speed, then feeds the
 * loops, and last fires the one-shots for bumps, scratches and impacts. Loops go through one of
 * two mappings: one keeps the source playing at its minimum, the other stops it below a silent
 * limit. OnActivated must run first, since it finds the visuals and notes which sources have a
 * clip.
 */
#include "car/vehicle/CarSound.h"

#include <climits>
#include <cmath>

#include "car/vehicle/CarVisuals.h"
#include "car/vehicle/ControlAudioVolumeKavo.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "session/GameSession.h"

using engine::Mathf;
using engine::Vector3;

namespace {
constexpr float kRad2Deg = 57.29578f;

// Whole part, held within the int range.
int WholePart(float f) {
    // Casting a NaN or an out-of-range float to int is undefined in C++, so these cases are caught
    // before the cast. NaN counts as 0.
    if (std::isnan(f)) return 0;
    if (f >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (f <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(f);
}

// Equal limits give 0 instead of a division by zero. Reversed limits still work: value 6 from 10
// to 5 gives 0.8.
float Window(float value, float min, float max) { return max == min ? 0.0f : Mathf::Clamp01((value - min) / (max - min)); }
} // namespace

// First gear runs from idle to the upshift speed, and each later gear covers one band between the
// downshift and upshift speeds. With the defaults, first gear ends at 4400 and a band is 2000
// wide. A transmission speed of 7000 leaves x = 2600, so the gear is int(1.3 + 2) = 3 and the
// target is 3000 + 600 = 3600.
CarSoundGear CarSound::GearFor(float transmission, float meanSpin) const {
    const float idle = engineIdleRPM;
    const float up = engineGearUpRPM;
    // Nearly still wheels mean neutral, whatever the transmission says.
    if (std::fabs(meanSpin) < 1.0f) return {0, std::fabs(transmission) + idle};
    if (transmission < 0.0f) return {-1, std::fabs(transmission) + idle};
    if (transmission < up - idle) return {1, transmission + idle};
    const float x = transmission - (up - idle);
    const float band = up - engineGearDownRPM;
    // A zero (or inverted) band leaves no gears between: the engine revs on in top gear.
    const int gear = band > 0.0f ? WholePart(x / band + 2.0f) : INT_MAX;
    // Past top gear the target keeps climbing without a limit here: 14000 with the defaults gives
    // 3000 + 9600 - 6000 = 6600, which UpdateEngine then clamps to the maximum.
    if (gear > gearCount) return {gearCount, engineGearDownRPM + x - band * static_cast<float>(gearCount - 2)};
    float within = std::fmod(x, band);
    if (within < 0.0f) within += band;
    return {gear, engineGearDownRPM + within};
}

void CarSound::OnActivated() {
    m_CarVisuals = GetComponent<CarVisuals>();
    // GearFor counts its bands from second gear, so there must be at least two gears.
    if (gearCount <= 1) gearCount = 2;
    m_engineDamp = engineGearUpSpeed;
    engineRPM = engineIdleRPM;
    // Clips are checked once, here. A clip given later to a source that had none is not noticed
    // until the next activation.
    const auto hasClip = [](const engine::Ref<engine::AudioSource>& s) { return s && s->clip; };
    engineClip_ = hasClip(EngineAudio);
    extraClip_ = hasClip(EngineExtraAudio);
    transmissionClip_ = hasClip(TransmissionAudio);
    velocityClip_ = hasClip(VelocityAudio);
    volumeLinks_.reserve(16);
}

void CarSound::OnFrame() {
    if (!m_CarVisuals) return;
    const float dt = engine::Time::deltaTime();
    // The engine goes first because the loops read the speeds it computes. The skid loop plays the
    // value smoothed in the previous frame, as that update comes after it.
    UpdateEngine(dt);
    UpdateContinuous();
    UpdateSkidAndOffroad(dt);
    UpdateBumps();
    UpdateScrapes();
    UpdateImpacts();
}

void CarSound::UpdateEngine(float dt) {
    const CarVisuals& v = *m_CarVisuals;
    const float w = (v.spinRateFL + v.spinRateFR + v.spinRateRL + v.spinRateRR) * 0.25f;
    // Dividing degrees per second by 6 gives rpm: a mean spin of 10 rad/s is about 95.5 rpm, and
    // ratio 13.6 makes it about 1299.
    transmissionRPM = transmissionRatio * w * kRad2Deg / 6.0f;
    const CarSoundGear g = GearFor(transmissionRPM, w);
    currentGear = g.gear;
    // The rate picked at a gear change stays in use until the next change, so the engine speed
    // drops or rises at a pace that depends on the shift's direction.
    if (g.gear != m_lastGear) {
        m_engineDamp = g.gear > m_lastGear ? engineGearUpSpeed : engineGearDownSpeed;
        m_lastGear = g.gear;
    }
    const float target = Mathf::Clamp(g.targetRPM, 10.0f, engineMaxRPM);
    // The clamped factor makes a long frame land on the target instead of overshooting it.
    engineRPM = Mathf::Lerp(engineRPM, target, Mathf::Clamp01(m_engineDamp * dt));
}

void CarSound::UpdateContinuous() {
    if (engineClip_)
        ProcessContinuousAudio(EngineAudio.get(), engineRPM, engineIdleRPM, engineMaxRPM, engineAudioIdlePitch, engineAudioMaxPitch,
                               engineAudioIdleVolume, engineAudioMaxVolume);
    if (extraClip_)
        ProcessContinuousAudio(EngineExtraAudio.get(), engineRPM, engineExtraMinRPM, engineExtraMaxRPM, engineExtraMinPitch,
                               engineExtraMaxPitch, engineExtraMinVolume, engineExtraMaxVolume);
    if (transmissionClip_)
        ProcessContinuousAudio(TransmissionAudio.get(), std::fabs(transmissionRPM), transmissionMinRPM, transmissionMaxRPM,
                               transmissionMinPitch, transmissionMaxPitch, transmissionMinVolume, transmissionMaxVolume);
    if (velocityClip_) {
        const auto* body = GetComponent<engine::Rigidbody>();
        const float speed = body ? body->velocity().magnitude() : 0.0f;
        ProcessContinuousAudio(VelocityAudio.get(), speed, velocityMin, velocityMax, velocityMinPitch, velocityMaxPitch,
                               velocityMinVolume, velocityMaxVolume);
    }
    if (SkidAudio)
        ProcessContinuousAudio(SkidAudio.get(), skidValue, skidMin, skidMax, skidMinPitch, skidMaxPitch, 0.0f, skidMaxVolume);
}

void CarSound::UpdateSkidAndOffroad(float dt) {
    const CarVisuals& v = *m_CarVisuals;
    float skid = 0.0f, offroad = 0.0f;
    int offroadWheels = 0;
    // The sign tells the surfaces apart: values below zero count as off-road. Skid is summed over
    // the wheels while off-road is averaged, so 0.5, 0.5, -2 and -4 give a skid of 1 and an
    // off-road value of 3.
    for (float s : {v.skidValueFL, v.skidValueFR, v.skidValueRL, v.skidValueRR}) {
        if (s >= 0.0f) {
            skid += s;
        } else {
            offroad -= s;
            ++offroadWheels;
        }
    }
    if (offroadWheels > 1) offroad /= static_cast<float>(offroadWheels);
    skidValue = Mathf::Lerp(skidValue, skid, Mathf::Clamp01(dt * 40.0f));
    offroadValue = Mathf::Lerp(offroadValue, offroad, Mathf::Clamp01(dt * 20.0f));
    if (OffroadAudio)
        ProcessSpeedBasedAudio(OffroadAudio.get(), offroadValue, offroadSilent, offroadMin, offroadMax, 0.0f, offroadMinPitch,
                               offroadMaxPitch, offroadMinVolume, offroadMaxVolume);
}

void CarSound::UpdateBumps() {
    const CarVisuals& v = *m_CarVisuals;
    const float stress[4] = {v.suspensionStressFL, v.suspensionStressFR, v.suspensionStressRL, v.suspensionStressRR};
    const engine::Ref<engine::Transform>* pivots[4] = {&v.PivotFL, &v.PivotFR, &v.PivotRL, &v.PivotRR};
    for (int i = 0; i < 4; ++i) {
        // A wheel without a pivot sounds from the car's own position.
        const engine::Transform* p = pivots[i]->get();
        ProcessWheelBumpAudio(stress[i], p ? p->position() : transform()->position());
    }
}

void CarSound::UpdateScrapes() {
    const CarVisuals& v = *m_CarVisuals;
    const float d = v.localDragVelocity.magnitude();
    // On a soft surface the off-road source takes over and the hard one is fed 0, which is below
    // the default silent limit and stops it. If there is no off-road source, the hard one plays on
    // both surfaces.
    const bool soft = v.localDragSoftSurface;
    if (BodyDragAudio)
        ProcessSpeedBasedAudio(BodyDragAudio.get(), soft && BodyDragOffroadAudio ? 0.0f : d, dragSilent, dragMin, dragMax, dragMinPitch,
                               dragMinPitch, dragMaxPitch, dragMinVolume, dragMaxVolume);
    if (BodyDragOffroadAudio)
        ProcessSpeedBasedAudio(BodyDragOffroadAudio.get(), soft ? d : 0.0f, dragSilent, dragMin, dragMax, dragMinPitch, dragMinPitch,
                               dragMaxPitch, dragMinVolume, dragMaxVolume);
    const float now = engine::Time::time();
    // The random draw comes after the speed and surface tests, so it is made only while a scratch
    // is possible. The interval then spaces out the hits.
    if (BodyScratchAudio && d > scratchMin && !soft && engine::Random::value() < scratchRandom &&
        now - m_lastScratchTime > scratchInterval) {
        PlayOneTime(BodyScratchAudio, transform()->TransformPoint(v.localDragPosition),
                    engine::Random::Range(scratchMinVolume, scratchMaxVolume), engine::Random::Range(scratchMinPitch, scratchMaxPitch));
        m_lastScratchTime = now;
    }
}

void CarSound::UpdateImpacts() {
    const CarVisuals& v = *m_CarVisuals;
    const float i = v.localImpactVelocity.magnitude();
    // CarVisuals sets the impact velocity back to zero on frames without a new batch, and those
    // frames end here. The hard clip must be set even if only soft impacts are wanted.
    if (!BodyImpactAudio || i <= impactMin) return;
    const float t = Window(i, impactMin, impactMax);
    const auto& clip = v.localImpactSoftSurface && BodyImpactOffroadAudio ? BodyImpactOffroadAudio : BodyImpactAudio;
    const float a = impactMinVolume * i * 0.01f;
    const float b = impactMaxVolume * i * 0.01f;
    const float volume = a + t * (b - a) + engine::Random::Range(-impactRandomVolume, impactRandomVolume);
    const float pitch = impactMinPitch + t * (impactMaxPitch - impactMinPitch) + engine::Random::Range(-impactRandomPitch, impactRandomPitch);
    PlayOneTime(clip, transform()->TransformPoint(v.localImpactPosition), volume, pitch);
}

void CarSound::PlayOneTime(const std::shared_ptr<engine::AudioClip>& clip, Vector3 position, float volume, float pitch) {
    if (!clip) return;
    engine::GameObject* g = engine::GameObject::Create("One shot audio");
    g->transform()->SetParent(transform(), false);
    // The point is in world space and is set after parenting, so attaching the object to the car
    // does not decide where it sounds. From then on it belongs to the car's hierarchy.
    g->transform()->SetPosition(position);
    auto* source = g->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->rolloffMode = engine::AudioRolloffMode::Linear;
    source->clip = clip;
    source->volume = volume;
    source->pitch = pitch * GameSession::timeScale();
    source->Play();
    engine::Destroy(g, clip->length());
    ++oneShots_;
}

void CarSound::PlayOneTime(const std::shared_ptr<engine::AudioClip>& clip, Vector3 position, float volume) {
    PlayOneTime(clip, position, volume, 1.0f);
}

// A source without a control is remembered as null too, so the component lookup runs once per
// source and not every frame.
ControlAudioVolumeKavo* CarSound::VolumeControl(engine::AudioSource* source) {
    for (const VolumeLink& link : volumeLinks_)
        if (link.source == source) return link.control;
    volumeLinks_.push_back({source, source->GetComponent<ControlAudioVolumeKavo>()});
    return volumeLinks_.back().control;
}

// A source with a control gets its volume only through that control. For the others the volume is
// left alone while time is nearly stopped.
void CarSound::ApplyVolume(engine::AudioSource* source, float volume) {
    if (ControlAudioVolumeKavo* control = VolumeControl(source)) control->ChangeInitVolume(volume);
    else if (GameSession::timeScale() > 0.1f) source->volume = volume;
}

void CarSound::StartLooped(engine::AudioSource* source) {
    if (!source->gameObject()->activeSelf()) source->gameObject()->SetActive(true);
    // This runs every frame, so Play is called only when the source is not already running.
    if (!source->isPlaying()) source->Play();
    source->loop = true;
}

// Values below the minimum still play, at the minimum pitch and volume. Engine speed 3300 with the
// default limits of 600 and 6000 gives t = 0.5, so pitch 2.05 and volume 0.475.
void CarSound::ProcessContinuousAudio(engine::AudioSource* source, float value, float min, float max, float minPitch, float maxPitch,
                                      float minVolume, float maxVolume) {
    if (!source) return;
    const float s = GameSession::timeScale();
    const float t = Window(value, min, max);
    source->pitch = s * minPitch + t * (s * maxPitch - s * minPitch);
    ApplyVolume(source, minVolume + (maxVolume - minVolume) * t);
    StartLooped(source);
}

void CarSound::ProcessSpeedBasedAudio(engine::AudioSource* source, float value, float silent, float min, float max, float silentPitch,
                                      float minPitch, float maxPitch, float minVolume, float maxVolume) {
    if (!source) return;
    if (value < silent) {
        if (source->isPlaying()) source->Stop();
        return;
    }
    const float s = GameSession::timeScale();
    float pitch, volume;
    // Between silent and min the sound fades in, with its volume rising from 0. With the off-road
    // defaults 0.51 gives t = 0.5, so pitch 0.15 and volume 0.15. At min both branches agree, so
    // there is no jump.
    if (value < min) {
        const float t = Window(value, silent, min);
        pitch = silentPitch + (minPitch - silentPitch) * t;
        volume = t * minVolume;
    } else {
        const float t = Window(value, min, max);
        pitch = minPitch + (maxPitch - minPitch) * t;
        volume = minVolume + (maxVolume - minVolume) * t;
    }
    source->pitch = pitch * s;
    ApplyVolume(source, volume);
    StartLooped(source);
}

void CarSound::ProcessWheelBumpAudio(float stress, Vector3 point) {
    if (bumpMaxForce == bumpMinForce) return;
    float t = (stress - bumpMinForce) / (bumpMaxForce - bumpMinForce);
    // Written as a negation so that a NaN is rejected along with loads at or below the minimum.
    // With the defaults a stress of 11000 gives t = 0.5 and volume 0.4.
    if (!(t > 0.0f)) return;
    if (t > 1.0f) t = 1.0f;
    PlayOneTime(WheelBumpAudio, point, bumpMinVolume + t * (bumpMaxVolume - bumpMinVolume));
}

void CarSound::RemapReferences(const engine::ReferenceMap& map) {
    for (auto* r : {&EngineAudio, &EngineExtraAudio, &TransmissionAudio, &VelocityAudio, &SkidAudio, &Startup, &OffroadAudio,
                    &BodyDragAudio, &BodyDragOffroadAudio})
        map.Remap(*r);
    map.Remap(m_CarVisuals);
    // The links hold plain pointers to the old sources, so they are dropped and looked up again on
    // next use.
    volumeLinks_.clear();
}
