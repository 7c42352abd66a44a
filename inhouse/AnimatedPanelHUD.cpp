#include "inhouse/AnimatedPanelHUD.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/InhouseTweens.h"

namespace QVStandardExt::HUD {

engine::Vector2 AnimatedPanelHUD::ScreenOut(int side, float width, float height) {
    switch (side) {
        case 0: return {0.0f, height};
        case 1: return {width, 0.0f};
        case 2: return {0.0f, -height};
        default: return {-width, 0.0f};
    }
}

engine::Vector2 AnimatedPanelHUD::outPostion() {
    if (_outPostion == engine::Vector2(0.0f, 0.0f))
        _outPostion = ScreenOut(static_cast<int>(entryPosition), static_cast<float>(engine::Screen::width()),
                                static_cast<float>(engine::Screen::height()));
    return _outPostion;
}

void AnimatedPanelHUD::OnRectSizeChanged() {
    _outPostion = engine::Vector2(0.0f, 0.0f);
    outPostion();
}

void AnimatedPanelHUD::AddChild(engine::RectTransform* child) {
    if (!child) return;
    child->anchoredPosition = outPostion();
    if (auto* tween = TweenAnchoredPosition::Begin(child->gameObject(), animStepDuration, engine::Vector2(0.0f, 0.0f)))
        tween->method = entryMethod;
    children.emplace_back(child);
}

void AnimatedPanelHUD::HideChildren() {
    const engine::Vector2 out = outPostion();
    for (auto& child : children)
        if (child) child->anchoredPosition = out;
}

void AnimatedPanelHUD::CollectChildren() {
    children.clear();
    for (auto* rt : gameObject()->GetComponentsInChildren<engine::RectTransform>(true)) children.emplace_back(rt);
}

void AnimatedPanelHUD::RemapReferences(const engine::ReferenceMap& map) { map.Remap(children); }

void AnimatedPanelHUD::VisibilityChanged() {
    if (animRoutine) StopRoutine(animRoutine);
    animRoutine = engine::RoutineHandle();
    if (visible) {
        gameObject()->SetActive(true);
        animRoutine = StartRoutine(ShowRoutine());
    } else if (gameObject()->activeInHierarchy()) {
        animRoutine = StartRoutine(HideRoutine());
    }
}

void AnimatedPanelHUD::OnFrame() {
    FadeStep();
    coroutineTimer -= DeltaTime;
}

void AnimatedPanelHUD::OnDeactivated() { animRoutine = engine::RoutineHandle(); }

engine::Routine AnimatedPanelHUD::ShowRoutine() {
    BeforeShow.Raise();
    HideChildren();
    const auto parts = children;
    for (const auto& child : parts) {
        if (child)
            if (auto* tween = TweenAnchoredPosition::Begin(child->gameObject(), animStepDuration, engine::Vector2(0.0f, 0.0f)))
                tween->method = entryMethod;
        coroutineTimer = animStepDuration * 0.1f;
        while (coroutineTimer > 0.0f) co_await engine::NextFrame();
    }
    coroutineTimer = animStepDuration * 0.8f;
    while (coroutineTimer > 0.0f) co_await engine::NextFrame();
    AfterShow.Raise();
}

engine::Routine AnimatedPanelHUD::HideRoutine() {
    const engine::Vector2 out = outPostion();
    const auto parts = children;
    for (const auto& child : parts) {
        if (child)
            if (auto* tween = TweenAnchoredPosition::Begin(child->gameObject(), animStepDuration, out)) tween->method = exitMethod;
        coroutineTimer = animStepDuration * 0.1f;
        while (coroutineTimer > 0.0f) co_await engine::WaitForEndOfFrame();
    }
    coroutineTimer = animStepDuration * 0.8f;
    while (coroutineTimer > 0.0f) co_await engine::NextFrame();
    gameObject()->SetActive(false);
}

} // namespace QVStandardExt::HUD
