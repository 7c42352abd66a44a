/*
 * Pins down when TimerUtil runs its actions and how long the returned ids stay valid. The tests
 * schedule delays, intervals, routines and queued callbacks, then step the engine by frames or
 * game seconds and compare counters with Valid. Exceptions thrown by actions are read from the
 * fixture's log instead of reaching the test. Cancelling and disabling are checked by letting more
 * time pass and seeing that nothing further runs.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "inhouse/InhouseTimerUtil.h"
#include "InhouseCoreFixture.h"

using QVStandardExt::Utiles::TimerUtil;

namespace {

class TimerUtilTest : public InhouseCoreFixture {
protected:
    static bool HasTimerObject() { return engine::GameObject::Find("TimerUtil") != nullptr; }
};

TEST_F(TimerUtilTest, ImmediateAndFrameEdges) {
    int runs = 0;
    // A zero delay runs the action inside the call. It still uses up an id, which is why b is a +
    // 1, though that id is already invalid on return.
    const int a = TimerUtil::DelayCall(0.0f, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(TimerUtil::Valid(a));
    // A negative frame count behaves like 0 and runs at once.
    const int b = TimerUtil::DelayFramesCall(-2, [&] { ++runs; });
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(runs, 2);
    const int c = TimerUtil::DelayFramesCall(1, [&] { ++runs; });
    EXPECT_EQ(c, b + 1);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(TimerUtil::Valid(c));
    RunFrames(1);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(TimerUtil::Valid(c));
    // A throw from an immediate action is logged, not passed to the caller, and an id is still
    // returned.
    const int d = TimerUtil::DelayCall(0.0f, [] { throw std::runtime_error("at once"); });
    EXPECT_EQ(d, c + 1);
    EXPECT_TRUE(log.Has("at once"));
}

TEST_F(TimerUtilTest, DelayAndCancelTable) {
    struct Case {
        float delay;
        double cancelAt;   // game seconds after the call; < 0: never
        bool runs;
    } cases[] = {{0.5f, -1.0, true}, {0.5f, 0.25, false}, {0.5f, 1.0, true}};
    for (const Case& c : cases) {
        int runs = 0;
        const int id = TimerUtil::DelayCall(c.delay, [&] { ++runs; });
        if (c.cancelAt >= 0.0) {
            RunGameSeconds(c.cancelAt);
            // In the third case the timer fired at 0.5 s and is cancelled at 1.0 s, so cancelling
            // a finished id must do no harm.
            TimerUtil::Cancel(id);
        }
        RunGameSeconds(1.0);
        EXPECT_EQ(runs, c.runs ? 1 : 0) << c.cancelAt;
        EXPECT_FALSE(TimerUtil::Valid(id));
    }
}

TEST_F(TimerUtilTest, IntervalRunsPerGameIntervalAndStopsAtScaleZero) {
    int runs = 0;
    const int id = TimerUtil::IntervalCall(0.5f, [&] { ++runs; });
    RunGameSeconds(0.45);
    EXPECT_EQ(runs, 0);
    // The total is now 2.05 s, which holds four intervals of 0.5 s. The spare 0.05 s keeps the
    // check off the exact boundary.
    RunGameSeconds(1.6);
    EXPECT_EQ(runs, 4);
    engine::Time::SetTimeScale(0.0f);
    // Game time stands still at scale 0, so the interval stops firing but keeps its id.
    RunSeconds(2.0);
    EXPECT_EQ(runs, 4);
    EXPECT_TRUE(TimerUtil::Valid(id));
    engine::Time::SetTimeScale(1.0f);
    int frames = 0;
    // An interval of 0 means once per frame, and the first run waits for the next frame.
    TimerUtil::IntervalCall(0.0f, [&] { ++frames; });
    EXPECT_EQ(frames, 0);
    RunFrames(3);
    EXPECT_EQ(frames, 3);
}

TEST_F(TimerUtilTest, ActionsCancellingTheirOwnId) {
    int interval = 0, update = 0;
    int intervalId = 0, updateId = 0;
    intervalId = TimerUtil::IntervalCall(0.1f, [&] {
        if (++interval == 2) TimerUtil::Cancel(intervalId);
    });
    // IntervalUpdate runs the action once before it returns, while updateId is still 0. The cancel
    // therefore waits for the second run, when the captured variable holds the real id.
    updateId = TimerUtil::IntervalUpdate([&] {
        if (++update == 2) TimerUtil::Cancel(updateId);
    });
    EXPECT_EQ(update, 1);
    RunGameSeconds(1.0);
    EXPECT_EQ(interval, 2);
    EXPECT_EQ(update, 2);
    EXPECT_FALSE(TimerUtil::Valid(intervalId));
    EXPECT_FALSE(TimerUtil::Valid(updateId));
}

TEST_F(TimerUtilTest, ThrowingActions) {
    const int delay = TimerUtil::DelayCall(0.1f, [] { throw std::runtime_error("delay threw"); });
    const int frames = TimerUtil::DelayFramesCall(2, [] { throw std::runtime_error("frame threw"); });
    int after = 0;
    const int interval = TimerUtil::IntervalUpdate([&] {
        if (++after == 2) throw std::runtime_error("update threw");
    });
    RunGameSeconds(0.5);
    // One exception comes from each of the three actions. The update runs inside the call, throws
    // on its second run and is not run again, so after stays at 2.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 3);
    EXPECT_FALSE(TimerUtil::Valid(delay));
    // A thrown delay releases its id, but a thrown frame delay or update keeps its id valid until
    // it is cancelled.
    EXPECT_TRUE(TimerUtil::Valid(frames));
    EXPECT_TRUE(TimerUtil::Valid(interval));
    EXPECT_EQ(after, 2);
    TimerUtil::Cancel(frames);
    EXPECT_FALSE(TimerUtil::Valid(frames));
}

engine::Routine Count(int& n) {
    for (;;) {
        ++n;
        co_await engine::NextFrame();
    }
}

TEST_F(TimerUtilTest, CancelAllStopsRoutinesToo) {
    int n = 0, delayed = 0;
    engine::RoutineHandle handle = TimerUtil::CallCoroutine(Count(n));
    const int id = TimerUtil::DelayCall(1.0f, [&] { ++delayed; });
    RunFrames(2);
    // Two frames give three counts, so one step of the routine comes on top of the one per frame.
    EXPECT_EQ(n, 3);
    TimerUtil::CancelAll();
    RunGameSeconds(2.0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(delayed, 0);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(TimerUtil::Valid(id));
}

TEST_F(TimerUtilTest, QueriesCreateNothing) {
    EXPECT_FALSE(TimerUtil::Valid(1));
    TimerUtil::Cancel(1);
    TimerUtil::CancelAll();
    EXPECT_FALSE(HasTimerObject());
    TimerUtil::DelayCall(0.0f, [] {});
    // An action that runs at once needs no timer object; the object appears with the first delay
    // that has to wait.
    EXPECT_FALSE(HasTimerObject());
    TimerUtil::DelayCall(1.0f, [] {});
    EXPECT_TRUE(HasTimerObject());
}

TEST_F(TimerUtilTest, QueueRunsInOrderAndReentersTheSamePass) {
    std::vector<std::string> seen;
    TimerUtil::QueueOnMainThread([&] {
        seen.push_back("a");
        // The nested action goes to the end of the queue while it is being emptied, so it runs
        // after "b" but in the same frame.
        TimerUtil::QueueOnMainThread([&] { seen.push_back("nested"); });
    });
    TimerUtil::QueueOnMainThread([&] { throw std::runtime_error("queued threw"); });
    TimerUtil::QueueOnMainThread([&] { seen.push_back("b"); });
    TimerUtil::QueueOnMainThread(nullptr);
    EXPECT_TRUE(seen.empty());
    RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "nested"}));
    EXPECT_TRUE(log.Has("queued threw"));
}

TEST_F(TimerUtilTest, DisablingEmptiesIdsAndQueue) {
    int queued = 0;
    const int id = TimerUtil::DelayCall(1.0f, [] {});
    TimerUtil::QueueOnMainThread([&] { ++queued; });
    // Disabling discards pending ids and queued actions, and enabling again does not bring them
    // back.
    TimerUtil::Instance()->SetEnabled(false);
    EXPECT_FALSE(TimerUtil::Valid(id));
    TimerUtil::Instance()->SetEnabled(true);
    RunGameSeconds(2.0);
    EXPECT_EQ(queued, 0);
}

TEST_F(TimerUtilTest, KeptAcrossSceneLoads) {
    TimerUtil* first = TimerUtil::Instance();
    engine::SceneRegistry::Add("Other", [] {});
    engine::SceneManager::LoadScene("Other");
    RunFrames(2);
    EXPECT_EQ(TimerUtil::Instance(), first);
    EXPECT_EQ(first->gameObject()->name(), "TimerUtil");
}

} // namespace
