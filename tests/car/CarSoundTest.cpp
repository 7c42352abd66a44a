/*
 * Tests the car's looping sounds, its one-shot scratches, bumps and impacts, the volume control
 * placed on sources, and the pop tied to speed bands. Many tests use MakeRig, whose visuals have
 * no car behind them: the test writes spin, skid, drag or impact values, runs frames, then reads
 * volumes, pitches and one-shot children back. Gear choice and band lookup are also called
 * directly as plain calculations. Tests that change the time scale leave it changed, and the
 * visuals fixture puts it back to 1 afterwards.
 */
#include <climits>
#include <cmath>
#include <memory>

#include "BareCar.h"
#include "CarVisualsFixture.h"
#include "car/vehicle/CarSound_p.h"
#include "car/vehicle/ControlAudioVolumeKavo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

using engine::Vector3;

namespace {

class CarSoundTest : public CarVisualsFixture {
protected:
    // Visuals that nothing drives (no car control), so a test writes their outputs.
    struct Rig {
        engine::GameObject* object = nullptr;
        CarVisuals* visuals = nullptr;
        CarSound* sound = nullptr;
        std::vector<engine::AudioSource*> continuous;   // engine, extra, transmission, velocity, skid
        // Gives the four wheels one rate. The value holds over the following frames because no car
        // control is there to overwrite it.
        void Spin(float radiansPerSecond) const {
            visuals->spinRateFL = visuals->spinRateFR = visuals->spinRateRL = visuals->spinRateRR = radiansPerSecond;
        }
    };

    engine::AudioSource* Source(engine::GameObject* parent, const char* name, bool control) {
        auto* g = engine::GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        auto* s = g->AddComponent<engine::AudioSource>();
        // 4410 samples at 44100 Hz make a clip of 0.1 s. With playOnAwake off, a source that is
        // heard was started by the code under test.
        s->clip = engine::AudioClip::Create(name, 4410, 1, 44100);
        s->playOnAwake = false;
        if (control) g->AddComponent<ControlAudioVolumeKavo>();
        return s;
    }

    // Every continuous source has a volume control except the wind's.
    Rig MakeRig(int gearCount = 5) {
        Rig r;
        r.object = engine::GameObject::Create("SoundCar");
        // The object stays inactive until the gear count, sources and clips are assigned, so the
        // sound component starts with them in place. Activating it earlier would let it start on
        // an incomplete rig.
        r.object->SetActive(false);
        r.visuals = r.object->AddComponent<CarVisuals>();
        r.sound = r.object->AddComponent<CarSound>();
        r.sound->gearCount = gearCount;
        r.sound->velocityMinVolume = 0.1f;   // audible even without a body to give a speed
        r.sound->EngineAudio = Source(r.object, "EngineAudio", true);
        r.sound->EngineExtraAudio = Source(r.object, "EngineExtraAudio", true);
        r.sound->TransmissionAudio = Source(r.object, "TransmissionAudio", true);
        r.sound->VelocityAudio = Source(r.object, "VelocityAudio", false);
        r.sound->SkidAudio = Source(r.object, "SkidAudio", true);
        r.sound->BodyScratchAudio = engine::AudioClip::Create("scratch", 4410, 1, 44100);
        r.sound->WheelBumpAudio = engine::AudioClip::Create("bump", 4410, 1, 44100);
        r.continuous = {r.sound->EngineAudio, r.sound->EngineExtraAudio, r.sound->TransmissionAudio, r.sound->VelocityAudio,
                        r.sound->SkidAudio};
        r.object->SetActive(true);
        return r;
    }

