// The behaviour stack frame by frame: pushes and pops, the wait against the time scale,
// behaviours by name and their failures, copies and the list of live stacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AIBehaviour.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::Value;

// Each routine logs its steps in trace, so a test can tell which behaviour ran in which frame. The
// pushes inside the routines go onto the same stack that is running them.
class Stack : public AIBehaviour {
public:
    std::vector<std::string> trace;   // "name:step" per step

    AIRoutine parent() {
        // The name has to be given first: tests read MethodName right after a push, before any
        // frame has run.
        co_await AIRoutine::Named{"parent"};
        trace.push_back("parent:1");
        // The child lands on top while this step is still running; the yield below ends the step,
        // and the parent resumes only after the child has gone.
        Push(child(2));
        co_yield 0;
        trace.push_back("parent:2");
    }
    AIRoutine child(int steps) {
        co_await AIRoutine::Named{"child"};
        for (int i = 1; i <= steps; ++i) {
            trace.push_back("child:" + std::to_string(i));
            // No yield after the last step, so child(2) is finished within its second frame and
            // costs no extra empty one.
            if (i < steps) co_yield 0;
        }
    }
    AIRoutine waiter(float seconds) {
        co_await AIRoutine::Named{"waiter"};
        // Only pushes the wait and returns at once; it is the yield that lets the wait run before
        // the next line.
        Wait(seconds);
        co_yield 0;
        trace.push_back("waited");
    }
    AIRoutine replacer() {
        co_await AIRoutine::Named{"replacer"};
        trace.push_back("replacer");
        // Drops the routine that is executing this very call, so its frame has to stay valid until
        // the yield below.
        ReplaceAll(child(1));
        co_yield 0;
        trace.push_back("replacer resumed");   // never: it was dropped
    }
};

class AIBehaviourStack : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The time scale is global, so it is set before each test and put back afterwards, or one
        // test's slow motion would leak into the next.
        engine::Time::SetTimeScale(1.0f);
        stack = engine::GameObject::Create("driver")->AddComponent<Stack>();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }
    void Frame(int n = 1) { RunFrames(n, 0.02); }
    Stack* stack = nullptr;
};

TEST_F(AIBehaviourStack, ChildRunsNextFrameAndParentResumesTheFrameAfterItsLastStep) {
    stack->Push(stack->parent());
    EXPECT_EQ(stack->Head->MethodName, "parent");
    EXPECT_EQ(stack->Head->GetArgsString(), "");
    // The parent pushes in frame 1, the child takes frames 2 and 3, the parent finishes in frame
    // 4, and frame 5 finds nothing to do.
    const std::vector<std::vector<std::string>> frames = {
        {"parent:1"}, {"child:1"}, {"child:2"}, {"parent:2"}, {}};
    for (const auto& expected : frames) {
        stack->trace.clear();
        Frame();
        EXPECT_EQ(stack->trace, expected);
    }
    EXPECT_FALSE(stack->HasJob());
    Frame();   // an empty stack's step does nothing
    EXPECT_TRUE(stack->trace.empty());
}

TEST_F(AIBehaviourStack, WaitCountsRealTimeTimesTheTimeScale) {
    struct Case { float seconds; float scale; int framesToEnd; int slack; };
    // A wait of 0 ends at its first step, any longer one takes two or more; 0.5 s at 0.02 s
    // frames takes about 26 steps, twice as many at half speed (float clock: within 2).
    for (const Case c : {Case{0.0f, 1.0f, 1, 0}, Case{-1.0f, 1.0f, 1, 0}, Case{0.01f, 1.0f, 3, 1},
                         Case{0.5f, 1.0f, 26, 2}, Case{0.5f, 0.5f, 52, 2}}) {
        SCOPED_TRACE(c.seconds);
        engine::Time::SetTimeScale(c.scale);
        // ReplaceAll rather than Push, so each case starts with the wait as the only entry.
        stack->ReplaceAll(stack->wait(c.seconds));
        int frames = 0;
        // The cap of 200 turns a wait that does not end into a failed check instead of a hang.
        while (stack->HasJob() && frames < 200) { Frame(); ++frames; }
        EXPECT_NEAR(frames, c.framesToEnd, c.slack);
        EXPECT_GE(frames, c.seconds > 0.0f ? 2 : 1);
    }
    engine::Time::SetTimeScale(0.0f);
    // The waiter pushes its own wait in its first step, hence the depth of 2 below.
    stack->Push(stack->waiter(0.5f));
    Frame(200);
    EXPECT_EQ(stack->Depth(), 2);   // the wait stands still while the scale is 0
    EXPECT_TRUE(stack->trace.empty());
    engine::Time::SetTimeScale(1.0f);
    // 27 frames of 0.02 s are 0.54 s, enough for the 0.5 s wait and the frame in which the waiter
    // resumes.
    Frame(27);
    EXPECT_EQ(stack->trace, std::vector<std::string>{"waited"});
    EXPECT_FALSE(stack->HasJob());
}

