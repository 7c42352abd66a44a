/*
 * Advances a factor by time and turns it into eased progress for a subclass. Step waits out the
 * delay, adds speed times delta and wraps, reflects or finishes according to style; Sample then
 * clamps, eases, applies the curve and calls OnUpdate. The sign of mAmountPerDelta is the playing
 * direction, shared by Play, Toggle, Reset and Finish.
 */
#include "inhouse/InhouseUITweener.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Value.h"

namespace QVStandardExt {
namespace {
constexpr float kPi = 3.14159265358979323846f;
}

engine::AnimationCurve UITweener::IdentityCurve() {
    return engine::AnimationCurve({engine::Keyframe(0.0f, 0.0f, 0.0f, 1.0f), engine::Keyframe(1.0f, 1.0f, 1.0f, 0.0f)});
}

float UITweener::amountPerDelta() {
    // Recomputed only when duration differs from the last one seen, which keeps a reversed sign
    // between frames. A duration of 2 gives 0.5 per second.
    if (mDuration != duration) {
        mDuration = duration;
        mAmountPerDelta = duration > 0.0f ? std::abs(1.0f / duration) : 1000.0f;
    }
    return mAmountPerDelta;
}

AnimationOrTween::Direction UITweener::direction() const {
    return mAmountPerDelta < 0.0f ? AnimationOrTween::Direction::Reverse : AnimationOrTween::Direction::Forward;
}

void UITweener::OnStart() { Step(); }
void UITweener::OnFrame() { Step(); }
// Makes the delay run again after reactivation; mFactor is kept, so the tween resumes where it
// stopped.
void UITweener::OnDeactivated() { mStarted = false; }

void UITweener::Step() {
    const float delta = ignoreTimeScale ? UpdateRealTimeDelta() : engine::Time::deltaTime();
    const float now = ignoreTimeScale ? mRt : engine::Time::time();
    if (!mStarted) {
        mStarted = true;
        mStartTime = now + delay;
    }
    if (now < mStartTime) return;
    mFactor += amountPerDelta() * delta;
    switch (style) {
        case Style::Once:
            if (mFactor > 1.0f || mFactor < 0.0f) Finish();
            else Sample(mFactor, false);
            return;
        case Style::Loop:
            if (mFactor > 1.0f) mFactor -= std::floor(mFactor);
            break;
        case Style::PingPong:
            if (mFactor > 1.0f) {
                // Reflects the overshoot instead of cutting it off: 1.2 becomes 0.8 and the
                // direction turns backward.
                mFactor = 1.0f - (mFactor - std::floor(mFactor));
                mAmountPerDelta = -mAmountPerDelta;
            } else if (mFactor < 0.0f) {
                mFactor = -mFactor;
                mFactor -= std::floor(mFactor);
                mAmountPerDelta = -mAmountPerDelta;
            }
            break;
    }
    Sample(mFactor, false);
}

void UITweener::Finish() {
    // Either callback may destroy this tweener, so the reference is tested after each one before
    // members are touched again.
    engine::Ref<UITweener> self(this);
    mFactor = engine::Mathf::Clamp01(mFactor);
    Sample(mFactor, true);
    if (onFinished) onFinished(this);
    if (!self) return;
    if (eventReceiver && !callWhenFinished.empty())
        eventReceiver->SendMessage(callWhenFinished, engine::Value(this), engine::SendMessageOptions::DontRequireReceiver);
    if (!self) return;
    // Disables only if still at the end it was heading for; a callback that called Play(false) at
    // factor 1 has turned the sign and keeps running.
    if ((mFactor == 1.0f && mAmountPerDelta > 0.0f) || (mFactor == 0.0f && mAmountPerDelta < 0.0f)) SetEnabled(false);
}

void UITweener::Sample(float factor, bool isFinished) {
    float f = factor < 0.0f ? 0.0f : std::min(factor, 1.0f);
    switch (method) {
        case Method::EaseIn:
            f = 1.0f - std::sin(0.5f * kPi * (1.0f - f));
            if (steeperCurves) f *= f;
            break;
        case Method::EaseOut:
            f = std::sin(0.5f * kPi * f);
            if (steeperCurves) { f = 1.0f - f; f = 1.0f - f * f; }
            break;
        case Method::EaseInOut:
            f = f - std::sin(2.0f * kPi * f) / (2.0f * kPi);
            if (steeperCurves) {
                // Steepens each half around the middle: an input of 0.25 is eased to about 0.091,
                // and this takes it to about 0.017.
                float v = 2.0f * f - 1.0f;
                const float s = v < 0.0f ? -1.0f : 1.0f;
                v = 1.0f - std::abs(v);
                v = 1.0f - v * v;
                f = s * v * 0.5f + 0.5f;
            }
            break;
        case Method::BounceIn: f = BounceLogic(f); break;
        case Method::BounceOut: f = 1.0f - BounceLogic(1.0f - f); break;
        default: break;
    }
    if (animationCurve.length() > 0) f = animationCurve.Evaluate(f);
    OnUpdate(f, isFinished);
}

// Four parabolas: the first climbs to about 1, the others dip to 0.75, 0.9375 and 0.984375 before
// ending at 1.
float UITweener::BounceLogic(float v) {
    if (v < 0.363636f) return 7.5685f * v * v;
    if (v < 0.727272f) { v -= 0.545454f; return 7.5625f * v * v + 0.75f; }
    if (v < 0.90909f) { v -= 0.818181f; return 7.5625f * v * v + 0.9375f; }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}

void UITweener::Play(bool forward) {
    // amountPerDelta() must run before the sign is set, or a changed duration would make the next
    // Step recompute it as forward. The factor is not rewound.
    mAmountPerDelta = std::abs(amountPerDelta());
    if (!forward) mAmountPerDelta = -mAmountPerDelta;
    SetEnabled(true);
    Step();
}

void UITweener::Reset() {
    mStarted = false;
    mFactor = mAmountPerDelta < 0.0f ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void UITweener::Toggle() {
    mAmountPerDelta = mFactor > 0.0f ? -std::abs(amountPerDelta()) : std::abs(amountPerDelta());
    SetEnabled(true);
}

void UITweener::FinishIfInstant() {
    if (duration > 0.0f) return;
    // Goes straight to Sample, so onFinished and the event receiver are not notified of an instant
    // tween.
    Sample(1.0f, true);
    SetEnabled(false);
}

} // namespace QVStandardExt
