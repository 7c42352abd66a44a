// The action base: seek state machine, debug text, time strings and size estimates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/Debug.h"
#include "replay/GameAction.h"
#include "replay/GameSessionUtil.h"
#include "support/LogCapture.h"

namespace {

// Records the hooks the seek step calls, as "S+", "E-", "I+0.5".
class RecordingAction : public GameAction {
public:
    std::vector<std::string> calls;
    bool throwOnStart = false;

    // Throws before it records, so a failed start leaves no entry in calls.
    void Start(GameSession*, bool forward) override {
        if (throwOnStart) throw std::runtime_error("start failed");
        calls.push_back(forward ? "S+" : "S-");
    }
    void End(GameSession*, bool forward) override { calls.push_back(forward ? "E+" : "E-"); }
    void Interpolate(GameSession*, bool forward, float t) override {
        // The fraction is written with the replay's own float format, so a whole 0 reads "0" and
        // not "0.000000".
        calls.push_back(std::string(forward ? "I+" : "I-") + GameSessionUtil::FormatFloat(t));
    }
};

// One seek: its direction and time, the hooks it must call in order, and both flags as they must
// stand afterwards.
struct SeekStep {
    bool forward;
    float now;
    std::vector<std::string> calls;
    bool startCalled;
    bool endCalled;
};

// One action goes through all the steps, so each step starts from the flags the one before left
// and their order matters. The recorded calls are cleared before each seek, so a step sees just
// its own hooks.
void RunSeeks(float start, float end, const std::vector<SeekStep>& steps) {
    RecordingAction action;
    action.TimeStart = start;
    action.TimeEnd = end;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const SeekStep& s = steps[i];
        action.calls.clear();
        // Seek works on the caller's clock variable, so it gets a local copy and the table stays
        // as it was.
        float now = s.now;
        action.Seek(nullptr, s.forward, now);
        EXPECT_EQ(action.calls, s.calls) << "step " << i;
        EXPECT_EQ(action.startCalled, s.startCalled) << "step " << i;
        EXPECT_EQ(action.endCalled, s.endCalled) << "step " << i;
    }
}

// Start and end are the same moment, so there is no span to divide by and no fraction to compute.
// Reaching the time counts in both directions.
TEST(GameActionSeek, InstantAction) {
    RunSeeks(2.0f, 2.0f,
             {
                 {true, 1.0f, {}, false, false},             // before: nothing
                 {true, 2.0f, {"S+", "E+"}, true, true},     // at the time: start then end, no interpolation
                 {true, 5.0f, {}, true, true},               // past again: nothing repeated
                 {false, 3.0f, {}, true, true},              // backward but still after it
                 {false, 2.0f, {"E-", "S-"}, false, false},  // back to its time: end undone, then start
                 {false, 1.0f, {}, false, false},
             });
}

// The fraction is (now - 2) / (4 - 2): 0.5 at 3 and 0.75 at 3.5. The same value is used going
// backward; only the sign passed to the hook changes.
TEST(GameActionSeek, TimedAction) {
    RunSeeks(2.0f, 4.0f,
             {
                 {true, 1.0f, {}, false, false},
                 {true, 3.0f, {"S+", "I+0.5"}, true, false},
                 {true, 3.5f, {"I+0.75"}, true, false},
                 {true, 4.0f, {"E+"}, true, true},            // at the end: no interpolation
                 {true, 9.0f, {}, true, true},
                 {false, 3.0f, {"E-", "I-0.5"}, true, false}, // back inside: start stays done
                 {false, 2.0f, {"S-", "I-0"}, false, false},  // back to the start
                 {false, 1.0f, {}, false, false},
             });
}

TEST(GameActionSeek, ForwardJumpOverTheWholeSpanStartsAndEnds) {
    // A single step can cross both ends. Going back undoes them in the opposite order, so an end
    // is undone before the start it was built on.
    RunSeeks(2.0f, 4.0f, {{true, 10.0f, {"S+", "E+"}, true, true}, {false, 0.0f, {"E-", "S-"}, false, false}});
}

TEST(GameActionSeek, NaNTimesAreNeverStarted) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every ordered comparison with NaN is false, so no time counts as reached, whether the NaN is
    // in the action's times or in the clock.
    RunSeeks(nan, nan, {{true, 5.0f, {}, false, false}, {false, 0.0f, {}, false, false}});
    RunSeeks(1.0f, 3.0f, {{true, nan, {}, false, false}});
}

TEST(GameActionSeek, FailureInsideIsLoggedAndFlagsKeepWhatTheyReached) {
    // Logging is switched on for this test and off again at its end, since the switch is static
    // and would carry over.
    Debug::Enable = true;
    LogCapture log;
    RecordingAction action;
    action.TimeStart = 1.0f;
    action.TimeEnd = 1.0f;
    action.throwOnStart = true;
    float now = 2.0f;
    action.Seek(nullptr, true, now);
    // The flag is set after the hook returns. A start that throws therefore leaves it false, and
    // the end is not tried in that step.
    EXPECT_FALSE(action.startCalled);
    EXPECT_FALSE(action.endCalled);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_TRUE(log.Contains("start failed"));
    Debug::Enable = false;
}

