#pragma once
// A shutter with two named clips: "Start" closes while back_Anim is true, "Finish" opens
// once it turns false; it destroys its root at the end of the opening clip.
#include <string>

#include "garage/ShutterClass.h"

class SceneTransation : public ShutterClass {
public:
    SceneTransation();

    std::string startAnim = "Start";
    std::string finishAnim = "Finish";
    int animDir = -1;            // 1 closing, 0 opening, -1 nothing started
    static bool firstTime;
    std::string currentState;

    int AnimDir() const { return back_Anim ? 1 : 0; }
    float speed() const;
    void Setspeed(float value);
    float normalizedTime() const;

    void backAnim() override;
    void Play() override;
    void Pause() override;
    void DestroyRoot() override;
    void StartLoading() override;

    static void ResetForTests() { firstTime = true; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    engine::AnimationState* State() const override;

private:
    void PlayClip(const std::string& name);

    engine::Ref<engine::Animation> _animation;
};