    std::vector<engine::GameObject*> OneShots(const engine::GameObject* parent) const {
        std::vector<engine::GameObject*> out;
        // One-shots are found by name among the direct children. Those already waiting to be
        // destroyed are left out, so a finished sound does not count as one still playing.
        for (auto* g : parent->Children())
            if (g->name() == "One shot audio" && !g->destroyPending()) out.push_back(g);
        return out;
    }
};

TEST_F(CarSoundTest, AtAStandstillTheEngineIdlesInGearZeroAndRollingBackShowsMinusOne) {
    VisualCar car = SpawnVisual();
    // 100 fixed steps of 0.02 s give the car 2 s to settle and the engine to reach its idle speed.
    Steps(100);
    EXPECT_EQ(car.sound->currentGear, 0);
    EXPECT_NEAR(car.sound->engineRPM, 600.0f, 1.0f);
    EXPECT_TRUE(car.sound->EngineAudio->isPlaying());
    car.control->gearInput = -1;
    car.control->motorInput = 1.0f;
    Steps(100);
    EXPECT_EQ(car.sound->currentGear, -1);
    EXPECT_GT(car.sound->engineRPM, 600.0f);
}

TEST_F(CarSoundTest, GearAndTargetFollowTheTransmission) {
    CarSound s;   // defaults: idle 600, down 3000, up 5000, five gears
    struct Case {
        float transmission, spin;
        int gear;
        float target;
    };
    // The engine turns at idle plus transmission speed until it reaches the up limit, so first
    // gear ends at 5000 - 600 = 4400. Each later gear covers 5000 - 3000 = 2000 and starts again
    // at 3000: 5400 is 1000 into second, giving 4000, and 6400 opens third. Reverse uses the
    // magnitude, so -1000 gives 600 + 1000 = 1600.
    for (const Case c : {Case{0.0f, 0.5f, 0, 600.0f}, Case{-1000.0f, -5.0f, -1, 1600.0f}, Case{3000.0f, 5.0f, 1, 3600.0f},
                         Case{4400.0f, 5.0f, 2, 3000.0f}, Case{5400.0f, 5.0f, 2, 4000.0f}, Case{6400.0f, 5.0f, 3, 3000.0f},
                         Case{10399.0f, 5.0f, 4, 4999.0f}, Case{10400.0f, 5.0f, 5, 3000.0f},
                         // Past the top gear the engine revs on: down + x - band x (gears - 2).
                         Case{14400.0f, 5.0f, 5, 7000.0f}, Case{1e12f, 5.0f, 5, 1e12f}}) {
        const CarSoundGear g = s.GearFor(c.transmission, c.spin);
        EXPECT_EQ(g.gear, c.gear) << c.transmission;
        // The tolerance grows with the target, because a fixed one would be too fine for a float
        // near 1e12. At 600 it is 0.006.
        EXPECT_NEAR(g.targetRPM, c.target, std::fabs(c.target) * 1e-5f) << c.transmission;
    }
    // A zero band counts as beyond the top gear.
    s.engineGearDownRPM = s.engineGearUpRPM;
    // With both limits at 5000 the band is 0, and dividing by it could give no gear. The excess
    // over first gear is 6000 - 4400 = 1600, which is added to the down limit in full.
    const CarSoundGear g = s.GearFor(6000.0f, 5.0f);
    EXPECT_EQ(g.gear, 5);
    EXPECT_FLOAT_EQ(g.targetRPM, 5000.0f + 1600.0f);
}

TEST_F(CarSoundTest, AVeryFastTransmissionStaysInTopGearWhileTheEngineClimbsToItsLimit) {
    Rig r = MakeRig(5);
    r.Spin(400.0f);
    // The engine speed climbs towards its target over time, so it gets 3 s to reach the limit
    // before the check.
    RunSeconds(3.0);
    EXPECT_EQ(r.sound->currentGear, 5);
    EXPECT_NEAR(r.sound->engineRPM, 6000.0f, 0.5f);
    // One gear or less is raised to two when the sound starts.
    Rig one = MakeRig(1);
    RunFrames(1);
    EXPECT_EQ(one.sound->gearCount, 2);
}

TEST_F(CarSoundTest, HalfTimeScaleHalvesEveryContinuousPitch) {
    Rig r = MakeRig();
    r.Spin(60.0f);
    r.visuals->skidValueRL = 0.5f;
    // Five seconds let the smoothed values settle. After that the time scale is the one thing that
    // changes between the two readings.
    RunSeconds(5.0);
    std::vector<float> before;
    for (auto* s : r.continuous) before.push_back(s->pitch);
    engine::Time::SetTimeScale(0.5f);
    RunFrames(1);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // A pitch of 0 would satisfy the halving check without proving anything, so it is ruled
        // out first.
        EXPECT_GT(before[i], 0.0f) << r.continuous[i]->gameObject()->name();
        EXPECT_NEAR(r.continuous[i]->pitch, before[i] * 0.5f, before[i] * 1e-3f) << r.continuous[i]->gameObject()->name();
    }
}

