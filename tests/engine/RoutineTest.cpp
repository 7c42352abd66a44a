/*
 * Starts coroutines on a behaviour, advances a simulated clock and checks when they resume, when
 * they stop and what they release. Runner supplies the routine bodies and notes its progress in a
 * trace and a step counter; the fixture makes a fresh one and runs a frame before each test body.
 * A test then starts a routine, runs frames or seconds, and reads the trace, the counter, the
 * captured log or the engine's count of active routines. Delayed calls by message name are checked
 * in the same way.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Behaviour.h"
#include "support/EngineFixture.h"

namespace {

class Runner : public engine::Behaviour {
public:
    std::vector<std::string> trace;
    int steps = 0;

    Runner() {
        // StartRoutine, StopRoutine and Invoke find these methods by the strings given here, so a
        // changed string must be changed in the tests that pass it too.
        RegisterRoutine("Ticker", &Runner::Ticker);
        RegisterMessage("X", &Runner::X);
    }
    void X() { trace.push_back("X"); }

    // Both parameters are taken by value so that they live in the coroutine frame across the
    // suspension. References to the temporaries the tests pass would dangle by the time the
    // routine resumes.
    engine::Routine Wait(engine::WaitAwaiter w, std::string label) {
        co_await w;
        trace.push_back(label);
    }
    engine::Routine Ticker() {
        // The loop has no exit, so the routine goes on until something outside ends it. Counting
        // before the wait means a pass is counted when it begins.
        for (;;) {
            ++steps;
            co_await engine::NextFrame();
        }
    }
    engine::Routine Child() {
        trace.push_back("child start");
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        // The frame number after '@' lets a test compare this moment with the parent's without
        // knowing the absolute frame.
        trace.push_back("child end@" + std::to_string(engine::Time::frameCount()));
    }
    engine::Routine Parent() {
        // Awaits the child routine itself, without StartRoutine; AwaitChild below takes the other
        // path and awaits a started one.
        co_await Child();
        trace.push_back("parent resumed@" + std::to_string(engine::Time::frameCount()));
    }
    engine::Routine AwaitOperation(std::shared_ptr<engine::AsyncOperation> operation) { co_await engine::WaitFor(operation); }
    engine::Routine AwaitChild(std::shared_ptr<engine::AsyncOperation> operation) {
        // Moving the pointer on leaves no share in this frame's parameter, so the operation stays
        // alive through the child's frame.
        co_await StartRoutine(AwaitOperation(std::move(operation)));
    }
    engine::Routine WithCleanup(bool* cleaned) {
        // Its destructor runs when the coroutine frame is destroyed, even if the routine is still
        // suspended at the wait below. The flag must therefore outlive the routine.
        struct Guard {
            bool* flag;
            ~Guard() { *flag = true; }
        } guard{cleaned};
        co_await engine::WaitForSeconds(100);
        trace.push_back("never");
    }
};

class RoutineTest : public EngineFixture {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        runner = engine::GameObject::Create("runner")->AddComponent<Runner>();
        RunFrames(1);
    }
    // Compares whole entries, so one that ends in '@' and a frame number is not found by its label
    // alone.
    bool Has(const std::string& s) const {
        return std::find(runner->trace.begin(), runner->trace.end(), s) != runner->trace.end();
    }
};

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsAndFixedSteps) {
    int fixedSteps = 0;
    struct Counter : engine::Behaviour {
        int* n = nullptr;
        void OnPhysicsStep() override { ++*n; }
    };
    auto* counter = engine::GameObject::Create("c")->AddComponent<Counter>();
    counter->n = &fixedSteps;
    RunFrames(1);
    // Cleared after a frame at normal scale, so steps run before the freeze do not count.
    fixedSteps = 0;

    engine::Time::SetTimeScale(0.0f);
    runner->StartRoutine(runner->Wait(engine::WaitForSeconds(3), "game"));
    runner->StartRoutine(runner->Wait(engine::WaitForSecondsRealtime(3), "real"));
    // 2.9 s and then 0.2 s fall on either side of the 3 s wait. The realtime wait ends by 3.1 s,
    // while the game wait is still pending after 30 s more.
    RunSeconds(2.9);
    EXPECT_FALSE(Has("real"));
    RunSeconds(0.2);
    EXPECT_TRUE(Has("real"));
    RunSeconds(30);
    EXPECT_FALSE(Has("game"));
    EXPECT_EQ(fixedSteps, 0);
}

TEST_F(RoutineTest, HalfTimeScaleRunsHalfTheGameTimeAndSteps) {
    int fixedSteps = 0;
    struct Counter : engine::Behaviour {
        int* n = nullptr;
        void OnPhysicsStep() override {
            ++*n;
            // Inside a physics step deltaTime has to give the fixed step, not the length of the
            // frame.
            EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.02f);
        }
    };
    auto* counter = engine::GameObject::Create("c")->AddComponent<Counter>();
    counter->n = &fixedSteps;
    // A frame of zero length gets the new counter going without moving the clock.
    RunFrames(1, 0.0);
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::Time::SetTimeScale(0.5f);
    const float start = engine::Time::time();
    fixedSteps = 0;
    RunSeconds(1.0);
    EXPECT_NEAR(engine::Time::time() - start, 0.5f, 1e-5f);
    // One second at half scale is 0.5 s of game time, and 0.5 / 0.02 gives 25 steps.
    EXPECT_EQ(fixedSteps, 25);
}

TEST_F(RoutineTest, StoppedByNameOrDeactivatedNeverResumes) {
    runner->StartRoutine("Ticker");
    RunFrames(3);
    const int before = runner->steps;
    // Without this the comparison below could pass with a ticker that had never run.
    EXPECT_GT(before, 0);
    runner->StopRoutine("Ticker");
    RunFrames(3);
    EXPECT_EQ(runner->steps, before);

    runner->StartRoutine("Ticker");
    RunFrames(2);
    const int running = runner->steps;
    // No frame runs between the two calls, so deactivation itself must end the routine, and
    // activating again must not bring it back.
    runner->gameObject()->SetActive(false);
    runner->gameObject()->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(runner->steps, running);
}

TEST_F(RoutineTest, AShutDownLetsGoOfAParentAwaitingAChildThatAwaitsAnOperation) {
    auto operation = std::make_shared<engine::AsyncOperation>();
    // A weak pointer watches without holding a share. The only strong one is moved into the
    // routine, so expiry proves that the routines let go.
    std::weak_ptr<engine::AsyncOperation> watched = operation;
    runner->StartRoutine(runner->AwaitChild(std::move(operation)));
    RunFrames(2);
    ASSERT_FALSE(watched.expired());
    engine::Routines::Reset();
    EXPECT_TRUE(watched.expired()) << "the two routines hold each other and the operation";
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutines) {
    runner->StartRoutine("Ticker");
    runner->SetEnabled(false);
    const int before = runner->steps;
    RunFrames(2);
    // One step for each frame: a disabled behaviour keeps its routines running, unlike a
    // deactivated object.
    EXPECT_EQ(runner->steps, before + 2);
}

TEST_F(RoutineTest, NestedRoutineResumesParentTheFrameItEnds) {
    runner->StartRoutine(runner->Parent());
    RunFrames(4);
    ASSERT_EQ(runner->trace.size(), 3u);
    // Keeps the part from '@' on. If the child ended in frame 7 this is "@7", and the parent's
    // entry must read "parent resumed@7".
    const std::string childEnd = runner->trace[1].substr(runner->trace[1].find('@'));
    EXPECT_EQ(runner->trace[2], "parent resumed" + childEnd);
}

TEST_F(RoutineTest, AwaitingAStartedRoutineResumesWhenItEnds) {
    auto child = runner->StartRoutine(runner->Wait(engine::WaitForSeconds(1), "child"));
    // A lambda's captures live in the closure and not in the coroutine frame, so the closure needs
    // a name and must last until the routine ends. Calling a temporary would leave the captures
    // dangling.
    auto waitForChild = [&]() -> engine::Routine {
        co_await child;
        runner->trace.push_back("after child@" + std::to_string(engine::Time::frameCount()));
    };
    runner->StartRoutine(waitForChild());
    RunSeconds(1.1);
    ASSERT_EQ(runner->trace.size(), 2u);
    EXPECT_EQ(runner->trace[0], "child");
}

TEST_F(RoutineTest, StoppedRoutineRunsItsScopeCleanup) {
    bool cleaned = false;
    auto h = runner->StartRoutine(runner->WithCleanup(&cleaned));
    RunFrames(2);
    EXPECT_FALSE(cleaned);
    // The cleanup has to happen within this call, as no frame runs before the check.
    runner->StopRoutine(h);
    EXPECT_TRUE(cleaned);
    EXPECT_FALSE(Has("never"));
}

TEST_F(RoutineTest, WaitUntilAndWhileAndEndOfFrame) {
    bool flag = false;
    // Both predicates read flag by reference on later frames, so setting it once ends both waits:
    // one wants it true, the other waits while it is false.
    runner->StartRoutine(runner->Wait(engine::WaitUntil([&] { return flag; }), "until"));
    runner->StartRoutine(runner->Wait(engine::WaitWhile([&] { return !flag; }), "while"));
    RunFrames(3);
    EXPECT_TRUE(runner->trace.empty());
    flag = true;
    RunFrames(1);
    EXPECT_TRUE(Has("until"));
    EXPECT_TRUE(Has("while"));
    runner->StartRoutine(runner->Wait(engine::WaitForEndOfFrame(), "eof"));
    RunFrames(1);
    EXPECT_TRUE(Has("eof"));
}

TEST_F(RoutineTest, InvokeFiresOnceAndCancelPreventsIt) {
    runner->Invoke("X", 2.0f);
    RunSeconds(1.9);
    EXPECT_TRUE(runner->trace.empty());
    RunSeconds(0.2);
    EXPECT_EQ(runner->trace, std::vector<std::string>{"X"});
    RunSeconds(5);
    EXPECT_EQ(runner->trace.size(), 1u);

    runner->Invoke("X", 2.0f);
    EXPECT_TRUE(runner->IsInvoking("X"));
    runner->CancelInvoke("X");
    // Longer than the 2 s delay, so a call that had survived the cancel would show up in the
    // trace.
    RunSeconds(3);
    EXPECT_EQ(runner->trace.size(), 1u);
}

TEST_F(RoutineTest, InvokeRepeatingFiresAtItsRate) {
    runner->InvokeRepeating("X", 1.0f, 0.5f);
    // Calls fall at 1.0, 1.5 and 2.0 s. The extra 0.01 s keeps the third off the very edge of the
    // run.
    RunSeconds(2.01);
    EXPECT_EQ(runner->trace.size(), 3u);
}

TEST_F(RoutineTest, StartingOnInactiveObjectLogsAndReturnsEmpty) {
    runner->gameObject()->SetActive(false);
    auto h = runner->StartRoutine("Ticker");
    EXPECT_FALSE(h);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(RoutineTest, ExceptionEndsRoutineWithLoggedException) {
    auto throwing = [&]() -> engine::Routine {
        // Waiting first makes the exception surface when the routine is resumed by the frame loop.
        co_await engine::NextFrame();
        throw std::runtime_error("boom");
    };
    runner->StartRoutine(throwing());
    RunFrames(2);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_EQ(engine::Routines::ActiveCount(), 0u);
}

// Values held by a routine's locals or captured by a wait's predicate are released exactly
// once, whether the routine runs to its end or returns early.
TEST_F(RoutineTest, LocalsAndCapturedValuesAreReleasedOnce) {
    auto held = std::make_shared<int>(7);
    // The pointer is passed as a parameter, not captured, so its share belongs to the coroutine
    // frame. The local and the predicate add shares of their own.
    auto until = [](std::shared_ptr<int> p) -> engine::Routine {
        std::shared_ptr<int> local = p;
        auto wait = engine::WaitUntil([local] { return *local == 7; });
        co_await wait;
        co_await engine::NextFrame();
    };
    auto early_return = [](std::shared_ptr<int> p, bool leave) -> engine::Routine {
        std::shared_ptr<int> local = p;
        co_await engine::NextFrame();
        // Leaves before the predicate below exists, so only the parameter and the local have
        // shares to give back.
        if (leave) co_return;
        auto wait = engine::WaitWhile([local] { return *local != 7; });
        co_await wait;
    };
    runner->StartRoutine(until(held));
    runner->StartRoutine(early_return(held, true));
    runner->StartRoutine(early_return(held, false));
    RunFrames(5);
    EXPECT_EQ(engine::Routines::ActiveCount(), 0u);
    // Only the test's own share is left. A leaked one would make the count higher, and a double
    // release would upset it the other way.
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
