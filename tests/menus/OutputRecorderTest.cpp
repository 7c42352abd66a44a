// The output recorder: its WAV file from "Save" to "Stop", the conversion of the mix, the
// blocks of the mixer as the audio thread hands them over, and the output rate it asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DevToolsTestKit.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"
#include "engine/audio/AudioFilters.h"
#include "engine/audio/AudioMixCore.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "menus/RecordSpeaker.h"
#include "support/EngineFixture.h"

namespace {

// The mix core, the test tones and the expected output rate share this value, so the frame and
// byte counts below follow from it.
constexpr int kRate = 44100;

class OutputRecorder : public EngineFixture {
protected:
    // The base fixture comes first because the working directory is made under its data path.
    // Running in "rec" lets the tests read "recTest.wav" by its bare name. The recorder sits on
    // the same object as the listener, which it needs in order to be picked as a filter.
    void SetUp() override {
        EngineFixture::SetUp();
        cwd = std::make_unique<WorkingDirectory>(std::filesystem::path(data->path()) / "rec");
        engine::GameObject* ears = engine::GameObject::Create("Ears");
        ears->AddComponent<engine::AudioListener>();
        recorder = ears->AddComponent<RecordSpeaker>();
        RunFrames(1);
    }
    // The order matters: the recorder is destroyed while its working directory still stands, and
    // the directory object is released before the base fixture ends. The audio settings outlive
    // the object, so the rate has to be reset for the next test.
    void TearDown() override {
        engine::DestroyImmediate(recorder->gameObject());
        cwd.reset();
        engine::AudioSettings::ResetForTests();
        EngineFixture::TearDown();
    }
    // One mixed block through the filters, as the audio thread runs it.
    std::vector<float> MixBlock(int frames) {
        // Samples are interleaved stereo, so 512 frames take 1024 floats.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        core.Mix(engine::BuildMixSnapshot(), out.data(), frames);
        // The copy is taken before the filters get the writable buffer, so the caller compares the
        // file with the mix that went in, whatever a filter does to it.
        std::vector<float> heard = out;
        engine::AudioFilters::Process(out.data(), frames, 2);
        return heard;
    }

