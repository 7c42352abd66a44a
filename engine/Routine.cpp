#include "engine/Routine.h"

#include <exception>

#include "engine/AsyncOperation.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Accumulated game time drifts by a few ulps; a wait due within this margin ends.
constexpr double kWaitEpsilon = 1e-6;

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
    auto state = std::make_shared<RoutineState>();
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
    }
}

} // namespace Routines
} // namespace engine
