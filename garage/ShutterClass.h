#pragma once
// A screen-covering door driven by the default clip of its animation. It closes by itself;
// backAnim opens it again, and with back_Anim false it destroys its root on reaching an end.
// At time scale 0 it advances in real time, so a transition never freezes.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Animation;
class AnimationState;
}

class ShutterClass : public engine::Behaviour {
public:
    ShutterClass();

    engine::AnimationState* shutterState = nullptr;
    bool animFinished = false;
    float animSpeed = 1.0f;
    float lastRealTime = 0.0f;
    bool back_Anim = false;
    engine::Ref<engine::GameObject> ShutterHintObject;
    float lastSpeed = 1.0f;
    static bool firstTime;

    engine::Animation* animation();
    bool isPaused() const;
    void SetisPaused(bool paused);
    float position() const;
    void Setposition(float seconds);

    virtual void backAnim();
    virtual void Play();
    virtual void Pause();
    virtual void DestroyRoot();
    // Clip events.
    virtual void StartLoading();
    void OnButtonsAnimationPlay();

    static void ResetForTests() { firstTime = true; }

protected:
    void OnCreate() override;
    void OnFrame() override;

    // The state the properties work on; null once the animation is gone.
    virtual engine::AnimationState* State() const;
    void DestroyHint();
    // Starts the root's level load and pauses; true when the root has a loader.
    bool LoadRootLevel();

private:
    engine::Ref<engine::Animation> _animation;
};
