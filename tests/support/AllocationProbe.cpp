/*
 * Counts allocations made through the replaced operator new and, while a probe is alive, records
 * the largest size requested. The forms of new funnel through Allocate, which updates the process
 * total, the calling thread's count and the peak. The switch and the peak are shared by the whole
 * process, so probes must not overlap: a second one clears the peak, and its end stops the
 * recording.
 */
#include "support/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so these are ready even for allocations made by other static constructors.
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};
std::atomic<long long> total{0};
thread_local long long onThisThread = 0;

// Must not itself allocate through new, or it would call itself without end.
void* Allocate(std::size_t size) {
    total.fetch_add(1, std::memory_order_relaxed);
    ++onThisThread;
    if (watching.load(std::memory_order_relaxed)) {
        std::size_t seen = largest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends when another thread has stored a larger
        // value: for 64 against 16, a rival 100 stops it.
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would look like exhausted memory, so a size of 0 asks for 1
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

AllocationProbe::AllocationProbe() {
    // Cleared before recording starts, so that an older peak does not show through.
    largest = 0;
    watching = true;
}

AllocationProbe::~AllocationProbe() { watching = false; }

std::size_t AllocationProbe::Largest() const { return largest.load(); }

long long AllocationProbe::TotalAllocations() { return total.load(); }
long long AllocationProbe::ThreadAllocations() { return onThisThread; }

// Replacements of the global forms, malloc-backed so every delete matches its new.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so a failure becomes the
    // null that nothrow callers expect.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
