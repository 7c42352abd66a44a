/*
 * Slides a list of child rects between an outside offset and zero, each starting shortly after the
 * one before. The show and hide routines begin the tweens and pause on coroutineTimer, which
 * OnFrame counts down, so they advance only while OnFrame runs.
 */
#include "inhouse/AnimatedPanelHUD.h"

#include "engine/GameObject.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/InhouseTweens.h"

namespace QVStandardExt::HUD {

engine::Vector2 AnimatedPanelHUD::outPostion() {
    return SideOut();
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

void AnimatedPanelHUD::OnFrame() {
    FadeStep();
    coroutineTimer -= DeltaTime;
}

engine::Routine AnimatedPanelHUD::ShowRoutine() {
    BeforeShow.Raise();
    HideChildren();
    // The loop runs over a copy because children may be changed while the routine is suspended.
    const auto parts = children;
    for (const auto& child : parts) {
        // An empty entry starts no tween but still takes its pause.
        if (child)
            if (auto* tween = TweenAnchoredPosition::Begin(child->gameObject(), animStepDuration, engine::Vector2(0.0f, 0.0f)))
                tween->method = entryMethod;
        // A tenth of a step separates the starts: with animStepDuration 0.2 that is 0.02, so
        // neighbouring slides overlap.
        coroutineTimer = animStepDuration * 0.1f;
        while (coroutineTimer > 0.0f) co_await engine::NextFrame();
    }
    // Added to the pause after the last child, this raises AfterShow about 0.9 of a step after
    // that child started.
    coroutineTimer = animStepDuration * 0.8f;
    while (coroutineTimer > 0.0f) co_await engine::NextFrame();
    AfterShow.Raise();
}

engine::Routine AnimatedPanelHUD::HideRoutine() {
    // Taken once, so all children head for the same offset even if the rect is resized during the
    // slide.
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