TEST_F(CarSoundTest, AtTimeScaleZeroControlledSourcesGoSilentAndComeBackAtTheSameVolume) {
    Rig r = MakeRig();
    r.Spin(60.0f);
    r.visuals->skidValueRL = 0.5f;
    RunSeconds(5.0);
    std::vector<float> before;
    for (auto* s : r.continuous) before.push_back(s->volume);
    engine::Time::SetTimeScale(0.0f);
    RunFrames(3);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The wind source has no volume control, so it must keep its volume at time scale zero
        // while the others drop to exactly 0.
        const bool controlled = r.continuous[i]->GetComponent<ControlAudioVolumeKavo>() != nullptr;
        EXPECT_EQ(r.continuous[i]->volume, controlled ? 0.0f : before[i]) << r.continuous[i]->gameObject()->name();
    }
    engine::Time::SetTimeScale(1.0f);
    // One frame has to be enough to restore the volumes: the silence must not have replaced the
    // remembered value or started a slow fade.
    RunFrames(1);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_GT(before[i], 0.0f) << r.continuous[i]->gameObject()->name();
        EXPECT_NEAR(r.continuous[i]->volume, before[i], 1e-4f) << r.continuous[i]->gameObject()->name();
    }
}

TEST_F(CarSoundTest, ScratchesAreNeverCloserThanTheirInterval) {
    Rig r = MakeRig();
    r.sound->scratchRandom = 1.0f;
    std::vector<float> times;
    int started = 0;
    for (int i = 0; i < 180; ++i) {
        // The drag is written again before each frame so that scratching goes on whatever the last
        // frame did with the value.
        r.visuals->localDragVelocity = Vector3(0, 0, 10);
        RunFrames(1);
        // A rise in the running count marks a start, so a scratch is noticed even if its object is
        // already gone.
        if (r.sound->oneShotsStarted() > started) times.push_back(engine::Time::time());
        started = r.sound->oneShotsStarted();
    }
    // Five starts give at least four gaps to measure; without this the loop below could pass with
    // nothing to compare.
    ASSERT_GE(times.size(), 5u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i] - times[i - 1], 0.2f) << i;
}

TEST_F(CarSoundTest, BumpsUnderTheMinimumForcePlayNothing) {
    Rig r = MakeRig();
    RunFrames(1);
    struct Case {
        float stress;
        bool plays;
        float volume;
    };
    // The force has to exceed 4000, so 4000 itself is silent, and a large negative stress counts
    // as too small rather than by its magnitude. Above the minimum the volume grows with force:
    // 0.4 at 11000 and 0.6 at 40000.
    for (const Case c : {Case{-20000.0f, false, 0}, Case{3999.0f, false, 0}, Case{4000.0f, false, 0}, Case{11000.0f, true, 0.4f},
                         Case{40000.0f, true, 0.6f}}) {
        r.sound->ProcessWheelBumpAudio(c.stress, Vector3(1, 0, 2));
        const auto shots = OneShots(r.object);
        // This must stop the test on a mismatch, because the first element is read just below.
        ASSERT_EQ(shots.size(), c.plays ? 1u : 0u) << c.stress;
        if (!c.plays) continue;
        auto* s = shots[0]->GetComponent<engine::AudioSource>();
        EXPECT_NEAR(s->volume, c.volume, 1e-5f);
        EXPECT_EQ(s->rolloffMode, engine::AudioRolloffMode::Linear);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(shots[0]->transform()->position(), Vector3(1, 0, 2));
        // Waiting past the end of the clip also empties the list, so the next case counts its own
        // shot alone.
        RunSeconds(0.2);   // the clip is 0.1 s long
        EXPECT_TRUE(OneShots(r.object).empty());
    }
}

