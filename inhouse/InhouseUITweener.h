#pragma once
// Base of the in-house tweeners: moves a factor from 0 to 1 over duration with an easing
// method and an optional curve, played once, looped or ping-ponged, after a delay, in real
// or game time. Subclasses apply the factor to their value in OnUpdate.
#include <functional>
#include <string>

#include "core/QVStandardExtUtiles.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "inhouse/InhouseIgnoreTimeScale.h"

namespace AnimationOrTween {
enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };
}

namespace QVStandardExt {

class UITweener : public IgnoreTimeScale {
public:
    enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };
    using OnFinished = std::function<void(UITweener*)>;

    OnFinished onFinished;
    Method method = Method::Linear;
    Style style = Style::Once;
    engine::AnimationCurve animationCurve = IdentityCurve();
    bool ignoreTimeScale = true;
    float delay = 0.0f;
    float duration = 1.0f;
    bool steeperCurves = false;
    int tweenGroup = 0;
    engine::Ref<engine::GameObject> eventReceiver;
    std::string callWhenFinished;

    // Factor change per second; a changed duration restarts the direction forward.
    float amountPerDelta();
    float tweenFactor() const { return mFactor; }
    AnimationOrTween::Direction direction() const;

    void Sample(float factor, bool isFinished);
    void Play(bool forward);
    void Reset();
    void Toggle();
    static float BounceLogic(float v);
    static engine::AnimationCurve IdentityCurve();

    // The T on the object (added when absent), restarted forward from 0 with its finished
    // notices cleared; method, delay, timing and steeperCurves are kept.
    template <class T>
    static T* Begin(engine::GameObject* object, float duration);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDeactivated() override;
    virtual void OnUpdate(float factor, bool isFinished) {}
    // Applies the end at once and disables itself when duration is 0 or less.
    void FinishIfInstant();

    bool mStarted = false;
    float mStartTime = 0.0f;
    float mDuration = 0.0f;
    float mAmountPerDelta = 1.0f;
    float mFactor = 0.0f;

private:
    void Step();
    void Finish();
};

template <class T>
T* UITweener::Begin(engine::GameObject* object, float duration) {
    T* comp = UTILES::GetOrAdd<T>(object);
    if (!comp) return nullptr;
    comp->mStarted = false;
    comp->duration = duration;
    comp->mFactor = 0.0f;
    comp->mAmountPerDelta = std::abs(comp->mAmountPerDelta);
    comp->style = Style::Once;
    comp->animationCurve = IdentityCurve();
    comp->eventReceiver.Reset();
    comp->callWhenFinished.clear();
    comp->onFinished = nullptr;
    comp->SetEnabled(true);
    return comp;
}

} // namespace QVStandardExt
