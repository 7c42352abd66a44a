/*
 * Shows a text strip for a limited time. New text and taps go through SetVisible, which replaces
 * the running slide routine with the one for the new state. OnFrame counts the time and hides the
 * strip through the same method. The routines tween the rect between zero, its shown position, and
 * an offset that is cached until the rect changes size.
 */
#include "inhouse/ActiveText.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/Bounds.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/InhouseTweenRotation.h"
#include "inhouse/InhouseTweens.h"

namespace QVStandardExt::HUD {

engine::RectTransform* ActiveText::Rect() {
    if (!m_Rect) m_Rect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    return m_Rect.get();
}

void ActiveText::SetGroupAlpha(float alpha) {
    if (!m_canvas) m_canvas = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    if (m_canvas) {
        m_canvas->alpha = alpha;
    } else if (!loggedNoGroup_) {
        loggedNoGroup_ = true;
        engine::Logger::LogError("ActiveText has no CanvasGroup", this);
    }
}

std::string ActiveText::TextStr() const { return text ? text->text : std::string(); }

void ActiveText::SetTextStr(const std::string& value) {
    // Setting the same text again neither opens the strip nor restarts its timer.
    if (!text || value == text->text) return;
    text->text = value;
    SetVisible(true);
    SetGroupAlpha(value.empty() ? 0.0f : 1.0f);
}

void ActiveText::SetVisible(bool value) {
    // The restart comes before the early return, so new text on an open strip gives it the full
    // visibleDuration again.
    if (value) visibleTimer = 0.0f;
    if (value == _visible) return;
    _visible = value;
    if (animRoutine) StopRoutine(animRoutine);
    // The handle is cleared even if no routine follows: on an inactive object the state changes
    // without a slide.
    animRoutine = engine::RoutineHandle();
    if (gameObject()->activeInHierarchy()) animRoutine = StartRoutine(value ? ShowRoutine() : HideRoutine());
}

engine::Vector2 ActiveText::outPostion() {
    // Zero marks the offset as not yet measured.
    if (_outPostion == engine::Vector2(0.0f, 0.0f)) {
        const engine::Bounds b = UTILES::GetBounds(Rect());
        const float w = b.size().x, h = b.size().y;
        switch (entryPosition) {
            case EntryPosition::Up: _outPostion = {0.0f, h}; break;
            case EntryPosition::Right: _outPostion = {w, 0.0f}; break;
            case EntryPosition::Down: _outPostion = {0.0f, -h}; break;
            case EntryPosition::Left: _outPostion = {-w, 0.0f}; break;
        }
    }
    // With outPercent 0.6, a strip 100 high that enters from Up is moved 60 upwards when hidden.
    return _outPostion * outPercent;
}

void ActiveText::OnRectSizeChanged() { _outPostion = engine::Vector2(0.0f, 0.0f); }

void ActiveText::OnPointerClick(const engine::PointerEvent&) { SetVisible(!_visible); }

void ActiveText::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(text);
    map.Remap(arrowTrans);
}

void ActiveText::OnActivated() { SetGroupAlpha(TextStr().empty() ? 0.0f : 1.0f); }

// Drops the handle so that a later SetVisible does not stop a routine from before the
// deactivation.
void ActiveText::OnDeactivated() { animRoutine = engine::RoutineHandle(); }

void ActiveText::OnFrame() {
    if (!_visible) return;
    visibleTimer += engine::Time::unscaledDeltaTime();
    if (visibleTimer > visibleDuration) SetVisible(false);
}

engine::Routine ActiveText::ShowRoutine() {
    // The strip jumps to the out position first, so an interrupted slide does not change where the
    // next one starts.
    if (auto* rt = Rect()) rt->anchoredPosition = outPostion();
    if (auto* tween = TweenAnchoredPosition::Begin(gameObject(), animStepDuration, engine::Vector2(0.0f, 0.0f)))
        tween->method = entryMethod;
    if (arrowTrans) TweenRotation::Begin(arrowTrans->gameObject(), animStepDuration, engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    co_await engine::WaitForSecondsRealtime(animStepDuration);
}

engine::Routine ActiveText::HideRoutine() {
    if (auto* tween = TweenAnchoredPosition::Begin(gameObject(), animStepDuration, outPostion())) tween->method = exitMethod;
    if (arrowTrans) TweenRotation::Begin(arrowTrans->gameObject(), animStepDuration, engine::Quaternion::identity());
    co_await engine::WaitForSecondsRealtime(animStepDuration);
}

} // namespace QVStandardExt::HUD
