/*
 * Runs the drivers' coroutines and recycles their frames. Creating a routine takes a frame from
 * the free list of its size class or allocates one, and destroying it puts the frame back. An
 * exception that escapes the body is logged and leaves the routine finished, so MoveNext then
 * reports false.
 */
#include "ai/AIRoutine.h"

#include <exception>
#include <new>
#include <vector>

#include "core/Debug.h"

namespace {

// Frames by size class of 64 bytes; main thread only.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;

std::vector<void*>& FreeList(std::size_t size) {
    // Never destroyed: frames freed during exit still find their list.
    static auto* lists = new std::vector<void*>[kClasses];
    // Rounds up: 100 bytes give class 2, blocks of 128. Sizes above 4032 would fall outside the
    // array, which is what Pooled tests.
    return lists[(size + kClass - 1) / kClass];
}

bool Pooled(std::size_t size) { return (size + kClass - 1) / kClass < kClasses; }

} // namespace

void* AIRoutine::promise_type::operator new(std::size_t size) {
    if (Pooled(size)) {
        auto& list = FreeList(size);
        if (!list.empty()) {
            void* frame = list.back();
            list.pop_back();
            return frame;
        }
        // Allocates the whole class size, because the block may later serve a larger frame of the
        // same class.
        return ::operator new(((size + kClass - 1) / kClass) * kClass);
    }
    return ::operator new(size);
}

void AIRoutine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (Pooled(size)) {
        auto& list = FreeList(size);
        // Growing the list can throw and this operator is noexcept, so such a frame goes back to
        // the global heap.
        try {
            list.push_back(frame);
            return;
        } catch (...) {
        }
    }
    ::operator delete(frame);
}

void AIRoutine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::string("unknown failure in ") + std::string(name));
    }
}

AIRoutine& AIRoutine::operator=(AIRoutine&& other) noexcept {
    if (this != &other) {
        Reset();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

bool AIRoutine::MoveNext() {
    // Resuming a finished coroutine is undefined behaviour.
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    return !handle_.done();
}

void AIRoutine::Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
}

std::size_t AIRoutine::FreeFrames() {
    std::size_t n = 0;
    for (std::size_t c = 0; c < kClasses; ++c) n += FreeList(c * kClass).size();
    return n;
}
