// The recorder against the audio thread: "Stop" while blocks stream in finishes the file, and
// no block is written after the header.
#include <gtest/gtest.h>

#include "DevToolsTestKit.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "menus/RecordSpeaker.h"
#include "support/EngineFixture.h"

namespace {

class OutputRecorderThreaded : public EngineFixture {};

TEST_F(OutputRecorderThreaded, StopDuringAStreamWritesNoBlockAfterTheHeader) {
    WorkingDirectory cwd(std::filesystem::path(data->path()) / "rec");
    engine::GameObject* ears = engine::GameObject::Create("Ears");
    ears->AddComponent<engine::AudioListener>();
    auto* recorder = ears->AddComponent<RecordSpeaker>();
    auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // The tone lasts one second, so it loops to keep sounding through all three rounds.
    source->loop = true;
    source->clip = engine::AudioClip::Tone("tone", 330.0f, 1.0f, 44100);
    source->Play();
    engine::AudioOutput output;
    ASSERT_TRUE(output.Open("dummy"));
    // The frame's end picks the filters, so the recorder is not fed before this.
    RunFrames(1);
    // Each round records again with the same recorder into the same file, so a stop must also
    // leave it ready for the next start.
    for (int round = 0; round < 3; ++round) {
        recorder->Press();
        ASSERT_TRUE(output.WaitForBlocks(output.blocksMixed() + 1, 10.0));
        recorder->Press();   // while the stream goes on
        const std::string stopped = ReadBytes("recTest.wav");
        // The file is read right after the stop and again two blocks later. A late block would
        // make it longer or leave the size fields out of step with its length.
        ASSERT_TRUE(output.WaitForBlocks(output.blocksMixed() + 2, 10.0));
        const std::string later = ReadBytes("recTest.wav");
        EXPECT_EQ(later.size(), stopped.size());
        EXPECT_EQ(U32(later, 40), later.size() - 44);
        EXPECT_EQ(U32(later, 4), later.size() - 8);
    }
    // The output closes before the recorder's object is destroyed, so no block can be handed to a
    // recorder that is gone.
    output.Close();
    engine::DestroyImmediate(ears);
    engine::AudioSettings::ResetForTests();
}

} // namespace
