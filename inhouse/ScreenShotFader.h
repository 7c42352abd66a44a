#pragma once
// A screen transition from a still picture: freezes the game, captures the screen at the
// next repaint, then draws the picture over everything while it fades out, and removes its
// object when done. Both GUI events of a frame step the fade, so it ends in about half its
// duration.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Event.h"

namespace engine {
class Texture2D;
}

namespace QVStandardExt::ScreenTransitions {

class ScreenShotFader : public engine::Behaviour {
public:
    using ScreenShotTakenEvent = engine::Event<std::shared_ptr<engine::Texture2D>>;

    std::shared_ptr<engine::Texture2D> screenshot;
    float timeScale = 1.0f;
    float duration = 1.0f;
    float alpha = 1.0f;
    int oldAntiAliasingSettings = 0;
    bool doFading = false;
    ScreenShotTakenEvent OnScreenShotTaken;

    // A new object "ScreenShotFader" (kept across scene loads when asked) with the fader;
    // the game's time scale is 0 until the capture.
    static ScreenShotFader* Create(float duration, bool keepOnLevelLoad);

protected:
    void OnImmediateGui() override;

private:
    void Capture();
};

} // namespace QVStandardExt::ScreenTransitions
