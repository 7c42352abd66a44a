#pragma once
// Base of the tweens: moves a value from a start to an end over a duration with an easing
// method, once, looped or back and forth, after a delay, in game time or (ignoreTimeScale)
// in real time. A once-style tween that reaches its end disables itself, raises onFinished
// and sends callWhenFinished (with itself) to eventReceiver.
#include <string>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/IgnoreTimeScale.h"

namespace engine {

class UITweener : public IgnoreTimeScale {
public:
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
    enum class Style { Once, Loop, PingPong };
    enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };

    UITweener() = default;
    UITweener(const UITweener& o)
        : IgnoreTimeScale(o), method(o.method), style(o.style), steeperCurves(o.steeperCurves), delay(o.delay),
          duration(o.duration), ignoreTimeScale(o.ignoreTimeScale), tweenGroup(o.tweenGroup),
          eventReceiver(o.eventReceiver), callWhenFinished(o.callWhenFinished) {}

    Method method = Method::Linear;
    Style style = Style::Once;
    bool steeperCurves = false;
    float delay = 0.0f;
    float duration = 1.0f;
    bool ignoreTimeScale = true;
    int tweenGroup = 0;
    Ref<GameObject> eventReceiver;
    std::string callWhenFinished;
    Event<UITweener*> onFinished;

    float tweenFactor() const { return factor_; }
    Direction direction() const { return amountPerDelta_ < 0.0f ? Direction::Reverse : Direction::Forward; }
    float amountPerDelta();
    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Back to the start of the current direction.
    void Reset();
    void Toggle();
    // Applies an unclamped factor through the easing method.
    void Sample(float factor, bool isFinished);
    // The easing curve: 0..1 in, 0..1 out (bounces stay within).
    static float Ease(Method method, bool steeper, float t);

    // Adds or reuses a T on go and starts it from the beginning, forward, once.
    template <class T>
    static T* Begin(GameObject* go, float duration) {
        if (!go) return nullptr;
        T* t = go->GetComponent<T>();
        if (!t) t = go->AddComponent<T>();
        t->Restart(duration);
        return t;
    }

protected:
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    void OnFrame() override;
    void Restart(float duration);
    void Finish();

private:
    bool started_ = false;
    float startTime_ = 0.0f;
    float lastDuration_ = 0.0f;
    float amountPerDelta_ = 1.0f;
    float factor_ = 0.0f;
};

} // namespace engine
