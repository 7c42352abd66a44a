#pragma once
// The main-thread dispatcher: any thread queues an action, and the dispatcher runs it on the
// main thread in its next frame. The queue's lock is held only to append or to take it whole.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class TimerUtil : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static engine::Ref<TimerUtil> instance;
    // Creates the kept-across-loads object "TimerUtil" when none exists.
    static void Init();
    static TimerUtil* Instance();
    // Any thread. An empty action is ignored.
    static void RunOnGameThread(Action action);

    void OnFrame() override;

private:
    static std::mutex runQueueLock;
    static std::vector<Action> runQueue;
    static std::vector<Action> execQueue;   // main thread only
};
