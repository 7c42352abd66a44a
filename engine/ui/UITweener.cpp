/*
 * Advances a factor between 0 and 1 each frame, shapes it with an easing curve and hands the
 * result to OnUpdate. The sign of amountPerDelta_ is the direction of play, which Play, Toggle and
 * the ping-pong turn change. OnFrame waits out the delay, moves the factor, wraps or turns it by
 * style, and ends a once-style tween through Finish.
 */
#include "engine/ui/UITweener.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Four parabola pieces that meet near 1, so the curve climbs to 1 and then dips three times, less
// each time; 0.5 falls in the second piece and gives about 0.77.
float Bounce(float v) {
    if (v < 0.363636f) return 7.5685f * v * v;
    if (v < 0.727272f) { v -= 0.545454f; return 7.5625f * v * v + 0.75f; }
    if (v < 0.909090f) { v -= 0.818181f; return 7.5625f * v * v + 0.9375f; }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}

// Accumulated frame times miss exact ends by rounding; this much counts as arrived.
constexpr float kEndTolerance = 1e-4f;

} // namespace

float UITweener::Ease(Method method, bool steeper, float v) {
    v = Mathf::Clamp01(v);
    switch (method) {
        case Method::Linear: return v;
        case Method::EaseIn:
            v = 1.0f - std::sin(0.5f * Mathf::PI * (1.0f - v));
            return steeper ? v * v : v;
        case Method::EaseOut:
            v = std::sin(0.5f * Mathf::PI * v);
            if (steeper) { v = 1.0f - v; v = 1.0f - v * v; }
            return v;
        case Method::EaseInOut: {
            const float pi2 = Mathf::PI * 2.0f;
            v = v - std::sin(v * pi2) / pi2;
            // Squares each half towards its own end: 0.25 is about 0.091 after the sine step and
            // 0.017 after this one, while 0.5 stays 0.5.
            if (steeper) {
                v = v * 2.0f - 1.0f;
                float sign = Mathf::Sign(v);
                v = 1.0f - Mathf::Abs(v);
                v = 1.0f - v * v;
                v = sign * v * 0.5f + 0.5f;
            }
            return v;
        }
        case Method::BounceIn: return Bounce(v);
        case Method::BounceOut: return 1.0f - Bounce(1.0f - v);
    }
    return v;
}

float UITweener::amountPerDelta() {
    if (lastDuration_ != duration) {
        lastDuration_ = duration;
        amountPerDelta_ = duration > 0.0f ? Mathf::Abs(1.0f / duration) : 1000.0f;
    }
    return amountPerDelta_;
}

// A reused tween loses its style, receiver and listeners here, so they are set after this call.
// With no duration the end value is applied at once.
void UITweener::Restart(float d) {
    started_ = false;
    duration = d;
    factor_ = 0.0f;
    amountPerDelta_ = Mathf::Abs(amountPerDelta());
    style = Style::Once;
    eventReceiver = nullptr;
    callWhenFinished.clear();
    onFinished.Clear();
    SetEnabled(true);
    if (d <= 0.0f) {
        Sample(1.0f, true);
        Finish();
    }
}

void UITweener::Play(bool forward) {
    // Brings the rate up to date first, so that the next frame finds the duration unchanged and
    // keeps the sign set here.
    amountPerDelta_ = Mathf::Abs(amountPerDelta());
    if (!forward) amountPerDelta_ = -amountPerDelta_;
    SetEnabled(true);
}

void UITweener::Reset() {
    started_ = false;
    factor_ = amountPerDelta_ < 0.0f ? 1.0f : 0.0f;
    Sample(factor_, false);
}

void UITweener::Toggle() {
    amountPerDelta_ = factor_ > 0.0f ? -Mathf::Abs(amountPerDelta()) : Mathf::Abs(amountPerDelta());
    SetEnabled(true);
}

void UITweener::Sample(float factor, bool isFinished) { OnUpdate(Ease(method, steeperCurves, factor), isFinished); }

void UITweener::Finish() {
    // Disabled before the listeners run, so one of them may start the tween again; self is tested
    // afterwards because a listener may also destroy it.
    SetEnabled(false);
    Ref<UITweener> self(this);
    onFinished.Raise(this);
    if (self && eventReceiver && !callWhenFinished.empty())
        eventReceiver->SendMessage(callWhenFinished, Value(this), SendMessageOptions::DontRequireReceiver);
}

void UITweener::OnFrame() {
    float delta = ignoreTimeScale ? UpdateRealTimeDelta() : Time::deltaTime();
    float now = ignoreTimeScale ? Time::realtimeSinceStartup() : Time::time();
    if (!started_) {
        started_ = true;
        startTime_ = now + delay;
    }
    if (now < startTime_) return;
    factor_ += amountPerDelta() * delta;
    if (style == Style::Loop) {
        if (factor_ > 1.0f) factor_ -= std::floor(factor_);
    } else if (style == Style::PingPong) {
        // The overshoot is kept when turning: 1.2 becomes 0.8, and -0.2 becomes 0.2 at the other
        // end.
        if (factor_ > 1.0f) {
            factor_ = 1.0f - (factor_ - std::floor(factor_));
            amountPerDelta_ = -amountPerDelta_;
        } else if (factor_ < 0.0f) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            amountPerDelta_ = -amountPerDelta_;
        }
    }
    const bool ended = amountPerDelta_ > 0.0f ? factor_ >= 1.0f - kEndTolerance : factor_ <= kEndTolerance;
    if (style == Style::Once && ended) {
        factor_ = amountPerDelta_ > 0.0f ? 1.0f : 0.0f;
        Sample(factor_, true);
        Finish();
    } else {
        Sample(factor_, false);
    }
}

} // namespace engine
