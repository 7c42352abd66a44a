#pragma once
// A hidden double-tap: two clicks less than a second of game time apart load the
// "launcher" scene.
#include "engine/Behaviour.h"
#include "engine/canvas/CanvasEvents.h"

namespace QVStandardExt::HUD {

class LauncherLaunch : public engine::Behaviour, public engine::PointerClickHandler {
public:
    float lastClickTime = 0.0f;

    void OnPointerClick(const engine::PointerEvent& event) override;
};

} // namespace QVStandardExt::HUD