TEST(GameActionSeek, ClockIsReadAfterEachHook) {
    // A start that moves the clock past the end makes the same step end the action.
    struct Mover : GameAction {
        float* clock = nullptr;
        int ends = 0;
        void Start(GameSession*, bool) override { *clock = 10.0f; }
        void End(GameSession*, bool) override { ++ends; }
    } action;
    // At 2 the action, which runs from 1 to 5, would normally only start and interpolate. Its
    // start moves this same variable to 10, and the check for the end then sees 10.
    float now = 2.0f;
    action.clock = &now;
    action.TimeStart = 1.0f;
    action.TimeEnd = 5.0f;
    action.Seek(nullptr, true, now);
    EXPECT_EQ(action.ends, 1);
}

TEST(GameActionText, BaseDebugTextAndCopySharing) {
    auto base = std::make_shared<GameAction>();
    base->TimeStart = 1.5f;
    base->TimeEnd = 0.2f;
    EXPECT_EQ(base->WriteDebug(), "GameAction TypeId == 0 : TimeStart == 1.5, TimeEnd == 0.2, ");
    EXPECT_EQ(base->GetMemSize(), 10);
    // Compares the pointers, so a change made through the copy would show in the original.
    EXPECT_EQ(base->Copy(), base);   // the base type is shared, not copied
}

TEST(GameSessionUtilTest, SecondsToTimeString) {
    // The seconds are not padded to two digits, so 5 s reads 0:5, and fractions are cut off: 65.9
    // becomes 65 and so 1:5.
    EXPECT_EQ(GameSessionUtil::SecondsToTimeString(5), "0:5");
    EXPECT_EQ(GameSessionUtil::SecondsToTimeString(150), "2:30");
    EXPECT_EQ(GameSessionUtil::SecondsToTimeString(65.9f), "1:5");
    EXPECT_EQ(GameSessionUtil::SecondsToTimeString(0.99f), "0:0");
    EXPECT_EQ(GameSessionUtil::SecondsToTimeString(std::nanf("")), "0:0");
    // A value too large for an int is held at 2147483647, which is 35791394 minutes and 7 seconds.
    // NaN counts as 0.
    EXPECT_EQ(GameSessionUtil::SecondsToTimeString(1e30f), "35791394:7");
}

TEST(GameSessionUtilTest, SizeEstimates) {
    // A text counts one byte for its prefix plus its length, however long it is, so these are
    // estimates and not the encoded sizes.
    EXPECT_EQ(GameSessionUtil::GetMemSize(std::string()), 1);
    EXPECT_EQ(GameSessionUtil::GetMemSize(std::string("abc")), 4);
    EXPECT_EQ(GameSessionUtil::GetMemSize(std::string(200, 'a')), 201);   // encoded it is 202
    // The car is outside the basic plane and takes two UTF-16 units, so the units are Z, o, ë, the
    // space and two more.
    EXPECT_EQ(GameSessionUtil::GetMemSize(std::string("Zoë 🚗")), 1 + 6);  // UTF-16 units, not 9 bytes
    // A byte array counts four bytes on top of its contents.
    EXPECT_EQ(GameSessionUtil::GetMemSize(std::vector<std::uint8_t>(5)), 9);
    EXPECT_EQ(GameSessionUtil::GetMemSize(engine::Vector3()), 12);
    EXPECT_EQ(GameSessionUtil::GetMemSize(engine::Quaternion()), 16);
    EXPECT_EQ(GameSessionUtil::GetMemSize(std::uint16_t{1}), 2);
    EXPECT_EQ(GameSessionUtil::GetMemSize(2.0), 8);

    Debug::Enable = true;
    LogCapture log;
    // A property value counts as the type it holds. The empty value and the byte have no known
    // size: they count 0 and each writes one log line, which is why the count goes from 0 to 2.
    EXPECT_EQ(GameSessionUtil::GetMemSize(PropertyValue(std::int32_t{1})), 4);
    EXPECT_EQ(GameSessionUtil::GetMemSize(PropertyValue(true)), 1);
    EXPECT_EQ(GameSessionUtil::GetMemSize(PropertyValue(std::string("ab"))), 3);
    EXPECT_EQ(GameSessionUtil::GetMemSize(PropertyValue(1.0)), 8);
    EXPECT_EQ(log.CountContaining("Unknown size"), 0);
    EXPECT_EQ(GameSessionUtil::GetMemSize(PropertyValue()), 0);
    EXPECT_EQ(GameSessionUtil::GetMemSize(PropertyValue(std::uint8_t{1})), 0);
    EXPECT_EQ(log.CountContaining("Unknown size"), 2);
    Debug::Enable = false;
}

} // namespace
