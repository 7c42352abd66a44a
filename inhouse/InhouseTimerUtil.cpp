/*
 * Runs actions later by starting coroutines on a single component and mapping timer ids to their
 * handles. Delay and frame timers erase their own entry when done, while interval timers stay
 * until cancelled or cleared. Actions queued from any thread take a separate path: a locked queue
 * that OnFrame empties. The timer map and id counter have no lock of their own; the mutexes cover
 * only the queue and the pointer to it.
 */
#include "inhouse/InhouseTimerUtil.h"

#include <exception>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace QVStandardExt::Utiles {

engine::Ref<TimerUtil> TimerUtil::instance;
std::int32_t TimerUtil::lastID = 0;
std::map<int, engine::RoutineHandle> TimerUtil::timers;
std::mutex TimerUtil::queueMutex_;
std::shared_ptr<TimerUtil::RunQueue> TimerUtil::liveQueue_;

TimerUtil* TimerUtil::Instance() {
    if (instance) return instance.get();
    engine::GameObject* object = engine::GameObject::Create("TimerUtil");
    engine::DontDestroyOnLoad(object);
    instance = object->AddComponent<TimerUtil>();
    return instance.get();
}

void TimerUtil::OnCreate() {
    std::lock_guard lock(queueMutex_);
    // Publishes the queue so other threads can reach it without touching the component.
    liveQueue_ = queue_;
}

void TimerUtil::OnDestroyed() { Retire(); }

// Also from the destructor: an engine restart destroys objects without lifecycle calls.
TimerUtil::~TimerUtil() { Retire(); }

void TimerUtil::Retire() {
    std::lock_guard lock(queueMutex_);
    // Only the owner of the published queue withdraws it, so a component destroyed late cannot
    // remove its successor's. A second call, from the destructor after OnDestroyed, finds no match
    // and does nothing.
    if (liveQueue_ == queue_) liveQueue_.reset();
}

// Incremented before use, so the first id is 1.
int TimerUtil::NextId() { return ++lastID; }

void TimerUtil::RunGuarded(const Action& action) {
    if (!action) return;
    // Exceptions end here, letting the caller go on to erase its timer or run the next queued
    // action.
    try {
        action();
    } catch (const std::exception& e) {
        engine::Logger::LogException(e.what());
    } catch (...) {
        engine::Logger::LogException("TimerUtil : an action threw a non-standard exception");
    }
}

int TimerUtil::Register(int id, engine::Routine routine) {
    // These routines wait before their first action, so nothing runs inside the start.
    timers[id] = Instance()->StartRoutine(std::move(routine));
    return id;
}

// The action is taken by value so that the coroutine owns it; a reference would dangle once
// DelayCall returned.
engine::Routine TimerUtil::DelayRoutine(int id, float delay, Action action) {
    co_await engine::WaitForSeconds(delay);
    RunGuarded(action);
    // Erased after the action, so the id is still valid while the action runs.
    timers.erase(id);
}

engine::Routine TimerUtil::FramesRoutine(int id, int frames, Action action) {
    // A count of 3 waits for three frames and then runs the action.
    while (frames > 0) {
        co_await engine::NextFrame();
        --frames;
    }
    if (action) action();
    timers.erase(id);
}

engine::Routine TimerUtil::IntervalRoutine(float interval, Action action) {
    for (;;) {
        if (interval > 0.0f) co_await engine::WaitForSeconds(interval);
        else co_await engine::NextFrame();
        if (action) action();
    }
}

engine::Routine TimerUtil::UpdateRoutine(Action action) {
    for (;;) {
        // Acts before waiting, the reverse of IntervalRoutine, which gives IntervalUpdate its
        // immediate first run.
        if (action) action();
        co_await engine::NextFrame();
    }
}

int TimerUtil::DelayCall(float delay, Action action) {
    const int id = NextId();
    if (delay <= 0.0f) {
        RunGuarded(action);
        return id;
    }
    return Register(id, DelayRoutine(id, delay, std::move(action)));
}

int TimerUtil::DelayFramesCall(int frames, Action action) {
    const int id = NextId();
    if (frames <= 0) {
        RunGuarded(action);
        return id;
    }
    return Register(id, FramesRoutine(id, frames, std::move(action)));
}

int TimerUtil::IntervalCall(float interval, Action action) {
    const int id = NextId();
    return Register(id, IntervalRoutine(interval, std::move(action)));
}

int TimerUtil::IntervalUpdate(Action action) {
    const int id = NextId();
    TimerUtil* self = Instance();
    // The first run happens inside StartRoutine: registered first, the id is valid there.
    timers[id] = {};
    engine::RoutineHandle handle = self->StartRoutine(UpdateRoutine(std::move(action)));
    // Looked up afresh because the first run may have cancelled this id or cleared the map.
    if (auto it = timers.find(id); it != timers.end()) {
        it->second = handle;
    } else {
        self->StopRoutine(handle);   // the first run cancelled its own id
    }
    return id;
}

bool TimerUtil::Valid(int timerID) { return timers.count(timerID) > 0; }

void TimerUtil::Cancel(int timerID) {
    auto it = timers.find(timerID);
    if (it == timers.end()) return;
    engine::RoutineHandle handle = std::move(it->second);
    timers.erase(it);
    // The handle is still empty when an IntervalUpdate action cancels itself in its first run;
    // IntervalUpdate then stops the routine.
    if (instance && handle) instance->StopRoutine(handle);
}

void TimerUtil::CancelAll() {
    timers.clear();
    // This also stops routines from CallCoroutine, which run on the same component but have no id.
    if (instance) instance->StopAllRoutines();
}

engine::RoutineHandle TimerUtil::CallCoroutine(engine::Routine routine) {
    return Instance()->StartRoutine(std::move(routine));
}

std::shared_ptr<TimerUtil::RunQueue> TimerUtil::CurrentQueue() {
    std::lock_guard lock(queueMutex_);
    return liveQueue_;
}

void TimerUtil::QueueOnMainThread(Action action) {
    if (!action) return;
    std::shared_ptr<RunQueue> queue;
    if (engine::IsMainThread()) {
        queue = Instance()->queue_;
    } else {
        // Other threads never create the component. Holding a shared pointer keeps the queue alive
        // even if its component is destroyed before the push.
        queue = CurrentQueue();
        if (!queue) {
            engine::Logger::LogError("TimerUtil : QueueOnMainThread off the main thread before the instance exists; the action is dropped");
            return;
        }
    }
    std::lock_guard lock(queue->Lock_);
    queue->runQueue.push_back(std::move(action));
}

void TimerUtil::OnFrame() {
    // The local copy keeps the queue and its held lock alive if an action destroys this component.
    std::shared_ptr<RunQueue> queue = queue_;
    std::lock_guard lock(queue->Lock_);
    while (!queue->runQueue.empty()) {
        // Moved out and popped before it runs, so the action may add to or clear the queue without
        // affecting itself.
        Action action = std::move(queue->runQueue.front());
        queue->runQueue.pop_front();
        RunGuarded(action);
    }
}

void TimerUtil::OnDeactivated() {
    // Forgets all timer ids, so Valid returns false for them; actions still queued are dropped
    // below.
    timers.clear();
    std::lock_guard lock(queue_->Lock_);
    queue_->runQueue.clear();
}

void TimerUtil::ResetForTests() {
    if (instance) engine::DestroyImmediate(instance->gameObject());
    instance.Reset();
    lastID = 0;
    timers.clear();
    std::lock_guard lock(queueMutex_);
    liveQueue_.reset();
}

} // namespace QVStandardExt::Utiles
