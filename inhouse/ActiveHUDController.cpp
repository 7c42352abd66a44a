/*
 * Starts the element transparent on activation, switches its object on when it becomes visible and
 * off once the fade has brought alpha to zero.
 */
#include "inhouse/ActiveHUDController.h"

#include "engine/GameObject.h"

namespace QVStandardExt::HUD {

void ActiveHUDController::OnActivated() { SetAlpha(0.0f); }

void ActiveHUDController::OnFrame() {
    FadeStep();
    if (!visible && Alpha() <= 0.0f) gameObject()->SetActive(false);
}

void ActiveHUDController::VisibilityChanged() {
    HUDAnimController::VisibilityChanged();
    if (visible) gameObject()->SetActive(true);
}

} // namespace QVStandardExt::HUD
