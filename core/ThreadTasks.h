#pragma once
// The single background worker. Jobs run one after another in the order scheduled. The
// worker holds the queue's lock for a whole drain, jobs' run time included, then sleeps 50 ms;
// scheduling waits while a drain runs.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "core/IThreadTask.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ThreadTasks : public engine::Behaviour {
public:
    static engine::Ref<ThreadTasks> instance;
    // Creates the object "ThreadTasks" and starts its worker when there is none.
    static ThreadTasks* Instance();
    // Main thread.
    static void ScheduleTask(std::shared_ptr<IThreadTask> job);
    static void Stop();

    void Init();
    // Jobs waiting or running (locks the queue, so it waits while a drain runs).
    std::size_t pendingCount();

    static constexpr int kSleepMilliseconds = 50;

    ~ThreadTasks() override;

    void OnCreate() override;
    void OnDestroyed() override;
    void OnAppQuit() override;

private:
    // Shared with the worker thread.
    struct Worker {
        std::mutex toDoLock;
        std::deque<std::shared_ptr<IThreadTask>> toDo;
        std::atomic<bool> run{false};
        std::mutex sleepLock;
        std::condition_variable wake;
    };
    static void Loop(std::shared_ptr<Worker> worker);
    void StopWorker();

    std::shared_ptr<Worker> worker_ = std::make_shared<Worker>();
    std::thread workerThread;
};
