#pragma once
// Game and real time as the frame loop advances them. The real clock is injectable:
// tests and headless runs drive a ManualClock, so nothing sleeps.
#include <memory>

namespace engine {

class RealClock {
public:
    virtual ~RealClock() = default;
    virtual double Now() const = 0;          // seconds, monotonic
};

class SystemClock : public RealClock {
public:
    double Now() const override;
};

class ManualClock : public RealClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }
private:
    double now_ = 0.0;
};

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();                // the fixed step inside a physics step
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeSinceLevelLoad();
    static int frameCount();                 // frames begun so far
    static bool inFixedTimeStep();

    // The frame loop's side.
    static void SetRealClock(std::shared_ptr<RealClock> clock);
    static RealClock& realClock();
    static void Reset();
    static void BeginFrame();                // reads the real clock, advances game time
    static bool NextFixedStep();             // true while the accumulator holds a step
    static void EndFixedSteps();
    static void EndFrame();
    static void MarkLevelLoaded();
};

} // namespace engine
