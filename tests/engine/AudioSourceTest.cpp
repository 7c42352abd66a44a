/*
 * Checks a source's play state, time and volume as frames go by, without looking at mixed sound.
 * Clips are made at 1000 samples a second, so one sample is a millisecond, and time mostly runs in
 * steps of 0.05 s, which is why positions are compared with a tolerance of about one step.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Vector3.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AudioSourceTest : public EngineFixture {
protected:
    // The flag is set after the component is added but before the first frame, which is early
    // enough for it to take effect.
    AudioSource* Make(float seconds, bool playOnAwake = false) {
        auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        src->playOnAwake = playOnAwake;
        src->clip = AudioClip::Create("beep", static_cast<int>(seconds * 1000), 1, 1000);
        return src;
    }
};

TEST_F(AudioSourceTest, ClipLengthComesFromSamplesAndFrequency) {
    auto c = AudioClip::Create("c", 22050, 2, 44100);
    EXPECT_FLOAT_EQ(c->length(), 0.5f);
    EXPECT_EQ(c->channels(), 2);
    std::vector<float> data(4, 0.5f);
    EXPECT_TRUE(c->SetData(data, 10));
    // Offsets count frames, not single values: four values in two channels are two frames, and
    // 22049 + 2 passes the end at 22050.
    EXPECT_FALSE(c->SetData(data, 22049));   // runs past the end
    std::vector<float> back(4);
    EXPECT_TRUE(c->GetData(back, 10));
    EXPECT_EQ(back, data);
}

TEST_F(AudioSourceTest, PlayTracksTimeAndStopsAtTheEnd) {
    AudioSource* src = Make(1.0f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    RunSeconds(0.5, 0.05);
    EXPECT_NEAR(src->time(), 0.5f, 0.06f);
    EXPECT_NEAR(static_cast<float>(src->timeSamples()), 500.0f, 60.0f);
    // 1.1 s have now run on a clip of 1 s; a source that ends goes back to time zero.
    RunSeconds(0.6, 0.05);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopPauseAndPitch) {
    AudioSource* src = Make(1.0f);
    src->loop = true;
    src->pitch = 2.0f;
    src->Play();
    RunSeconds(0.75, 0.05);
    EXPECT_TRUE(src->isPlaying());
    // At double speed one step of 0.05 s moves the clip by 0.1 s, hence the wider tolerance.
    EXPECT_NEAR(src->time(), 0.5f, 0.11f);   // 1.5 s of clip at double speed, wrapped
    src->Pause();
    float t = src->time();
    RunSeconds(0.5, 0.05);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), t);
    // A paused source counts as silent although its own volume is unchanged.
    EXPECT_FLOAT_EQ(src->effectiveVolume(), 0.0f);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioSourceTest, PlaysInRealTimeAtTimeScaleZero) {
    AudioSource* src = Make(1.0f);
    src->Play();
    // Audio follows real time, so a game halted by its time scale must not halt the clip.
    Time::SetTimeScale(0.0f);
    RunSeconds(0.4, 0.05);
    EXPECT_NEAR(src->time(), 0.4f, 0.06f);
    // The scale is global, so it is put back to normal.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeOneShotsAndVolume) {
    AudioSource* src = Make(1.0f, true);
    RunFrames(1);
    EXPECT_TRUE(src->isPlaying());
    // Ends the main clip, so that only the one-shot can make the source count as playing below.
    src->Stop();
    src->PlayOneShot(AudioClip::Create("click", 100, 1, 1000), 0.5f);
    EXPECT_EQ(src->oneShotsPlaying(), 1);
    EXPECT_TRUE(src->isPlaying());
    RunSeconds(0.2, 0.05);
    EXPECT_EQ(src->oneShotsPlaying(), 0);
    // The 0.1 s click is over, but the count of those started keeps it.
    EXPECT_EQ(src->oneShotsStarted(), 1);
    src->volume = 0.8f;
    AudioListener::volume = 0.5f;
    // The source's volume times the listener's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(src->effectiveVolume(), 0.4f);
    src->mute = true;
    EXPECT_FLOAT_EQ(src->effectiveVolume(), 0.0f);
}

TEST_F(AudioSourceTest, ClipAtPointCleansUpAfterItself) {
    AudioSource::PlayClipAtPoint(AudioClip::Create("boom", 200, 1, 1000), Vector3(1, 2, 3));
    RunFrames(1);
    ASSERT_NE(GameObject::Find("One shot audio"), nullptr);
    // Longer than the 0.2 s clip, so the object made for it has had time to remove itself.
    RunSeconds(0.5, 0.05);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

} // namespace
