#pragma once
// What the screen benchmarks share: an engine on a manual clock at 1280 x 720 with the
// game's content, every server pointed where nobody answers, and a count of the heap
// allocations made frame by frame.
#include <benchmark/benchmark.h>

#include <memory>

namespace engine {
class ManualClock;
}

namespace bench_common {

// Every server on a loopback port nobody listens on: requests fail at once.
void PointServersNowhere();

struct StageOptions {
    bool drawn = false;           // CPU-render each frame
    bool serversNowhere = true;   // PointServersNowhere, undone at shutdown
    bool content = true;          // register the game's templates and scenes
};

class BenchStage {
public:
    explicit BenchStage(StageOptions options = {});
    ~BenchStage();
    BenchStage(const BenchStage&) = delete;
    BenchStage& operator=(const BenchStage&) = delete;

    void Frame();      // one step of 1/60 s
    void Shutdown();   // stops the engine; the destructor calls it when nobody did

    std::shared_ptr<engine::ManualClock> clock;

private:
    bool serversNowhere_ = false;
    bool running_ = false;
};

// Allocation counts over a run of frames, reported as the counters "allocs_per_frame",
// "allocating_frames" and "frames".
class FrameAllocations {
public:
    FrameAllocations();
    long long Now() const;
    void Counted(long long startOfFrame);
    void Report(benchmark::State& state) const;

private:
    long long before_ = 0;
    long long frames_ = 0;
    long long allocatingFrames_ = 0;
};

// Runs `step` once per benchmark iteration and reports its allocations.
template <class Step>
void CountFrames(benchmark::State& state, Step step) {
    FrameAllocations counts;
    for (auto _ : state) {
        const long long start = counts.Now();
        step();
        counts.Counted(start);
    }
    counts.Report(state);
}

} // namespace bench_common
