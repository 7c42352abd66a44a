#pragma once
// A curve of keyframes evaluated by cubic Hermite segments.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;    // slope arriving at the key; infinite makes the segment before it a step
    float outTangent = 0.0f;   // slope leaving the key; infinite makes the segment after it a step

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
};

// Outside the keys' time span: hold the end value, repeat, or go back and forth.
enum class CurveWrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // 0 without keys; the single value with one key.
    float Evaluate(float time) const;

    // Index of the new key, or -1 when a key already sits at that time.
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    int AddKey(const Keyframe& key);
    // Replaces key index (re-sorted); the new index, or -1 when another key sits at that time.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    // Tangents of the key from its neighbours' slope; weight 0 is a Catmull-Rom style tangent.
    void SmoothTangents(int index, float weight);

    int length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

private:
    float WrapTime(float time) const;
    std::vector<Keyframe> keys_;
};

} // namespace engine