    std::unique_ptr<WorkingDirectory> cwd;
    RecordSpeaker* recorder = nullptr;
    engine::AudioMixCore core{kRate};
};

TEST_F(OutputRecorder, SaveThenStopAtOnceLeavesAnEmptyWaveFile) {
    EXPECT_EQ(engine::AudioSettings::outputSampleRate(), kRate) << "the recorder asks for its rate";
    recorder->Press();
    EXPECT_TRUE(recorder->recording());
    recorder->Press();
    EXPECT_FALSE(recorder->recording());
    const std::string wav = ReadBytes("recTest.wav");
    ASSERT_EQ(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 for a file without samples.
    EXPECT_EQ(U32(wav, 4), 36u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(wav, 16), 16u);
    // One 32-bit read covers two little-endian 16-bit fields, with the format in the low half and
    // the channel count in the high half. The read at 32 works the same way, for 4 bytes per frame
    // and 16 bits per sample.
    EXPECT_EQ(U32(wav, 20), 1u | (2u << 16));   // PCM, two channels
    EXPECT_EQ(U32(wav, 24), 44100u);
    // Bytes per second: 44100 frames * 2 channels * 2 bytes = 176400.
    EXPECT_EQ(U32(wav, 28), 176400u);
    EXPECT_EQ(U32(wav, 32), 4u | (16u << 16));
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(U32(wav, 40), 0u);
}

TEST_F(OutputRecorder, TheHeaderOfAKnownLengthIsTheseBytes) {
    // The first argument is the length of the whole file, not of the samples. With 52, the RIFF
    // size becomes 52 - 8 = 44 and the data size 52 - 44 = 8.
    const auto header = RecordSpeaker::Header(44 + 8, 44100);
    // Numbers are stored low byte first: 44100 is 0xAC44, written 44 AC, and 176400 is 0x2B110,
    // written 10 B1 02 00.
    const unsigned char expected[44] = {'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                        16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 0x02, 0,
                                        4, 0, 16, 0, 'd', 'a', 't', 'a', 8, 0, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(header.begin(), header.end()), std::vector<unsigned char>(std::begin(expected), std::end(expected)));
}

TEST_F(OutputRecorder, ARecordingReadsBackThroughTheSoundDecoder) {
    engine::AudioFilters::Refresh();
    recorder->Press();
    std::vector<float> block(2 * 100);
    // Left and right get different values with different signs, so swapped channels or a lost sign
    // would show when the file is read back.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = (i % 2 ? -0.25f : 0.5f);
    // The block is handed over directly, without the mixer. The count is in frames, so 100 with 2
    // channels covers all 200 floats.
    recorder->OnAudioFilterRead(block.data(), 100, 2);
    recorder->Press();
    auto clip = engine::DecodeAudioFile("recTest.wav", "rec");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    std::vector<float> back(200);
    clip->GetData(back, 0);
    // The tolerance allows for 16-bit storage: 0.5 is kept as 16383, which reads back slightly
    // below 0.5.
    EXPECT_NEAR(back[0], 0.5f, 1e-3f);
    EXPECT_NEAR(back[1], -0.25f, 1e-3f);

    // A recording cut short (its header never finished) does not read as sound.
    const std::string wav = ReadBytes("recTest.wav");
    // 30 bytes end inside the format chunk, whose fields run from offset 20 to 36, so the decoder
    // has neither a full format nor a data chunk.
    engine::AtomicFile::Write("cut.wav", std::string_view(wav).substr(0, 30));
    EXPECT_FALSE(engine::DecodeAudioFile("cut.wav", "cut"));
}

TEST_F(OutputRecorder, SamplesAreClampedScaledAndCutTowardZero) {
    struct Case {
        float sample;
        int stored;
    };
    // The scale is 32767 on both sides, so -32768 is never stored. 0.5 gives 16383.5 and is cut to
    // 16383, while -0.5 gives -16383, where rounding down would give -16384. -0.00004 gives about
    // -1.31 and becomes -1. NaN needs its own answer, 0, because converting it to an integer is
    // undefined in C++.
    const Case cases[] = {{0.0f, 0},      {0.5f, 16383},    {-0.5f, -16383}, {1.0f, 32767},    {-1.0f, -32767},
                          {1.5f, 32767},  {-1.5f, -32767},  {0.00002f, 0},   {-0.00004f, -1},  {NAN, 0}};
    for (const Case& c : cases) EXPECT_EQ(RecordSpeaker::ConvertSample(c.sample), c.stored) << c.sample;
}

TEST_F(OutputRecorder, TheMixedBlocksAreStoredAsTheyWereHeard) {
    engine::GameObject* speaker = engine::GameObject::Create("Speaker");
    auto* source = speaker->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // Two seconds are 88200 frames, far more than the 4608 mixed here, so the tone cannot run out
    // during the recording.
    source->clip = engine::AudioClip::Tone("tone", 440.0f, 2.0f, kRate);
    source->volume = 0.8f;
    source->Play();
    RunFrames(1);
    engine::AudioFilters::Refresh();
    // Without an active filter, MixBlock would still return sound but nothing would reach the
    // recorder, so the test stops here.
    ASSERT_EQ(engine::AudioFilters::activeCount(), 1);
    MixBlock(256);   // before "Save": not written
    recorder->Press();
    std::vector<float> heard;
    for (int block = 0; block < 8; ++block) {
        const std::vector<float> b = MixBlock(512);
        heard.insert(heard.end(), b.begin(), b.end());
    }
    recorder->Press();
    MixBlock(256);   // after "Stop": not written
    const std::string wav = ReadBytes("recTest.wav");
    // Eight blocks of 512 stereo frames are 8192 samples, or 16384 bytes after the header. A block
    // from before "Save" or after "Stop" would add 1024 bytes.
    ASSERT_EQ(wav.size(), 44u + heard.size() * 2);
    EXPECT_EQ(U32(wav, 40), heard.size() * 2);
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    int differing = 0;
    // Truncation moves a stored sample by less than one step, hence the limit of 1. Mismatches are
    // counted so that a broken conversion gives one failure instead of thousands.
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (std::abs(S16(wav, 44 + 2 * i) - heard[i] * 32767.0f) > 1.0f) ++differing;
    EXPECT_EQ(differing, 0);
    // Sample 40 is the left channel of frame 20. This check keeps a silent mix from passing the
    // comparison above.
    EXPECT_GT(std::abs(S16(wav, 44 + 2 * 40)), 1000) << "the tone is in the file";
}

TEST_F(OutputRecorder, OneSecondOfStereoAddsItsBytes) {
    engine::AudioFilters::Refresh();
    recorder->Press();
    // 441 divides 44100 exactly, so 100 blocks make one second: 44100 frames * 4 bytes = 176400.
    for (int frames = 0; frames < kRate; frames += 441) MixBlock(441);
    recorder->Press();
    EXPECT_EQ(ReadBytes("recTest.wav").size(), 44u + 176400u);
}

TEST_F(OutputRecorder, OnlyTheListenersObjectHearsAndOnlyWhileEnabled) {
    engine::GameObject* elsewhere = engine::GameObject::Create("Elsewhere");
    // This second recorder has no listener beside it, so the count stays at 1 although two
    // recorders are enabled.
    elsewhere->AddComponent<RecordSpeaker>();
    RunFrames(1);
    engine::AudioFilters::Refresh();
    EXPECT_EQ(engine::AudioFilters::activeCount(), 1);
    recorder->SetEnabled(false);
    // The set of active filters is read again after each change, because Refresh is what rebuilds
    // it.
    engine::AudioFilters::Refresh();
    EXPECT_EQ(engine::AudioFilters::activeCount(), 0);
    recorder->SetEnabled(true);
    engine::DestroyImmediate(elsewhere);
}

TEST_F(OutputRecorder, OnTheDummyDriverTheBlocksReachTheRecorder) {
    engine::AudioOutput output;
    ASSERT_TRUE(output.Open("dummy"));
    EXPECT_EQ(output.rate(), engine::AudioSettings::outputSampleRate());
    RunFrames(1);   // the frame's end picks the filters
    recorder->Press();
    const std::uint64_t before = output.blocksMixed();
    // Two more blocks are awaited because one may already be under way when "Save" is pressed, and
    // that one need not reach the file.
    ASSERT_TRUE(output.WaitForBlocks(before + 2, 10.0));
    recorder->Press();
    output.Close();
    const std::string wav = ReadBytes("recTest.wav");
    EXPECT_GT(wav.size(), 44u);
    EXPECT_EQ(U32(wav, 40), wav.size() - 44);
    EXPECT_EQ((wav.size() - 44) % 4, 0u) << "whole stereo frames";
}

TEST_F(OutputRecorder, ANewRateReopensTheOpenOutput) {
    engine::AudioOutput output;
    ASSERT_TRUE(output.Open("dummy"));
    // Setting the rate while the output is open must leave it open at the new rate, and the
    // recorder's bufferSize must match the buffer length reported afterwards.
    engine::AudioSettings::SetOutputSampleRate(22050);
    EXPECT_TRUE(output.isOpen());
    EXPECT_EQ(output.rate(), 22050);
    int length = 0, count = 0;
    engine::AudioSettings::GetDSPBufferSize(length, count);
    EXPECT_GT(length, 0);
    EXPECT_GT(count, 0);
    EXPECT_EQ(recorder->bufferSize, length);
    output.Close();
    // With the output closed there is nothing to reopen, so only the stored setting changes.
    engine::AudioSettings::SetOutputSampleRate(16000);
    EXPECT_EQ(engine::AudioSettings::outputSampleRate(), 16000) << "kept for the next open";
}

} // namespace
