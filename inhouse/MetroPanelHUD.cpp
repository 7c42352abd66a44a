#include "inhouse/MetroPanelHUD.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/AnimatedPanelHUD.h"
#include "inhouse/InhouseTweens.h"

namespace QVStandardExt::HUD {

engine::Vector2 MetroPanelHUD::outPostion() {
    if (_outPostion == engine::Vector2(0.0f, 0.0f))
        _outPostion = AnimatedPanelHUD::ScreenOut(static_cast<int>(entryPosition), static_cast<float>(engine::Screen::width()),
                                                  static_cast<float>(engine::Screen::height()));
    return reverseExit ? engine::Vector2(-_outPostion.x, -_outPostion.y) : _outPostion;
}

void MetroPanelHUD::OnRectSizeChanged() { _outPostion = engine::Vector2(0.0f, 0.0f); }

void MetroPanelHUD::VisibilityChanged() {
    if (animRoutine) StopRoutine(animRoutine);
    animRoutine = engine::RoutineHandle();
    if (visible) {
        gameObject()->SetActive(true);
        animRoutine = StartRoutine(ShowRoutine());
    } else if (gameObject()->activeInHierarchy()) {
        animRoutine = StartRoutine(HideRoutine());
    }
}

void MetroPanelHUD::OnFrame() {
    UpdateDeltaTime();
    coroutineTimer -= DeltaTime;
}

void MetroPanelHUD::OnDeactivated() { animRoutine = engine::RoutineHandle(); }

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
