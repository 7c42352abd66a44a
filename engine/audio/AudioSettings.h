#pragma once
// The audio output's settings: its sample rate (an open device is reopened at a new one) and
// its block size and count.
namespace engine {

class AudioSettings {
public:
    static constexpr int kDefaultRate = 48000;
    static constexpr int kBufferLength = 512;   // frames a block
    static constexpr int kBufferCount = 2;

    static int outputSampleRate();
    // Reopens an open output at the rate (it reports the rate the device took); without one the
    // value is kept for the next open. A rate <= 0 is ignored.
    static void SetOutputSampleRate(int rate);
    static void GetDSPBufferSize(int& length, int& count);

    // The open output's reopen, set by it while open (null: none open).
    using Reopen = void (*)(void* output, int rate);
    static void SetOpenOutput(void* output, Reopen reopen);
    // What the device took, told by the output when it opens.
    static void SetOpenedRate(int rate);
    static void ResetForTests();
};

} // namespace engine
