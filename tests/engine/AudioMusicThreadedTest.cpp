// The generated music tracks, made ahead by a worker once a scene with music is placed: each
// track has its length and loudness, and a track loaded again has the very same samples.
#include <string>
#include <vector>

#include "content/MusicContent.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "support/EngineFixture.h"

namespace {

using AudioMusicThreadedTest = EngineFixture;

struct TrackCase {
    const char* name;
    int samples;
    double energy;   // the sum of the squared samples
};

std::vector<float> Samples(const engine::AudioClip& clip) {
    std::vector<float> data(static_cast<std::size_t>(clip.samples()));
    clip.GetData(data, 0);
    return data;
}

TEST_F(AudioMusicThreadedTest, TracksMadeAheadKeepTheirLengthLoudnessAndSamples) {
    content::RegisterMusicContent();
    content::PlaceSceneMusic(false);
    const TrackCase cases[] = {
        {"Music/Garage_1", 158760, 142.5875},
        {"Music/Garage_2", 174636, 159.2513},
        {"Music/Drive_1", 105840, 90.9230},
        {"Music/Drive_2", 116424, 101.2937},
    };
    for (const TrackCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = engine::Resources::Load<engine::AudioClip>(c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples(), c.samples);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
        const std::vector<float> first = Samples(*clip);
        double energy = 0.0;
        for (float s : first) energy += static_cast<double>(s) * s;
        EXPECT_NEAR(energy, c.energy, c.energy * 1e-3);

        engine::Resources::ResetLoaded();
        content::RegisterMusicContent();
        auto again = engine::Resources::Load<engine::AudioClip>(c.name);
        ASSERT_TRUE(again);
        EXPECT_NE(again, clip);   // a new clip
        EXPECT_EQ(Samples(*again), first);
    }
}

} // namespace
