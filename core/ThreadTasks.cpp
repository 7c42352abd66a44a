#include "core/ThreadTasks.h"

#include <chrono>
#include <exception>

#include "core/Debug.h"
#include "engine/GameObject.h"

engine::Ref<ThreadTasks> ThreadTasks::instance;

ThreadTasks* ThreadTasks::Instance() {
    if (!instance) engine::GameObject::Create("ThreadTasks")->AddComponent<ThreadTasks>();
    return instance.get();
}

void ThreadTasks::ScheduleTask(std::shared_ptr<IThreadTask> job) {
    if (!job) return;
    ThreadTasks* tasks = Instance();
    if (!tasks) return;
    std::lock_guard lock(tasks->worker_->toDoLock);
    tasks->worker_->toDo.push_back(std::move(job));
}

void ThreadTasks::Stop() {
    // Neither wakes nor joins the worker, so an idle one notices when its sleep runs out.
    if (instance) instance->worker_->run.store(false, std::memory_order_release);
}

void ThreadTasks::OnCreate() {
    engine::DontDestroyOnLoad(gameObject());
    if (instance && instance.get() != this) {
        // Destroying the object inside its own creation is not safe in this engine: the copy
        // stays disabled and goes at the end of the frame.
        SetEnabled(false);
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Init();
}

void ThreadTasks::Init() {
    if (workerThread.joinable()) return;
    worker_->run.store(true, std::memory_order_release);
    // The thread gets its own share of the Worker, so queue and locks last as long as Loop uses
    // them.
    workerThread = std::thread(&ThreadTasks::Loop, worker_);
}

std::size_t ThreadTasks::pendingCount() {
    std::lock_guard lock(worker_->toDoLock);
    return worker_->toDo.size();
}

void ThreadTasks::Loop(std::shared_ptr<Worker> w) {
    Debug::Log("ThreadTasks starts");
    while (w->run.load(std::memory_order_acquire)) {
        {
            std::lock_guard lock(w->toDoLock);
            while (!w->toDo.empty()) {
                std::shared_ptr<IThreadTask> job = w->toDo.front();
                try {
                    std::lock_guard jobLock(job->jobLock);
                    job->DoThreadJob();
                } catch (const std::exception& e) {
                    Debug::LogException(e);
                } catch (...) {
                    Debug::LogException("ThreadTasks : a job threw a non-standard exception");
                }
                // Reached after a throw too, so a failing job is not retried and does not block
                // those behind it.
                w->toDo.pop_front();
            }
        }
        std::unique_lock sleep(w->sleepLock);
        w->wake.wait_for(sleep, std::chrono::milliseconds(kSleepMilliseconds),
                         [&] { return !w->run.load(std::memory_order_acquire); });
    }
    Debug::Log("ThreadTasks ends");
}

void ThreadTasks::StopWorker() {
    {
        // Changing run under sleepLock keeps the worker from testing the flag, missing the notify
        // and sleeping on.
        std::lock_guard sleep(worker_->sleepLock);
        worker_->run.store(false, std::memory_order_release);
    }
    worker_->wake.notify_all();
    // After the first join joinable() is false, so the destructor's repeated call is harmless;
    // destroying a joinable std::thread would terminate the program.
    if (workerThread.joinable()) workerThread.join();
}

void ThreadTasks::OnDestroyed() { StopWorker(); }

void ThreadTasks::OnAppQuit() { engine::Destroy(gameObject()); }

ThreadTasks::~ThreadTasks() { StopWorker(); }
