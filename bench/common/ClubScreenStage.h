#pragma once
// A club screen on a bench stage (logging off): the club manager and the screen made from its
// template, stepped once; and the per-call allocation count the club benchmarks report.
#include <benchmark/benchmark.h>

#include <string>

#include "common/BenchStage.h"
#include "engine/GameObject.h"
#include "support/AllocationProbe.h"

class DriftClubManager;

namespace bench_common {

class ClubScreenStage {
public:
    explicit ClubScreenStage(const std::string& screenTemplate);

    template <class T>
    T* Find() const { return screen->GetComponentInChildren<T>(true); }

private:
    BenchStage stage_;

public:
    DriftClubManager* manager = nullptr;
    engine::GameObject* screen = nullptr;
};

// Runs call once per benchmark iteration and reports its heap allocations a call as counter.
template <class Call>
void CountAllocations(benchmark::State& state, const char* counter, Call call) {
    long long allocations = 0, calls = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        call();
        allocations += AllocationProbe::TotalAllocations() - before;
        ++calls;
    }
    state.counters[counter] = static_cast<double>(allocations) / static_cast<double>(calls ? calls : 1);
}

} // namespace bench_common
