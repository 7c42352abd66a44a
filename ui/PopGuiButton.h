#pragma once
// A close button: plays the screen's opening animations backwards (or tells its animators to
// play "Exit"), then pops the screen. While the game is paused the animations are stepped by
// hand and the screen closes after 0.6 s of real time.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Animation;
class Animator;
}

class PopGuiButton : public engine::Behaviour {
public:
    PopGuiButton();
    PopGuiButton(const PopGuiButton&) = default;

    static constexpr float kRealTimeClose = 0.6f;

    float startTime = 0.0f;
    bool update = false;
    std::vector<engine::Ref<engine::Animation>> anims;
    std::vector<engine::Ref<engine::Animator>> animators;
    float animationTime = -1.0f;

    void OnClick();
    void Close();

protected:
    void OnFrame() override;
};