TEST_F(AIBehaviourStack, ReplaceOnEmptyDoesNothingReplaceAllPushes) {
    const Value half[] = {0.5f};
    EXPECT_EQ(stack->Replace("wait", half), nullptr);
    EXPECT_FALSE(stack->HasJob());
    ASSERT_NE(stack->ReplaceAll("wait", half), nullptr);
    EXPECT_EQ(stack->Depth(), 1);
    EXPECT_EQ(stack->Head->MethodName, "wait");
    EXPECT_EQ(stack->Head->GetArgsString(), "(0.5)");
    // Replace swaps the top entry, so unlike Push it leaves the depth at 1.
    ASSERT_NE(stack->Replace("wait", half), nullptr);
    EXPECT_EQ(stack->Depth(), 1);
    stack->Push(stack->child(1));
    stack->Pop();
    stack->Pop();
    stack->Pop();   // nothing on an empty stack
    EXPECT_FALSE(stack->HasJob());
}

TEST_F(AIBehaviourStack, PushByNameMatchesOnlyItsOwnTypesAndLogsOnlyFailedCreations) {
    DebugLogCapture debug;
    const Value two[] = {1.0f, 2.0f};
    // An int or a double is not converted to the float that wait takes, so these count as no
    // match.
    const Value asInt[] = {1};
    const Value asDouble[] = {1.0};
    const Value none[] = {Value()};
    EXPECT_EQ(stack->Push("wait", two), nullptr);
    // The span passes one float, a fitting argument list, so that only the unknown name can cause
    // the miss.
    EXPECT_EQ(stack->Push("sleep", std::span<const Value>(two, 1)), nullptr);
    EXPECT_EQ(stack->Push("wait", asInt), nullptr);
    EXPECT_EQ(stack->Push("wait", asDouble), nullptr);
    // A wrong count, name or type returns null silently; the empty Value below fails later, while
    // the behaviour is being created, and that is logged.
    EXPECT_EQ(debug.Total(), 0);
    EXPECT_EQ(stack->Push("wait", none), nullptr);
    EXPECT_FALSE(stack->HasJob());
    const auto entries = debug.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].message, "behaviour = wait args Count = 1");
    stack->Wait(0.25f);
    EXPECT_EQ(stack->Head->GetArgsString(), "(0.25)");
}

TEST_F(AIBehaviourStack, AStepReplacingTheWholeStackDropsItselfSafely) {
    // Lies under the replacer with three steps to go, to show that ReplaceAll drops the entries
    // below as well.
    stack->Push(stack->child(3));
    stack->Push(stack->replacer());
    Frame();
    EXPECT_EQ(stack->trace, std::vector<std::string>{"replacer"});
    ASSERT_EQ(stack->Depth(), 1);
    EXPECT_EQ(stack->Head->MethodName, "child");
    // The new child needs one frame; the other two would expose a dropped routine that still ran.
    Frame(3);
    EXPECT_EQ(stack->trace, (std::vector<std::string>{"replacer", "child:1"}));
    EXPECT_FALSE(stack->HasJob());
}

TEST_F(AIBehaviourStack, DisabledKeepsItsStackCopiesStartEmptyAllFollowsLife) {
    stack->Push(stack->child(2));
    stack->SetEnabled(false);
    // A disabled component takes no steps but keeps its entries, so the child later starts at step
    // 1.
    Frame(5);
    EXPECT_TRUE(stack->trace.empty());
    EXPECT_EQ(stack->Depth(), 1);
    stack->SetEnabled(true);
    Frame();
    EXPECT_EQ(stack->trace, std::vector<std::string>{"child:1"});

    ASSERT_EQ(AIBehaviour::all.size(), 1u);
    // The original's stack is not checked here; what matters is that the copy has none of its own
    // yet is listed in all.
    engine::GameObject* copy = engine::Instantiate(stack->gameObject());
    auto* copied = copy->GetComponent<Stack>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->HasJob());
    EXPECT_EQ(AIBehaviour::all.size(), 2u);
    engine::Destroy(copy);
    // The list is counted after a frame, which lets the destruction take effect.
    Frame();
    ASSERT_EQ(AIBehaviour::all.size(), 1u);
    EXPECT_EQ(AIBehaviour::all[0].get(), stack);
}

TEST_F(AIBehaviourStack, SteadyPushingReusesNodesAndFrames) {
    // One parent with its child takes exactly 4 frames, so every round ends with an empty stack.
    // The first three rounds fill the free lists.
    for (int i = 0; i < 3; ++i) { stack->Push(stack->parent()); Frame(4); }
    const std::size_t nodes = AIBehaviour::FreeNodes();
    const std::size_t frames = AIRoutine::FreeFrames();
    for (int i = 0; i < 10; ++i) { stack->Push(stack->parent()); Frame(4); }
    // A round that allocated instead of reusing would leave an extra node on the free list and
    // raise the count.
    EXPECT_EQ(AIBehaviour::FreeNodes(), nodes);
    EXPECT_EQ(AIRoutine::FreeFrames(), frames);
}

} // namespace
