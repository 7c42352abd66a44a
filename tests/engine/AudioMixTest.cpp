/*
 * Mixes real AudioSource components into memory and judges the samples by level, frequency and
 * largest step. The sources' state is gathered into a snapshot, which the mix core turns into
 * interleaved stereo floats; the core lives for a whole test, so play positions carry over from
 * one mix to the next. Only the last test opens an output, where the end of a frame publishes the
 * snapshot and the device's blocks are counted instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixCore.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The core and the test clips share this rate, so at pitch 1 one output frame moves a voice by one
// clip sample.
constexpr int kRate = 48000;

class AudioMixTest : public EngineFixture {
protected:
    // Playing on awake is off, so nothing sounds before a test starts it. The clip may be null for
    // a source that plays one-shots only.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, Vector3 at = Vector3()) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        auto* src = go->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->clip = std::move(clip);
        return src;
    }
    // Builds a new snapshot at each call, so a change made to a source is heard in the very next
    // mix.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        core.Mix(BuildMixSnapshot(), out.data(), frames);
        return out;
    }
    // Takes both channels together and needs at least one sample, as it divides by their number.
    static double Rms(const std::vector<float>& out) {
        double sum = 0.0;
        for (float s : out) sum += double(s) * s;
        return std::sqrt(sum / out.size());
    }
    // Rising zero crossings of the left channel per second.
    static double Frequency(const std::vector<float>& out) {
        int crossings = 0;
        for (std::size_t i = 2; i < out.size(); i += 2)
            if (out[i - 2] < 0.0f && out[i] >= 0.0f) ++crossings;
        // Half the floats are frames: 440 crossings in 24000 frames give 440 * 48000 / 24000 = 880
        // Hz.
        return crossings * double(kRate) / (out.size() / 2);
    }

    AudioMixCore core{kRate};
};

TEST_F(AudioMixTest, PitchResamplesAndVolumeScales) {
    AudioSource* src = Source(AudioClip::Tone("a", 440.0f, 2.0f, kRate));
    src->pitch = 2.0f;
    src->Play();
    // Over half a second, one crossing more or less at the edges moves the result by 2 Hz, which
    // the tolerance of 4 covers.
    EXPECT_NEAR(Frequency(Mix(kRate / 2)), 880.0, 4.0);

    AudioSource* full = Source(AudioClip::Tone("b", 440.0f, 2.0f, kRate));
    full->Play();
    // The first source must stop before the level is measured, or it would add to both readings
    // and spoil the ratio.
    src->Stop();
    const double loud = Rms(Mix(4800));
    full->volume = 0.5f;
    EXPECT_NEAR(Rms(Mix(4800)) / loud, 0.5, 0.01);
    full->mute = true;
    EXPECT_EQ(Rms(Mix(480)), 0.0);
}

TEST_F(AudioMixTest, DistanceAndDirectionFromTheListener) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    struct Case {
        Vector3 at;
        AudioRolloffMode mode;
        float left, right;
    };
    // Linear rolloff falls from full at the minimum distance of 2 to nothing at 20, so at 11 it
    // gives (20 - 11) / (20 - 2) = 0.5. The side cases lie at distance 2, where rolloff takes
    // nothing away, so only direction changes their gains.
    const std::vector<Case> cases = {
        {{0, 0, 2}, AudioRolloffMode::Linear, 1.0f, 1.0f},          // inside min distance, ahead
        {{0, 0, 20}, AudioRolloffMode::Linear, 0.0f, 0.0f},         // at max distance
        {{0, 0, 20}, AudioRolloffMode::Logarithmic, 0.0f, 0.0f},
        {{0, 0, 11}, AudioRolloffMode::Linear, 0.5f, 0.5f},         // half way
        {{2, 0, 0}, AudioRolloffMode::Linear, 0.0f, 1.0f},          // to the right
        {{-2, 0, 0}, AudioRolloffMode::Linear, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        AudioSource* src = Source(AudioClip::Tone("t", 440.0f, 1.0f, kRate), c.at);
        src->spatialBlend = 1.0f;
        src->minDistance = 2.0f;
        src->maxDistance = 20.0f;
        src->rolloffMode = c.mode;
        const StereoGain gain = SourceGain(*src, CurrentListener());
        EXPECT_NEAR(gain.left, c.left, 1e-4f) << c.at.x << " " << c.at.z;
        EXPECT_NEAR(gain.right, c.right, 1e-4f) << c.at.x << " " << c.at.z;
        DestroyImmediate(src->gameObject());
    }
    AudioSource* far = Source(AudioClip::Tone("f", 440.0f, 1.0f, kRate), {0, 0, 500});
    far->spatialBlend = 1.0f;
    far->Play();
    EXPECT_EQ(Rms(Mix(480)), 0.0);
    far->spatialBlend = 0.0f;   // a 2D source ignores distance
    EXPECT_GT(Rms(Mix(480)), 0.3);
}

TEST_F(AudioMixTest, LoopWrapsWithoutAClick) {
    auto clip = AudioClip::Tone("loop", 480.0f, 0.1f, kRate);   // 48 whole periods
    std::vector<float> samples(clip->samples());
    clip->GetData(samples, 0);
    // The steepest step inside the clip is the measure: the seam of the loop may not be steeper.
    float clipStep = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) clipStep = std::max(clipStep, std::fabs(samples[i] - samples[i - 1]));

    AudioSource* src = Source(clip);
    src->loop = true;
    src->Play();
    // Three clip lengths and a little more, so the seam is crossed three times.
    const std::vector<float> out = Mix(clip->samples() * 3 + 100);
    float largest = 0.0f;
    // Two apart is the same channel in the next frame.
    for (std::size_t i = 2; i < out.size(); i += 2) largest = std::max(largest, std::fabs(out[i] - out[i - 2]));
    EXPECT_LE(largest, clipStep + 1e-5f);
    // Silence would pass the step check too, so the level has to be checked as well.
    EXPECT_GT(Rms(out), 0.3);
}

TEST_F(AudioMixTest, PauseKeepsThePositionAndAGoneSourceFallsSilent) {
    AudioSource* src = Source(AudioClip::Tone("p", 440.0f, 1.0f, kRate));
    src->Play();
    Mix(4800);
    // Kept for later: it is mixed again once its source has been destroyed.
    MixSnapshot playing = BuildMixSnapshot();
    ASSERT_EQ(playing.voices.size(), 1u);
    const std::uint64_t id = playing.voices[0].id;
    ASSERT_TRUE(core.Position(id).has_value());
    const double at = *core.Position(id);
    src->Pause();
    EXPECT_EQ(Rms(Mix(4800)), 0.0);
    EXPECT_DOUBLE_EQ(*core.Position(id), at);
    src->UnPause();
    Mix(480);
    // The 4800 frames mixed while paused did not count; only the 480 after resuming do.
    EXPECT_DOUBLE_EQ(*core.Position(id), at + 480);

    // The old snapshot keeps its clip alive after the source is gone; the next one is empty.
    DestroyImmediate(src->gameObject());
    std::vector<float> out(960);
    core.Mix(playing, out.data(), 480);
    EXPECT_GT(Rms(out), 0.0);
    EXPECT_TRUE(BuildMixSnapshot().voices.empty());
    EXPECT_EQ(Rms(Mix(480)), 0.0);
    // Asked after a mix without the voice, when the core no longer holds a position for it.
    EXPECT_FALSE(core.Position(id).has_value());
}

TEST_F(AudioMixTest, OneShotsAndNonLoopingEnd) {
    AudioSource* src = Source(nullptr);
    src->PlayOneShot(AudioClip::NoiseBurst("burst", 0.01f, kRate), 0.5f);
    const std::vector<float> out = Mix(960);
    double first = 0.0, second = 0.0;
    // Counts frames and reads the left channel. The burst lasts 0.01 * 48000 = 480 frames, so it
    // fills the first sum and must leave the second at exactly zero.
    for (int i = 0; i < 960; ++i) (i < 480 ? first : second) += std::fabs(out[2 * i]);
    EXPECT_GT(first, 0.0);
    EXPECT_EQ(second, 0.0);   // 10 ms of noise, then nothing
}

TEST_F(AudioMixTest, RealDeviceOnTheDummyDriver) {
    AudioOutput output;
    ASSERT_TRUE(output.Open("dummy"));
    EXPECT_GT(output.rate(), 0);
    // The tone is made at the rate the device reports, which need not be the rate used above.
    AudioSource* src = Source(AudioClip::Tone("d", 440.0f, 5.0f, output.rate()));
    src->loop = true;
    src->Play();
    RunFrames(1);   // the frame's end publishes the snapshot
    // Read after the snapshot is published, so the wait below is for a block finished since then,
    // and the peak has the tone to find.
    const std::uint64_t before = output.blocksMixed();
    output.TakePeak();
    ASSERT_TRUE(output.WaitForBlocks(before + 1, 10.0));
    EXPECT_GT(output.TakePeak(), 0.1f);
    output.Close();
    EXPECT_FALSE(output.isOpen());
}

} // namespace
