#include "engine/Routine.h"

#include <cstddef>
#include <exception>
#include <new>

#include "engine/AsyncOperation.h"
#include "engine/Log.h"
#include "engine/Time.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRIMHALT_ROUTINE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIMHALT_ROUTINE_POOL_ASAN 1
#endif
#endif
#ifndef BRIMHALT_ROUTINE_POOL_ASAN
#define BRIMHALT_ROUTINE_POOL_ASAN 0
#endif
#if BRIMHALT_ROUTINE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {
namespace {

// Accumulated game time drifts by a few ulps; a wait due within this margin ends.
constexpr double kWaitEpsilon = 1e-6;

// Routine frames and scheduler states: freed blocks are kept per thread in size classes and
// handed out again. Blocks are plain operator new blocks, so one freed on another thread, or
// after the pool closed at thread exit, simply goes back to the heap.
constexpr std::size_t kPoolGrain = 64;
constexpr std::size_t kPoolClasses = 32;   // blocks up to 2 KiB are kept
constexpr int kPoolKeptPerClass = 128;
constexpr int kPoolSpares = 3;

struct PoolBlock {
    PoolBlock* next;
};

struct RoutinePool {
    PoolBlock* heads[kPoolClasses] = {};
    int counts[kPoolClasses] = {};
    bool filled = false;
    ~RoutinePool();
};

thread_local bool t_routinePoolClosed = false;
thread_local RoutinePool t_routinePool;

std::size_t PoolClass(std::size_t size) { return (size + kPoolGrain - 1) / kPoolGrain; }

// Kept blocks are poisoned under the address sanitizer, so a use after free still shows.
void PoisonBlock(void* p, std::size_t bytes) {
#if BRIMHALT_ROUTINE_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

void UnpoisonBlock(void* p, std::size_t bytes) {
#if BRIMHALT_ROUTINE_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

void PoolFree(void* p, std::size_t size) noexcept;
void FillPool(RoutinePool& pool);

void* PoolAllocate(std::size_t size) {
    const std::size_t c = PoolClass(size);
    if (c == 0 || c > kPoolClasses) return ::operator new(size);
    // Always a whole class: a block may enter another thread's pool when freed there.
    const std::size_t bytes = c * kPoolGrain;
    if (t_routinePoolClosed) return ::operator new(bytes);
    RoutinePool& pool = t_routinePool;
    if (!pool.filled) FillPool(pool);
    if (PoolBlock* block = pool.heads[c - 1]) {
        UnpoisonBlock(block, bytes);
        pool.heads[c - 1] = block->next;
        --pool.counts[c - 1];
        return block;
    }
    // A class runs dry when more of its routines are alive than ever before: lay in a few
    // spares with the new block, so the next such peak finds them.
    for (int i = 0; i < kPoolSpares; ++i) PoolFree(::operator new(bytes), bytes);
    return ::operator new(bytes);
}

// A few blocks of every class from the thread's first routine on: a kind of routine first
// started late (the first jump of a match) finds its frame ready.
void FillPool(RoutinePool& pool) {
    pool.filled = true;
    for (std::size_t c = 1; c <= kPoolClasses; ++c)
        for (int i = 0; i < kPoolSpares; ++i) PoolFree(::operator new(c * kPoolGrain), c * kPoolGrain);
}

void PoolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = PoolClass(size);
    if (c == 0 || c > kPoolClasses || t_routinePoolClosed || t_routinePool.counts[c - 1] >= kPoolKeptPerClass) {
        ::operator delete(p);
        return;
    }
    RoutinePool& pool = t_routinePool;
    auto* block = static_cast<PoolBlock*>(p);
    block->next = pool.heads[c - 1];
    pool.heads[c - 1] = block;
    ++pool.counts[c - 1];
    // The link stays readable: the leak checker ignores pointers in poisoned memory and would
    // call every kept block behind the first one lost.
    PoisonBlock(reinterpret_cast<char*>(block) + sizeof(PoolBlock), c * kPoolGrain - sizeof(PoolBlock));
}

RoutinePool::~RoutinePool() {
    t_routinePoolClosed = true;
    for (std::size_t c = 0; c < kPoolClasses; ++c) {
        PoolBlock*& head = heads[c];
        while (head) {
            UnpoisonBlock(head, (c + 1) * kPoolGrain);
            PoolBlock* next = head->next;
            ::operator delete(head);
            head = next;
        }
    }
}

template <class T>
struct PooledAllocator {
    using value_type = T;
    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept { return true; }
};

struct Scheduler {
    std::vector<std::shared_ptr<RoutineState>> list;
};

Scheduler& Sched() {
    static Scheduler s;
    return s;
}

void Finish(RoutineState& state);

void DestroyFrames(RoutineState& state) {
    if (state.root) {
        auto root = state.root;
        state.root = {};
        state.leaf = {};
        root.destroy();
    }
}

void Resume(RoutineState& state) {
    if (!state.root || state.done || state.stopped) return;
    state.wait = Wait{};
    state.running = true;
    state.leaf.resume();
    state.running = false;
    if (state.stopped) {
        DestroyFrames(state);
        Finish(state);
    } else if (state.done) {
        Finish(state);
    }
}

void Finish(RoutineState& state) {
    DestroyFrames(state);
    state.done = true;
    auto waiters = std::move(state.waiters);
    state.waiters.clear();
    for (auto& w : waiters) {
        if (w->wait.kind == WaitKind::Routine && w->wait.other.get() == &state) Resume(*w);
    }
}

bool Due(const RoutineState& s) {
    const Wait& w = s.wait;
    const bool laterFrame = Time::frameCount() > w.frameSet;
    switch (w.kind) {
    case WaitKind::NextFrame: return laterFrame;
    case WaitKind::Seconds: return laterFrame && Time::timeAsDouble() + kWaitEpsilon >= w.until;
    case WaitKind::SecondsRealtime: return laterFrame && Time::realtimeSinceStartupAsDouble() + kWaitEpsilon >= w.until;
    case WaitKind::Until: return laterFrame && w.predicate && w.predicate();
    case WaitKind::While: return laterFrame && !(w.predicate && w.predicate());
    case WaitKind::Async: return !w.operation || w.operation->isDone();
    case WaitKind::Routine: return !w.other || w.other->done || w.other->stopped;
    default: return false;
    }
}

void RunWaits(bool (*match)(const RoutineState&)) {
    auto& list = Sched().list;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        RoutineState* s = list[i].get();
        if (s->done || s->stopped || !s->root || s->running) continue;
        if (match(*s)) Resume(*s);
    }
}

} // namespace

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    completed.Raise(this);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    auto& child = handle_.promise();
    child.state = awaiting.promise().state;
    child.parent = awaiting;
    if (child.state) child.state->leaf = handle_;
    return handle_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    RoutineState* state = p.state;
    if (p.parent && state && !state->stopped) {
        state->leaf = p.parent;
        return p.parent;
    }
    if (state) state->done = true;
    return std::noop_coroutine();
}

