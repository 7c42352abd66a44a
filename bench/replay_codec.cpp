// Session image encode and decode speed on a synthetic ten-minute two-against-two match:
// four cars and the ball sampled every 0.2 s, with goals, nitro, drifts, jumps, ball hits
// and the clock. memcpy of the same bytes is the ceiling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/BinaryIO.h"
#include "replay/CarEventActions.h"
#include "replay/GameSessionData.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/GoalActions.h"
#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"
#include "support/SyntheticMatch.h"

namespace {

using synthetic::BuildMatch;
using synthetic::kMatchSeconds;

// Built and encoded once, on the first call, then shared by all the benchmarks as the same bytes.
// Callers fetch it before their timed loop so that this first build is not measured.
const std::vector<std::uint8_t>& Image() {
    static const std::vector<std::uint8_t> image = BuildMatch().Write();
    return image;
}

// Call it after the timed loop, when the iteration count is final. All three benchmarks report
// against the same image size, so their throughputs compare directly; for a ten-minute match the
// bytes per minute are a tenth of the image.
void ReportImage(benchmark::State& state) {
    const auto bytes = static_cast<double>(Image().size());
    state.counters["image_bytes"] = bytes;
    state.counters["bytes_per_minute"] = bytes / (kMatchSeconds / 60.0f);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Image().size()));
}

void BM_Encode(benchmark::State& state) {
    const GameSessionData match = BuildMatch();
    BinaryWriter writer;
    // Room for the whole image is reserved up front, to keep buffer growth out of the timing.
    writer.Reserve(Image().size());
    for (auto _ : state) {
        // Each pass has to start from an empty writer to produce one image.
        writer.Clear();
        match.Write(writer);
        benchmark::DoNotOptimize(writer.Data().data());
    }
    ReportImage(state);
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);

void BM_Decode(benchmark::State& state) {
    const auto& image = Image();
    for (auto _ : state) {
        // A new object for each pass means no read meets data left by an earlier one; its
        // construction and destruction are part of the measured time.
        GameSessionData data;
        const bool ok = data.Read(image);
        benchmark::DoNotOptimize(ok);
        // This ends the loop after the current pass and marks the run as failed.
        if (!ok) state.SkipWithError("image did not read");
    }
    ReportImage(state);
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state) {
    const auto& image = Image();
    std::vector<std::uint8_t> target(image.size());
    for (auto _ : state) {
        std::memcpy(target.data(), image.data(), image.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the copy as a
        // dead store.
        benchmark::ClobberMemory();
    }
    ReportImage(state);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