TEST_F(CarSoundTest, AnImpactPlaysOnceAtItsPointWithVolumeAndPitchFromItsSpeed) {
    Rig r = MakeRig();
    r.sound->BodyImpactAudio = engine::AudioClip::Create("impact", 4410, 1, 44100);
    r.object->transform()->SetPosition(Vector3(10, 0, 0));
    RunFrames(1);
    // Speed 5: t = (5 - 0.1) / 9.9; volume between 0.8 x 0.05 and 1 x 0.05, +-0.1.
    r.visuals->localImpactVelocity = Vector3(0, 0, 5);
    r.visuals->localImpactPosition = Vector3(1, 0.5f, 2);
    RunFrames(1);
    // Clearing the speed before the second frame keeps one impact from being reported twice.
    r.visuals->localImpactVelocity = Vector3::zero();
    RunFrames(1);
    const auto shots = OneShots(r.object);
    ASSERT_EQ(shots.size(), 1u);
    // The impact position is local to the car: (1, 0.5, 2) on an object standing at x = 10 lands
    // at (11, 0.5, 2).
    EXPECT_EQ(shots[0]->transform()->position(), Vector3(11, 0.5f, 2));
    const float t = 4.9f / 9.9f;
    const auto* s = shots[0]->GetComponent<engine::AudioSource>();
    // Here t is about 0.495, so the volume centres on 0.045 and the pitch on 0.448. The wide
    // tolerance covers the random offset of up to 0.1, and the extra 1e-5 covers rounding.
    EXPECT_NEAR(s->volume, 0.04f + t * 0.01f, 0.1f + 1e-5f);
    EXPECT_NEAR(s->pitch, 0.3f + t * 0.3f, 0.1f + 1e-5f);
    // At or under the minimum speed nothing plays.
    r.visuals->localImpactVelocity = Vector3(0, 0.1f, 0);
    RunFrames(1);
    // The count is still the 1 from the first impact: a speed of exactly 0.1 adds nothing.
    EXPECT_EQ(r.sound->oneShotsStarted(), 1);
}

TEST_F(CarSoundTest, VolumeControlAppliesItsCategoryAndFollowsTheTimeScaleInPitch) {
    Settings::MusicVolume = 0.5f;
    auto* g = engine::GameObject::Create("Radio");
    auto* source = g->AddComponent<engine::AudioSource>();
    source->volume = 0.8f;
    // Switched off while the control is added, so that its category is set before it first runs
    // and takes 0.8 as the source's own volume.
    g->SetActive(false);
    auto* control = g->AddComponent<ControlAudioVolumeKavo>();
    control->audioType = AudioTypeKavo::Music;
    g->SetActive(true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(control->initVolume(), 0.8f);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);   // category 0.5 x its own 0.8
    control->SetVolume(0.25f);   // the settings panel
    // The new level replaces the category's and is applied to the remembered volume: 0.25 x 0.8 =
    // 0.2. Multiplying the current 0.4 instead would give 0.1.
    EXPECT_FLOAT_EQ(source->volume, 0.2f);
    control->changePitch = true;
    control->minPitch = 0.6f;
    control->maxPitch = 2.0f;
    struct Case {
        float scale, pitch;
    };
    // The pitch is the time scale held between the two limits, so 0.8 passes through and 0.3 is
    // raised to 0.6.
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.8f, 0.8f}, Case{0.3f, 0.6f}}) {
        engine::Time::SetTimeScale(c.scale);
        RunFrames(1);
        EXPECT_FLOAT_EQ(source->pitch, c.pitch) << c.scale;
    }
    // This setting is static and the fixture resets the effects volume but not this one, so it is
    // put back here for later tests.
    Settings::MusicVolume = 0.0f;
}

