/*
 * Covers traffic between threads in both directions. Actions posted from other threads wait in a
 * queue and run on the main thread when a frame runs, while jobs are handed over to one worker
 * thread. Main-thread results can be checked right after RunFrames, but worker results need an
 * atomic flag, a log message or a join first.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Debug.h"
#include "core/ThreadTasks.h"
#include "core/TimerUtil.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class DispatcherThreadedTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        // Lets start-up finish and then drops its messages, so that counts in the tests cover only
        // what the tests cause.
        RunFrames(1);
        log.Clear();
    }
    void TearDown() override {
        EngineFixture::TearDown();   // destroys the worker's object and joins it
        // Switched off only after the worker has been joined, so the flag does not change under a
        // running thread.
        Debug::Enable = false;
    }
    // Waits (on the log's lock, not a clock) until text has been logged.
    bool WaitForLog(const std::string& text) {
        // The ten seconds only stop a failing test from hanging; normally the loop ends as soon as
        // the text appears.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (log.Contains(text)) return true;
            std::this_thread::yield();
        }
        return false;
    }
};

TEST_F(DispatcherThreadedTest, ActionsFromFourThreadsRunInOrderOnTheMainThreadInOneFrame) {
    TimerUtil::Init();
    RunFrames(1);
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;   // main thread only
    // Atomic because it would be raised from other threads in exactly the case the test is meant
    // to catch.
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i) {
                TimerUtil::RunOnGameThread([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    ran.emplace_back(t, i);
                });
                if (i == 100) TimerUtil::RunOnGameThread(nullptr);   // ignored
            }
        });
    }
    for (auto& th : threads) th.join();
    // All posting has ended, yet nothing may have run, because actions wait for a frame.
    EXPECT_TRUE(ran.empty());
    RunFrames(1);
    // Four threads with 250 actions each make 1000; the null ones add nothing.
    ASSERT_EQ(ran.size(), 1000u);
    EXPECT_EQ(offMain.load(), 0);
    // Order is promised only within one thread. next[t] is the number expected next from thread t,
    // so (0,0), (2,0), (0,1) is fine but (0,1) before (0,0) is not.
    int next[4] = {0, 0, 0, 0};
    for (auto& [t, i] : ran) EXPECT_EQ(i, next[t]++);
    // A further frame must not run the actions again.
    RunFrames(1);
    EXPECT_EQ(ran.size(), 1000u);
}

TEST_F(DispatcherThreadedTest, AThrowingActionIsLoggedAndALateActionWaitsAFrame) {
    TimerUtil::Init();
    std::vector<std::string> ran;
    std::thread other([&] {
        TimerUtil::RunOnGameThread([&] { ran.push_back("a"); });
        TimerUtil::RunOnGameThread([] { throw std::runtime_error("action broke"); });
        TimerUtil::RunOnGameThread([&] {
            ran.push_back("c");
            // Posted while the queue is being worked off. It has to wait for the next frame,
            // otherwise an action that keeps posting itself could hold up a frame for ever.
            TimerUtil::RunOnGameThread([&] { ran.push_back("queued by c"); });
        });
    });
    other.join();
    RunFrames(1);
    // The action between a and c threw, and c still ran in the same frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_TRUE(log.Contains("action broke"));
    RunFrames(1);
    EXPECT_EQ(ran.back(), "queued by c");
    EXPECT_EQ(TimerUtil::Instance()->gameObject()->name(), "TimerUtil");
}

struct Job : IThreadTask {
    int input = 0;
    int output = 0;
    bool throws = false;
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    void DoThreadJob() override {
        ranOn = std::this_thread::get_id();
        if (throws) throw std::runtime_error("job broke");
        output = input * 2;
        // The release store comes last, so a thread that reads done as true with acquire also sees
        // output and ranOn. A job that throws never sets it.
        done.store(true, std::memory_order_release);
    }
};

TEST_F(DispatcherThreadedTest, AThrowingJobIsLoggedAndTheWorkerGoesOn) {
    auto bad = std::make_shared<Job>();
    bad->throws = true;
    auto good = std::make_shared<Job>();
    good->input = 21;
    // The throwing job goes first, so the second one finishing proves that the worker survived.
    ThreadTasks::ScheduleTask(bad);
    ThreadTasks::ScheduleTask(good);
    // Nobody asked for the instance, so scheduling the first task must have created it.
    ASSERT_NE(ThreadTasks::instance, nullptr);
    EXPECT_EQ(ThreadTasks::instance->gameObject()->name(), "ThreadTasks");

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!good->done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    // Stops here after a timeout, because output and ranOn may not be read before done is seen.
    ASSERT_TRUE(good->done.load(std::memory_order_acquire));
    EXPECT_EQ(good->output, 42);
    EXPECT_NE(good->ranOn, std::this_thread::get_id());
    // Both jobs ran on the same worker, one after the other, so waiting for the second also covers
    // what the first one wrote.
    EXPECT_EQ(good->ranOn, bad->ranOn);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_TRUE(log.Contains("job broke"));
    EXPECT_TRUE(log.Contains("ThreadTasks starts"));
    { std::lock_guard wait(good->jobLock); }   // a finished job's lock is free
    EXPECT_EQ(ThreadTasks::instance->pendingCount(), 0u);
}

TEST_F(DispatcherThreadedTest, StoppingEndsTheWorker) {
    ThreadTasks::Instance();
    // Waiting for the start gives the next check its meaning: the worker is running and has not
    // ended yet.
    ASSERT_TRUE(WaitForLog("ThreadTasks starts"));
    EXPECT_FALSE(log.Contains("ThreadTasks ends"));
    ThreadTasks::Stop();
    // Ending is waited for, as Stop is not relied on to join the worker.
    EXPECT_TRUE(WaitForLog("ThreadTasks ends"));
}

TEST_F(DispatcherThreadedTest, ASecondWorkerComponentRemovesItself) {
    ThreadTasks* first = ThreadTasks::Instance();
    // The Ref compares equal to null once its object is destroyed, which a plain pointer could not
    // show.
    engine::Ref<ThreadTasks> second(engine::GameObject::Create("copy")->AddComponent<ThreadTasks>());
    RunFrames(1);
    EXPECT_TRUE(second == nullptr);
    EXPECT_EQ(ThreadTasks::instance.get(), first);
    ASSERT_TRUE(WaitForLog("ThreadTasks starts"));
    // The duplicate must go away without starting a thread of its own.
    EXPECT_EQ(log.CountContaining("ThreadTasks starts"), 1);
}

TEST_F(DispatcherThreadedTest, DestroyingTheObjectEndsTheWorker) {
    ThreadTasks* tasks = ThreadTasks::Instance();
    engine::Destroy(tasks->gameObject());
    RunFrames(1);
    EXPECT_TRUE(log.Contains("ThreadTasks ends"));   // joined on destruction
    EXPECT_TRUE(ThreadTasks::instance == nullptr);
}

} // namespace
