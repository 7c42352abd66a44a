#pragma once
// A HUD element that scrubs a clip of its object's animation component by hand: forwards
// to its end when shown, backwards to its start when hidden, then switched off. Without
// the component or the clip (logged once) it switches on and off at once.
#include <string>

#include "engine/Ref.h"
#include "inhouse/HUDAnimController.h"

namespace engine {
class Animation;
class AnimationState;
}

namespace QVStandardExt::HUD {

class AnimatedActiveHUDController : public HUDAnimController {
public:
    std::string showAnimation;

    engine::AnimationState* animState();
    bool fullVisible();

protected:
    void OnActivated() override;
    void OnFrame() override;
    void VisibilityChanged() override;

private:
    engine::Ref<engine::Animation> animation_;
    engine::AnimationState* animState_ = nullptr;
    bool loggedMissing_ = false;
};

} // namespace QVStandardExt::HUD
