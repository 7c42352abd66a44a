/*
 * Evaluates a curve through time-sorted keyframes and edits its keys. SetKeys sorts what the
 * constructors and factories hand over, and AddKey and MoveKey insert in place, because Evaluate
 * finds its segment by binary search and relies on that order. Evaluate first folds the time into
 * the key span with WrapTime, then blends the two surrounding keys in Hermite.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/Mathf.h"

namespace engine {
namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    const float dt = k1.time - k0.time;
    // A step holds the left value up to the next key. The dt test also keeps the division below
    // from seeing zero.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent) || dt <= 0.0f) return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per unit of time, so they are scaled by the segment length to match s,
    // which runs from 0 to 1. With flat tangents, values 0 and 10 and s = 0.25, the weight of k1
    // is 0.15625 and the result 1.5625.
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * m0 +
           (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * m1;
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Keys with equal times are kept, in the order given.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    keys_ = std::move(keys);
}

// Needs at least one key. Times inside the span pass through unchanged, whatever the wrap modes.
float AnimationCurve::WrapTime(float time) const {
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float span = end - start;
    const CurveWrapMode mode = time < start ? preWrapMode : (time > end ? postWrapMode : CurveWrapMode::Clamp);
    if (span <= 0.0f || mode == CurveWrapMode::Clamp) return Mathf::Clamp(time, start, end);
    if (mode == CurveWrapMode::Loop) return start + Mathf::Repeat(time - start, span);
    return start + Mathf::PingPong(time - start, span);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN compares false with everything, so it would slip past the range checks below.
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    time = WrapTime(time);
    // Past these two checks the time lies strictly between the end keys, so the search result has
    // a key before it and is never end().
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after time; the segment runs from the one before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), ByTime);
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (at != keys_.end() && at->time == key.time) return -1;
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

// Looks for a clash before erasing, so a refused move leaves the curve as it was. With keys at 0,
// 1 and 2, moving index 0 to time 1.5 returns 1.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    for (int i = 0; i < length(); ++i) {
        if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) return -1;
    }
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length() || length() < 2) return;
    const auto i = static_cast<std::size_t>(index);
    // An end key stands in for its missing neighbour, which gives a one-sided slope.
    const Keyframe& prev = keys_[i > 0 ? i - 1 : i];
    const Keyframe& next = keys_[i + 1 < keys_.size() ? i + 1 : i];
    const float dt = next.time - prev.time;
    float slope = dt > 0.0f ? (next.value - prev.value) / dt : 0.0f;
    // Neighbours (0, 0) and (2, 4) give slope 2; weight 0.5 halves it to 1 and weight 1 flattens
    // the key.
    slope *= 1.0f - Mathf::Clamp01(weight);
    keys_[i].inTangent = slope;
    keys_[i].outTangent = slope;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero; the single key keeps valueStart and drops valueEnd.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Flat tangents at both ends make the curve start and stop gently.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value, 0.0f, 0.0f), Keyframe(timeEnd, value, 0.0f, 0.0f)});
}

} // namespace engine