TEST_F(CarSoundTest, SlidingPlaysTheSkidAndLeavesTheOffroadSourceSilent) {
    content::TestCarOptions options;
    VisualCar car = SpawnVisual(Vector3(0, 0.5f, 0), options);
    Steps(50);
    // Only 20 slide steps, so the sounds are read while the car is still sliding.
    Slide(car, 100, 20);
    EXPECT_GT(car.sound->skidValue, 0.1f);
    EXPECT_GT(car.sound->SkidAudio->volume, 0.0f);
    EXPECT_TRUE(car.sound->SkidAudio->isPlaying());
    EXPECT_EQ(car.sound->offroadValue, 0.0f);
    EXPECT_FALSE(car.sound->OffroadAudio->isPlaying());
}

TEST(CarSoundPBands, BandsOfTheDefaultLimitsAndShortLists) {
    const std::vector<float> limits = {0.0f, 20.0f, 40.0f, 50.0f};
    struct Case {
        float speed;
        int band;
    };
    // A speed lies in a band when it is strictly between two limits. Exactly 20 or 50 therefore
    // matches none and falls back to 0, while anything above the last limit, such as 55 or 500,
    // stays in band 3.
    for (const Case c : {Case{0.0f, 0}, Case{10.0f, 0}, Case{20.0f, 0}, Case{25.0f, 1}, Case{45.0f, 2}, Case{50.0f, 0},
                         Case{55.0f, 3}, Case{500.0f, 3}})
        EXPECT_EQ(CarSound_p::BandOf(limits, c.speed), c.band) << c.speed;
    // Fewer than two limits cannot enclose a band, so each speed gives 0.
    for (const float speed : {0.0f, 25.0f, 1000.0f}) {
        EXPECT_EQ(CarSound_p::BandOf({}, speed), 0);
        EXPECT_EQ(CarSound_p::BandOf({30.0f}, speed), 0);
    }
    CarSound_p p;
    p.Gears.clear();
    // With an empty list there is no limit 0 to compare with, so the answer has to be false
    // instead of a read past the end.
    EXPECT_FALSE(p.PopOn(0, 5.0f, 1.0f));
}

class CarSoundPTest : public EngineFixture {};

TEST_F(CarSoundPTest, ThePopPlaysFromEachLimitForTenKilometresPerHourWithThrottle) {
    BareCar car = BareCar::Make();
    auto* fire = engine::GameObject::Create("fire");
    fire->transform()->SetParent(car.object->transform(), false);
    auto* pop = fire->AddComponent<engine::AudioSource>();
    pop->clip = engine::AudioClip::Create("pop", 44100, 1, 44100);
    pop->playOnAwake = false;
    // Added after its audio source exists. The test passes it no reference, so it has to find the
    // source among the car's children itself.
    auto* sound = car.object->AddComponent<CarSound_p>();
    struct Case {
        float kmh, throttle;
        int band;
        bool on;
    };
    // The pop is on from the band's lower limit up to 10 km/h above it. In band 1, 29.5 is inside
    // 20 to 30 and 30.5 is outside; in band 3, 55 is inside and 65 is not. Zero throttle turns it
    // off even at 25.
    for (const Case c : {Case{25.0f, 1.0f, 1, true}, Case{15.0f, 1.0f, 0, false}, Case{21.0f, 1.0f, 1, true},
                         Case{29.5f, 0.5f, 1, true}, Case{30.5f, 1.0f, 1, false}, Case{25.0f, 0.0f, 1, false},
                         Case{5.0f, 1.0f, 0, true}, Case{55.0f, 1.0f, 3, true}, Case{65.0f, 1.0f, 3, false}}) {
        car.SetSpeedKmh(c.kmh);
        car.control->motorInput = c.throttle;
        RunFrames(1);
        EXPECT_NEAR(sound->speedKmh(), c.kmh, 1e-3f);
        EXPECT_EQ(sound->carGear, c.band) << c.kmh;
        EXPECT_EQ(pop->enabled(), c.on) << c.kmh << " " << c.throttle;
        if (c.on) {
            EXPECT_TRUE(pop->isPlaying());
        }
    }
}

} // namespace
