/*
 * Checks how TimerUtil hands callbacks from worker threads to the main thread. The workers queue
 * lambdas, and the test thread runs them inside RunFrames after the joins, so the captured vectors
 * need no lock.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "inhouse/InhouseTimerUtil.h"
#include "InhouseCoreFixture.h"

using QVStandardExt::Utiles::TimerUtil;

namespace {

class TimerQueueThreadedTest : public InhouseCoreFixture {};

TEST_F(TimerQueueThreadedTest, FourWorkersRunInTheNextPassInOrder) {
    // The instance has to exist before the workers start, because queueing from a worker does not
    // create it.
    TimerUtil::Instance();
    std::vector<std::vector<int>> seen(4);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([w, &seen] {
            for (int i = 0; i < 1000; ++i) TimerUtil::QueueOnMainThread([w, i, &seen] { seen[w].push_back(i); });
        });
    for (auto& t : workers) t.join();
    RunFrames(1);
    for (int w = 0; w < 4; ++w) {
        ASSERT_EQ(seen[w].size(), 1000u);
        // Order is checked per worker; how the four interleave is left open.
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[w][i], i);
    }
}

TEST_F(TimerQueueThreadedTest, WorkerBeforeTheInstanceIsDropped) {
    bool ran = false;
    std::thread worker([&] { TimerUtil::QueueOnMainThread([&] { ran = true; }); });
    worker.join();
    RunFrames(2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(engine::GameObject::Find("TimerUtil"), nullptr);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(TimerQueueThreadedTest, WorkerAfterAnEngineRestartIsDropped) {
    TimerUtil::Instance();
    // Initialising the engine again invalidates the earlier instance, so the worker's call logs an
    // error.
    engine::Engine::Init(clock);
    std::thread worker([] { TimerUtil::QueueOnMainThread([] {}); });
    worker.join();
    EXPECT_EQ(log.Errors(), 1);
}

} // namespace
