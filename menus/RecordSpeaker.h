#pragma once
// Records what the game plays into a 16-bit stereo WAV file between a "Save" and a "Stop"
// press. It sits on the audio listener's object and takes each mixed block on the audio
// thread; one lock guards the recording flag and the file, so no block is written once "Stop"
// has finished the header and closed the file.
#include <array>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class RecordSpeaker : public engine::Behaviour {
public:
    static constexpr int kButtonSize = 200;
    static constexpr int kHeaderSize = 44;
    static constexpr int kChunkSamples = 8192;   // converted at a time, so a block never allocates

    RecordSpeaker();
    ~RecordSpeaker() override;

    int bufferSize = 0;
    int numBuffers = 0;
    int outputRate = 44100;
    const std::string fileName = "recTest.wav";   // in the working directory; nothing outside names it
    int headerSize = kHeaderSize;

    bool recording() const;
    // The button's press: "Save" starts recording, "Stop" finishes the file.
    void Press();

    // The file steps (the caller holds the lock).
    bool StartWriting(const std::string& name);
    void WriteHeader();
    void ConvertAndWrite(std::span<const float> samples);

    // A sample as stored: clamped to -1 .. 1, times 32767, toward zero.
    static std::int16_t ConvertSample(float sample);
    static std::array<std::uint8_t, kHeaderSize> Header(std::uint32_t fileLength, int rate);

    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnImmediateGui() override;
    void OnAudioFilterRead(float* samples, int frames, int channels) override;

private:
    void Finish();   // the caller holds the lock

    mutable std::mutex mutex_;
    bool recOutput_ = false;
    std::FILE* fileStream_ = nullptr;
    std::vector<std::uint8_t> bytes_;
};
