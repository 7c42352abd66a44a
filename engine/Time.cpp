/*
 * Keeps the frame clock and decides how many fixed steps each frame runs. BeginFrame measures real
 * time, then caps and scales it into game time and adds that to an accumulator; the loop then
 * calls NextFixedStep until it returns false, each true paying for one step. While a step is in
 * progress, time and deltaTime report the fixed clock instead of the frame's.
 */
#include "engine/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

struct TimeState {
    std::shared_ptr<RealClock> clock = std::make_shared<SystemClock>();
    double startReal = 0.0;
    double lastReal = 0.0;
    bool started = false;
    double time = 0.0;
    double delta = 0.0;
    double unscaledTime = 0.0;
    double unscaledDelta = 0.0;
    double fixedDelta = 0.02;
    double fixedTime = 0.0;
    // Game time not yet consumed by fixed steps; the remainder carries over to the next frame.
    double accumulator = 0.0;
    double timeScale = 1.0;
    double maxDelta = 1.0 / 3.0;
    double levelLoadTime = 0.0;
    int frameCount = 0;
    bool inFixed = false;
    int fixedStepsThisFrame = 0;
};

TimeState& S() {
    static TimeState state;
    return state;
}

// Accumulated sums drift by a few ulps; a step that is due within this margin runs.
constexpr double kStepEpsilon = 1e-9;

} // namespace

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float Time::time() {
    const TimeState& s = S();
    return static_cast<float>(s.inFixed ? s.fixedTime : s.time);
}
double Time::timeAsDouble() {
    const TimeState& s = S();
    return s.inFixed ? s.fixedTime : s.time;
}
float Time::deltaTime() {
    const TimeState& s = S();
    return static_cast<float>(s.inFixed ? s.fixedDelta : s.delta);
}
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(S().unscaledDelta); }
float Time::fixedDeltaTime() { return static_cast<float>(S().fixedDelta); }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero and negative steps are ignored: NextFixedStep could not use up the accumulator with
    // them and would keep returning true.
    if (seconds > 0.0f) S().fixedDelta = static_cast<double>(seconds);
}
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
float Time::timeScale() { return static_cast<float>(S().timeScale); }
// Negative scales become 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0, static_cast<double>(scale)); }
float Time::maximumDeltaTime() { return static_cast<float>(S().maxDelta); }
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0.0f) S().maxDelta = static_cast<double>(seconds);
}
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
    auto& s = S();
    return s.started ? s.clock->Now() - s.startReal : 0.0;
}
float Time::timeSinceLevelLoad() { return static_cast<float>(S().time - S().levelLoadTime); }
int Time::frameCount() { return S().frameCount; }
bool Time::inFixedTimeStep() { return S().inFixed; }

// Null selects the system clock. The origin and last reading restart on the new clock, so the next
// frame's delta doesn't mix readings from two clocks.
void Time::SetRealClock(std::shared_ptr<RealClock> clock) {
    auto& s = S();
    s.clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
    s.started = true;
    s.startReal = s.clock->Now();
    s.lastReal = s.startReal;
}

RealClock& Time::realClock() { return *S().clock; }

void Time::Reset() {
    // Held here because the assignment below replaces the state's own clock; a custom clock thus
    // survives the reset.
    auto clock = S().clock;
    S() = TimeState{};
    SetRealClock(clock);
}

void Time::BeginFrame() {
    auto& s = S();
    if (!s.started) SetRealClock(s.clock);
    const double now = s.clock->Now();
    // A clock that steps backwards gives a zero delta.
    const double realDelta = std::max(0.0, now - s.lastReal);
    s.lastReal = now;
    s.unscaledDelta = realDelta;
    s.unscaledTime += realDelta;
    // The cap comes before the scale and doesn't touch unscaled time: 0.5 real seconds at scale 2
    // with a cap of 1/3 gives a delta of about 0.667, while unscaledDelta stays 0.5.
    s.delta = std::min(realDelta, s.maxDelta) * s.timeScale;
    s.time += s.delta;
    s.accumulator += s.delta;
    s.fixedStepsThisFrame = 0;
    ++s.frameCount;
}

// With 0.05 accumulated and a step of 0.02, two calls return true, leaving 0.03 and then 0.01; the
// third returns false and the 0.01 waits for the next frame.
bool Time::NextFixedStep() {
    auto& s = S();
    if (s.timeScale <= 0.0 || s.accumulator + kStepEpsilon < s.fixedDelta) {
        s.inFixed = false;
        return false;
    }
    // A step let through by the epsilon margin may cost slightly more than is left, so the result
    // is held at 0.
    s.accumulator = std::max(0.0, s.accumulator - s.fixedDelta);
    s.fixedTime += s.fixedDelta;
    s.inFixed = true;
    ++s.fixedStepsThisFrame;
    return true;
}

// NextFixedStep clears the flag itself when it returns false; this covers a loop that stops
// earlier.
void Time::EndFixedSteps() { S().inFixed = false; }

void Time::EndFrame() {}

void Time::MarkLevelLoaded() { S().levelLoadTime = S().time; }

} // namespace engine
