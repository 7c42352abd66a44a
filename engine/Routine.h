#pragma once
// Step-wise routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
//
//   engine::Routine Fetch() {
//       co_await engine::WaitForSeconds(3);
//       co_await Other();                      // nested: resumes here the frame Other ends
//   }
//   StartRoutine(Fetch());
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class AsyncOperation;
struct RoutineState;

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, PhysicsStep, EndOfFrame, Until, While, Routine, Async };

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    int frameSet = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> other;
    std::shared_ptr<AsyncOperation> operation;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;       // the scheduled routine this frame runs under
        std::coroutine_handle<> parent;      // the frame awaiting this one, when nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a per-thread pool: starting a routine each frame allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { auto h = handle_; handle_ = {}; return h; }

    // Awaiting a routine runs it nested inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// A routine started on a behaviour; awaiting it waits until it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

// The wait objects. Awaitable only inside a started routine.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter WaitForSeconds(float seconds);              // game time: frozen at time scale 0
WaitAwaiter WaitForSecondsRealtime(float seconds);
WaitAwaiter WaitForPhysicsStep();
WaitAwaiter WaitForEndOfFrame();
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);

// Scheduler state of one started routine.
struct RoutineState {
    Behaviour* owner = nullptr;
    std::string name;                        // set when started by name
    Routine::Handle root;
    std::coroutine_handle<> leaf;            // innermost running frame
    Wait wait;
    bool done = false;
    bool stopped = false;
    bool running = false;
    std::vector<std::shared_ptr<RoutineState>> waiters;
};

// The frame loop's side.
namespace Routines {
std::shared_ptr<RoutineState> Start(Behaviour* owner, Routine routine, std::string name = {});
void Stop(const std::shared_ptr<RoutineState>& state);
void RunFrameWaits();          // after every OnFrame
void RunPhysicsStepWaits();    // after each fixed step
void RunEndOfFrameWaits();
std::size_t ActiveCount();
void Reset();                  // stops every routine
}

} // namespace engine
