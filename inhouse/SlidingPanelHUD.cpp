/*
 * Holds the part sliding panels share: working out the position off screen, and swapping the show
 * and hide routines so that one runs at a time.
 */
#include "inhouse/SlidingPanelHUD.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace QVStandardExt::HUD {

engine::Vector2 SlidingPanelHUD::ScreenOut(int side, float width, float height) {
    switch (side) {
        case 0: return {0.0f, height};
        case 1: return {width, 0.0f};
        case 2: return {0.0f, -height};
        default: return {-width, 0.0f};
    }
}

// The cached value is reused until it is zero again, so a later change of entryPosition has no
// effect before a reset.
engine::Vector2 SlidingPanelHUD::SideOut() {
    if (_outPostion == engine::Vector2(0.0f, 0.0f))
        _outPostion = ScreenOut(static_cast<int>(entryPosition), static_cast<float>(engine::Screen::width()),
                                static_cast<float>(engine::Screen::height()));
    return _outPostion;
}

void SlidingPanelHUD::VisibilityChanged() {
    // Stopped first, or the old slide's routine would go on beside the new one.
    if (animRoutine) StopRoutine(animRoutine);
    animRoutine = engine::RoutineHandle();
    if (visible) {
        gameObject()->SetActive(true);
        animRoutine = StartRoutine(ShowRoutine());
    } else if (gameObject()->activeInHierarchy()) {
        animRoutine = StartRoutine(HideRoutine());
    }
}

// Forgets the handle, so the next visibility change does not try to stop a routine from before the
// deactivation.
void SlidingPanelHUD::OnDeactivated() { animRoutine = engine::RoutineHandle(); }

} // namespace QVStandardExt::HUD
