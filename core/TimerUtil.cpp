/*
 * Hands work from other threads to the frame callback through two static vectors: producers append
 * to one under a lock, and each frame swaps it with the other and runs the batch. Queuing does not
 * create the component, so queued actions wait until Init or Instance has run.
 */
#include "core/TimerUtil.h"

#include <exception>

#include "core/Debug.h"
#include "engine/GameObject.h"

engine::Ref<TimerUtil> TimerUtil::instance;
std::mutex TimerUtil::runQueueLock;
std::vector<TimerUtil::Action> TimerUtil::runQueue;
std::vector<TimerUtil::Action> TimerUtil::execQueue;

void TimerUtil::Init() {
    if (instance) return;
    engine::GameObject* object = engine::GameObject::Create("TimerUtil");
    engine::DontDestroyOnLoad(object);
    instance = object->AddComponent<TimerUtil>();
}

TimerUtil* TimerUtil::Instance() {
    Init();
    return instance.get();
}

void TimerUtil::RunOnGameThread(Action action) {
    if (!action) return;
    std::lock_guard lock(runQueueLock);
    runQueue.push_back(std::move(action));
}

void TimerUtil::OnFrame() {
    execQueue.clear();
    {
        std::lock_guard lock(runQueueLock);
        if (runQueue.empty()) return;
        // Running the batch after the lock is released lets an action call RunOnGameThread without
        // deadlocking.
        execQueue.swap(runQueue);
    }
    // Actions queued from here on, by these actions too, wait for the next frame.
    for (auto& action : execQueue) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException("TimerUtil : an action threw a non-standard exception");
        }
    }
    // Frees captured state now instead of holding it until the next frame.
    execQueue.clear();
}
