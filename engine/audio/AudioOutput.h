#pragma once
// Sound to the speakers through SDL's audio device: every frame the main thread publishes
// a snapshot of the playing sources, and SDL's audio thread mixes from the latest one.
// Main thread only, but for the mixing itself; one open output at a time.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device, or SDL's driver of that name ("dummy" in tests). False, with
    // one warning logged, when no device opens; the game then runs silent.
    bool Open(const std::string& driver = "");
    void Close();
    bool isOpen() const;
    int rate() const;

    // Hands the mixer the sources as they stand; called by the frame loop once open.
    void Publish();
    // Blocks mixed so far, and a wait (not a sleep: it returns as soon as a block is mixed)
    // for tests: true once more than `blocks` have been mixed.
    std::uint64_t blocksMixed() const;
    bool WaitForBlocks(std::uint64_t blocks, double seconds) const;
    // Largest sample magnitude mixed since the last call.
    float TakePeak();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
