#pragma once
// Watches the largest single allocation made through operator new while a probe is alive,
// so tests can show that a hostile count or length is refused before anything is allocated.
// Linking it replaces the global operator new; it also counts every allocation (benchmarks
// report allocations per frame or step from that count).
#include <cstddef>

class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    std::size_t Largest() const;
    static long long TotalAllocations();
    // Allocations made by the calling thread alone (other threads, such as the sound device's,
    // keep their own count).
    static long long ThreadAllocations();
};
