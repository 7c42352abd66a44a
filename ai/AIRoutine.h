#pragma once
// The step-wise routine of a computer driver's behaviour: a generator resumed once a step.
// `co_yield` anything reports more steps (the value is never looked at); the end of the body
// ends it. A behaviour begins with `co_await AIRoutine::Named("name")`: creation runs up to
// there and stops, so the first step is the first resume. Frames come from a free list.
#include <coroutine>
#include <cstddef>
#include <string_view>
#include <utility>

class AIRoutine {
public:
    struct promise_type {
        std::string_view name = "AIRoutine";
        bool failed = false;

        AIRoutine get_return_object() { return AIRoutine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <class T>
        std::suspend_always yield_value(T&&) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    // Names the routine and stops its creation there.
    struct Named {
        std::string_view name;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept { h.promise().name = name; }
        void await_resume() const noexcept {}
    };

    AIRoutine() = default;
    AIRoutine(AIRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    AIRoutine& operator=(AIRoutine&& other) noexcept;
    AIRoutine(const AIRoutine&) = delete;
    AIRoutine& operator=(const AIRoutine&) = delete;
    ~AIRoutine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    std::string_view name() const { return handle_ ? handle_.promise().name : std::string_view(); }
    // One step; true while the routine has more steps. A failing step logs and ends it.
    bool MoveNext();
    void Reset();

    // Frames kept for reuse (all sizes).
    static std::size_t FreeFrames();

private:
    explicit AIRoutine(Handle h) : handle_(h) {}
    Handle handle_{};
};