void* Routine::promise_type::operator new(std::size_t size) { return PoolAllocate(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { PoolFree(frame, size); }

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Logger::LogException(e.what());
    } catch (...) {
        Logger::LogException("unknown exception in routine");
    }
    if (state) state->stopped = true;   // the whole routine ends, nested parents too
}

bool RoutineHandle::IsRunning() const { return state_ && !state_->done && !state_->stopped; }

void RoutineHandle::await_suspend(Routine::Handle awaiting) noexcept {
    RoutineState* self = awaiting.promise().state;
    if (!self) return;
    self->wait = Wait{};
    self->wait.kind = WaitKind::Routine;
    self->wait.other = state_;
    // Find our own shared state to register as a waiter.
    for (auto& s : Sched().list) {
        if (s.get() == self) { state_->waiters.push_back(s); break; }
    }
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* state = h.promise().state;
    if (!state) {
        Logger::LogError("a routine awaited outside a started routine never resumes");
        return;
    }
    state->wait = std::move(wait);
    state->wait.frameSet = Time::frameCount();
    if (state->wait.kind == WaitKind::Seconds) state->wait.until += Time::timeAsDouble();
    if (state->wait.kind == WaitKind::SecondsRealtime) state->wait.until += Time::realtimeSinceStartupAsDouble();
}

namespace {
WaitAwaiter Make(WaitKind kind, double until = 0.0) {
    WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.until = until;
    return a;
}
} // namespace

WaitAwaiter NextFrame() { return Make(WaitKind::NextFrame); }
WaitAwaiter WaitForSeconds(float seconds) { return Make(WaitKind::Seconds, static_cast<double>(seconds)); }
WaitAwaiter WaitForSecondsRealtime(float seconds) { return Make(WaitKind::SecondsRealtime, static_cast<double>(seconds)); }
WaitAwaiter WaitForPhysicsStep() { return Make(WaitKind::PhysicsStep); }
WaitAwaiter WaitForEndOfFrame() { return Make(WaitKind::EndOfFrame); }
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    auto a = Make(WaitKind::Until);
    a.wait.predicate = std::move(predicate);
    return a;
}
WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    auto a = Make(WaitKind::While);
    a.wait.predicate = std::move(predicate);
    return a;
}
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation) {
    auto a = Make(WaitKind::Async);
    a.wait.operation = std::move(operation);
    return a;
}

namespace Routines {

std::shared_ptr<RoutineState> Start(Behaviour* owner, Routine routine, std::string name) {
    auto h = routine.release();
    if (!h) return nullptr;
    auto state = std::allocate_shared<RoutineState>(PooledAllocator<RoutineState>{});
    state->owner = owner;
    state->name = std::move(name);
    state->root = h;
    state->leaf = h;
    h.promise().state = state.get();
    Sched().list.push_back(state);
    Resume(*state);
    return state;
}

void Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done || state->stopped) return;
    state->stopped = true;
    if (state->running) return;     // ends when it next suspends
    DestroyFrames(*state);
    Finish(*state);
}

void RunFrameWaits() {
    RunWaits([](const RoutineState& s) {
        const auto k = s.wait.kind;
        return k != WaitKind::PhysicsStep && k != WaitKind::EndOfFrame && k != WaitKind::None && Due(s);
    });
    // Finished and stopped routines leave the list; erase_if keeps capacity.
    std::erase_if(Sched().list, [](const std::shared_ptr<RoutineState>& s) { return s->done || s->stopped; });
}

void RunPhysicsStepWaits() {
    RunWaits([](const RoutineState& s) { return s.wait.kind == WaitKind::PhysicsStep; });
}

void RunEndOfFrameWaits() {
    RunWaits([](const RoutineState& s) { return s.wait.kind == WaitKind::EndOfFrame; });
}

std::size_t ActiveCount() {
    std::size_t n = 0;
    for (auto& s : Sched().list) n += (!s->done && !s->stopped) ? 1 : 0;
    return n;
}

void Reset() {
    auto list = std::move(Sched().list);
    Sched().list.clear();
    for (auto& s : list) {
        s->stopped = true;
        DestroyFrames(*s);
        // A routine awaiting another holds it, and is held back as its waiter: let both go.
        s->wait = Wait{};
        s->waiters.clear();
    }
}

} // namespace Routines
} // namespace engine
