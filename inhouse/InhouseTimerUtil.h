#pragma once
// The in-house scheduler: actions after a delay, after frames, every interval or every
// frame, each timer with an id to test or cancel; routines for non-components; and actions
// queued from any thread, run on the main thread in the next frame. One component on the
// object "TimerUtil", kept across loads and made on first use; the operations are static.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace QVStandardExt::Utiles {

class TimerUtil : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static TimerUtil* Instance();

    // A delay or count of 0 or less runs the action at once (guarded) and registers nothing.
    static int DelayCall(float delay, Action action);
    static int DelayFramesCall(int frames, Action action);
    // First run one interval after the call; 0 or less: every frame from the next one.
    static int IntervalCall(float interval, Action action);
    // Runs at once, then every frame.
    static int IntervalUpdate(Action action);
    static bool Valid(int timerID);
    static void Cancel(int timerID);
    static void CancelAll();
    static engine::RoutineHandle CallCoroutine(engine::Routine routine);
    // Any thread once the instance exists; the main thread makes it when needed.
    static void QueueOnMainThread(Action action);

    static void ResetForTests();

    TimerUtil() = default;
    TimerUtil(const TimerUtil& other) : engine::Behaviour(other) {}   // a copy gets its own queue
    ~TimerUtil() override;

    void OnCreate() override;
    void OnFrame() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    // The main-thread queue; Lock_ is recursive so an action may queue another into the
    // running pass.
    struct RunQueue {
        std::recursive_mutex Lock_;
        std::deque<Action> runQueue;
    };

    void Retire();
    static int NextId();
    static void RunGuarded(const Action& action);
    static int Register(int id, engine::Routine routine);
    static std::shared_ptr<RunQueue> CurrentQueue();

    static engine::Routine DelayRoutine(int id, float delay, Action action);
    static engine::Routine FramesRoutine(int id, int frames, Action action);
    static engine::Routine IntervalRoutine(float interval, Action action);
    static engine::Routine UpdateRoutine(Action action);

    static engine::Ref<TimerUtil> instance;
    static std::int32_t lastID;
    static std::map<int, engine::RoutineHandle> timers;
    static std::mutex queueMutex_;              // guards liveQueue_ for other threads
    static std::shared_ptr<RunQueue> liveQueue_;

    std::shared_ptr<RunQueue> queue_ = std::make_shared<RunQueue>();
};

} // namespace QVStandardExt::Utiles
