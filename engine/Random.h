#pragma once
// Seedable pseudo-random numbers (xorshift128). RandomStream is one generator a subsystem can
// own; Random is the engine-wide one, replaceable for tests. Not thread-safe: one stream per thread.
#include <cstdint>

#include "engine/Color.h"
#include "engine/Quaternion.h"

namespace engine {

class RandomStream {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    };

    explicit RandomStream(int seed = 0) { InitState(seed); }
    virtual ~RandomStream() = default;
    RandomStream(const RandomStream&) = default;
    RandomStream& operator=(const RandomStream&) = default;

    // The same seed gives the same sequence.
    void InitState(int seed);
    State state() const { return state_; }
    void SetState(State s) { state_ = s; }

    // The next raw 32 bits; a test double may override it to script the sequence.
    virtual std::uint32_t NextUInt();

    float value();                         // 0..1, both ends included
    float Range(float min, float max);     // min..max, both ends included
    int Range(int min, int max);           // min..max-1 (min when equal; min down to max+1 when min > max)
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    Quaternion rotation();                 // uniformly distributed
    Quaternion rotationUniform() { return rotation(); }
    Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f, float saturationMax = 1.0f,
                   float valueMin = 0.0f, float valueMax = 1.0f, float alphaMin = 1.0f, float alphaMax = 1.0f);

private:
    State state_;
};

class Random {
public:
    static void InitState(int seed) { Stream().InitState(seed); }
    static RandomStream::State state() { return Stream().state(); }
    static void SetState(RandomStream::State s) { Stream().SetState(s); }

    static float value() { return Stream().value(); }
    static float Range(float min, float max) { return Stream().Range(min, max); }
    static int Range(int min, int max) { return Stream().Range(min, max); }
    static Vector3 insideUnitSphere() { return Stream().insideUnitSphere(); }
    static Vector2 insideUnitCircle() { return Stream().insideUnitCircle(); }
    static Vector3 onUnitSphere() { return Stream().onUnitSphere(); }
    static Quaternion rotation() { return Stream().rotation(); }
    static Quaternion rotationUniform() { return Stream().rotationUniform(); }
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                          float alphaMin = 1.0f, float alphaMax = 1.0f) {
        return Stream().ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, alphaMin, alphaMax);
    }

    // The engine-wide stream: seeded from the system at first use unless InitState is called.
    static RandomStream& Stream();
    // Replaces the engine-wide stream (not owned; nullptr restores the built-in one).
    static void SetStream(RandomStream* stream);
};

} // namespace engine
