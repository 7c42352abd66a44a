/*
 * Slides the panel with a position tween while a timer of the same length, counted down in
 * OnFrame, tells the routine when the slide is over. The tween moves the panel; the routine only
 * waits.
 */
#include "inhouse/MetroPanelHUD.h"

#include "engine/GameObject.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/InhouseTweens.h"

namespace QVStandardExt::HUD {

engine::Vector2 MetroPanelHUD::outPostion() {
    const engine::Vector2 out = SideOut();
    // With the right edge and a width of 1920, SideOut gives (1920, 0) and the reversed exit
    // (-1920, 0).
    return reverseExit ? engine::Vector2(-out.x, -out.y) : out;
}

// Zero marks the position as not worked out, so SideOut computes it afresh from the screen size at
// the next slide.
void MetroPanelHUD::OnRectSizeChanged() { _outPostion = engine::Vector2(0.0f, 0.0f); }

void MetroPanelHUD::OnFrame() {
    UpdateDeltaTime();
    coroutineTimer -= DeltaTime;
}

engine::Routine MetroPanelHUD::ShowRoutine() {
    if (auto* rt = rectTransform()) rt->anchoredPosition = outPostion();
    if (auto* tween = TweenAnchoredPosition::Begin(gameObject(), animStepDuration, engine::Vector2(0.0f, 0.0f)))
        tween->method = entryMethod;
    coroutineTimer = animStepDuration;
    while (coroutineTimer > 0.0f) co_await engine::NextFrame();
}

engine::Routine MetroPanelHUD::HideRoutine() {
    if (auto* rt = rectTransform()) rt->anchoredPosition = engine::Vector2(0.0f, 0.0f);
    if (auto* tween = TweenAnchoredPosition::Begin(gameObject(), animStepDuration, outPostion())) tween->method = exitMethod;
    coroutineTimer = animStepDuration;
    while (coroutineTimer > 0.0f) co_await engine::WaitForEndOfFrame();
    gameObject()->SetActive(false);
}

} // namespace QVStandardExt::HUD
