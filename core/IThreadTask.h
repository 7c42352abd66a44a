#pragma once
// A job for the ThreadTasks worker. It carries its own input and result fields and a
// completion flag it sets (release) as its last step; the main thread polls it (acquire).
#include <mutex>

class IThreadTask {
public:
    virtual ~IThreadTask() = default;
    // Runs on the worker thread, with jobLock held.
    virtual void DoThreadJob() {}

    // Held by the worker while the job runs: locking it waits for a running job to finish.
    std::mutex jobLock;
};
