// Engine pieces of the developer tools: sound files through the download facility (the only
// request that reads "file://"), the output filter hook's registration and the terrain data.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Terrain.h"
#include "engine/WebRequest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFilters.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/AtomicFile.h"
#include "engine/audio/AudioFileDecoder.h"
#include "support/EngineFixture.h"
#include "support/SourceDir.h"

namespace {

using namespace engine;

// A PCM WAV, 16-bit stereo at 8000 Hz, of the given frames of a constant sample.
void WriteWav(const std::string& path, int frames, std::int16_t value) {
    // WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
    // machine.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // A frame is two channels of two bytes, so 800 frames make 3200 bytes.
    const std::uint32_t data = static_cast<std::uint32_t>(frames) * 4;
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples. The byte rate is 8000 frames of 4 bytes,
    // 32000.
    std::string wav = "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(2) + u32(8000) + u32(32000) + u16(4) + u16(16) +
                      "data" + u32(data);
    for (int i = 0; i < frames * 2; ++i) wav += u16(static_cast<std::uint16_t>(value));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read as soon as the function returns.
    std::ofstream(path, std::ios::binary) << wav;
}

class DevToolsEngine : public EngineFixture {
protected:
    // Sends the request and drives it to its end. Waiting for the network is not enough, since the
    // result is handed over during a frame, so each round does both. The limit of 200 rounds turns
    // a request that never ends into a failed check instead of a hang.
    std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> request) {
        request->Send();
        for (int i = 0; i < 200 && !request->isDone(); ++i) {
            WebRequest::WaitForNetwork(2.0);
            RunFrames(1);
        }
        EXPECT_TRUE(request->isDone());
        return request;
    }
};

TEST_F(DevToolsEngine, ASoundFileComesThroughTheDownloadFacility) {
    const std::string path = data->File("tone.wav");
    // 16384 is half of the 16-bit full scale of 32768, so the decoded samples should be 0.5.
    WriteWav(path, 800, 16384);
    auto request = Fetch(WebRequest::GetAudioClip("file://" + path));
    ASSERT_EQ(request->error(), "");
    auto clip = request->audioClip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 800);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    std::vector<float> samples(4);
    clip->GetData(samples, 0);
    EXPECT_NEAR(samples[0], 0.5f, 0.001f);
}

TEST_F(DevToolsEngine, MissingBrokenAndOtherRequestsGiveNoClip) {
    auto missing = Fetch(WebRequest::GetAudioClip("file://" + data->File("none.wav")));
    EXPECT_NE(missing->error(), "");
    EXPECT_FALSE(missing->audioClip());

    std::ofstream(data->File("broken.wav")) << "RIFF then nothing of use";
    auto broken = Fetch(WebRequest::GetAudioClip("file://" + data->File("broken.wav")));
    // The bytes were read without trouble, so the request reports no error although they cannot be
    // decoded. Callers have to test the clip as well as the error text.
    EXPECT_EQ(broken->error(), "");
    EXPECT_FALSE(broken->audioClip());

    // Only the sound request reads local files.
    WriteWav(data->File("ok.wav"), 10, 0);
    auto plain = Fetch(WebRequest::Get("file://" + data->File("ok.wav")));
    EXPECT_NE(plain->error(), "");
    EXPECT_FALSE(plain->audioClip());
}

TEST_F(DevToolsEngine, AHeaderClaimingMoreThanTheBytesHoldIsRefused) {
    std::string wav;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(SourceDir() + "/fuzz/corpus/sound_bytes/lying_length.wav", wav));
    auto clip = DecodeAudioBytes(wav, "lying");
    // Both outcomes are accepted: no clip at all, or one cut down to the few frames really there.
    // What must not happen is a clip as long as the header claims.
    EXPECT_TRUE(!clip || clip->samples() < 16);
    std::string small;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(SourceDir() + "/fuzz/corpus/sound_bytes/small.wav", small));
    // A sound file of the same small kind must still decode, or a decoder that refused everything
    // would pass the check above.
    auto good = DecodeAudioBytes(small, "small");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->samples(), 2);
}

// Counts its calls and writes frames times channels into the first sample, so a test can tell both
// that the arguments arrived and that the caller's own buffer was changed.
class CountingFilter : public Behaviour {
public:
    int blocks = 0;
    void OnAudioFilterRead(float* samples, int frames, int channels) override {
        ++blocks;
        samples[0] = static_cast<float>(frames * channels);
    }
};

TEST_F(DevToolsEngine, FiltersOnTheListenersObjectHearEachBlockUntilTheyUnregister) {
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    auto* filter = ears->AddComponent<CountingFilter>();
    AudioFilters::Register(filter);
    AudioFilters::Register(filter);   // once is enough
    // Refresh comes after the component is registered and before the first block is processed. The
    // single call counted below shows that registering twice did not add the filter twice.
    AudioFilters::Refresh();
    std::vector<float> block(64 * 2);
    AudioFilters::Process(block.data(), 64, 2);
    EXPECT_EQ(filter->blocks, 1);
    EXPECT_EQ(block[0], 128.0f) << "the filter may change the block";
    // No Refresh follows, so unregistering has to take effect for the very next block.
    AudioFilters::Unregister(filter);
    AudioFilters::Process(block.data(), 64, 2);
    EXPECT_EQ(filter->blocks, 1);
    EXPECT_EQ(AudioFilters::activeCount(), 0);
}

TEST_F(DevToolsEngine, TheTerrainIsDataBesideItsRenderer) {
    GameObject* go = GameObject::Create("Terrain");
    auto* terrain = go->AddComponent<Terrain>();
    // Asked once before and once after the renderer is added: the terrain must find a renderer
    // that joins its object later and not settle on the first null answer.
    EXPECT_EQ(terrain->renderer(), nullptr);
    auto* renderer = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(terrain->renderer(), renderer);
    EXPECT_GT(terrain->basemapDistance, 0.0f);
    EXPECT_GT(terrain->heightmapPixelError, 0.0f);
}

} // namespace
