/*
 * Fades an element's alpha towards visible or hidden on the real clock. SetVisible only records
 * the target and restarts the step timing; the change itself comes from OnFrame, which reads the
 * alpha back, moves it and writes it each frame. Modal elements also enter a shared static list,
 * which ModalOnScreen prunes and searches.
 */
#include "inhouse/HUDAnimController.h"

#include <algorithm>

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasRenderer.h"
#include "engine/canvas/RectTransform.h"

namespace QVStandardExt::HUD {

std::vector<engine::Ref<HUDAnimController>> HUDAnimController::CurrentModals;

float HUDAnimController::Now() { return engine::Time::realtimeSinceStartup(); }

engine::RectTransform* HUDAnimController::rectTransform() {
    if (!m_Rect) m_Rect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    return m_Rect.get();
}

engine::CanvasGroup* HUDAnimController::Group() {
    if (!m_canvas) m_canvas = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    return m_canvas.get();
}

engine::CanvasRenderer* HUDAnimController::Renderer() {
    if (!m_canvasRenderer) m_canvasRenderer = engine::Ref<engine::CanvasRenderer>(GetComponent<engine::CanvasRenderer>());
    return m_canvasRenderer.get();
}

void HUDAnimController::SetVisible(bool value) {
    // A repeated value is ignored, except true on an object that is itself inactive, which still
    // runs VisibilityChanged.
    if (value == visible && (!value || gameObject()->activeSelf())) return;
    _haveGroup = GetComponent<engine::CanvasGroup>() ? 2 : 1;
    // A visible hideHandler takes the first hide request in place of this element, which stays
    // visible. The link is then dropped, so the next request hides this one.
    if (!value && hideHandler && hideHandler->visible) {
        hideHandler->SetVisible(false);
        hideHandler.Reset();
        return;
    }
    visible = value;
    // VisibilityChanged is virtual and an override may destroy this element, so the reference is
    // tested before members are touched again.
    engine::Ref<HUDAnimController> self(this);
    VisibilityChanged();
    if (!self) return;
    if (isModal && std::find(CurrentModals.begin(), CurrentModals.end(), self) == CurrentModals.end())
        CurrentModals.push_back(self);
}

float HUDAnimController::Alpha() {
    if (auto* g = Group()) return g->alpha;
    if (auto* r = Renderer()) return r->GetAlpha();
    return 0.0f;
}

void HUDAnimController::SetAlpha(float value) {
    value = engine::Mathf::Clamp01(value);
    if (auto* g = Group()) g->alpha = value;
    if (auto* r = Renderer()) r->SetAlpha(value);
}

bool HUDAnimController::ModalOnScreen() {
    // Destroyed elements go first, since the loop dereferences each entry. Hidden ones stay
    // listed, hence the visible test.
    std::erase_if(CurrentModals, [](const engine::Ref<HUDAnimController>& r) { return !r; });
    for (auto& modal : CurrentModals)
        if (modal->visible) return true;
    return false;
}

void HUDAnimController::UpdateDeltaTime() {
    const float now = Now();
    // Zero means no earlier step, so the first delta is 0 instead of the whole time since startup.
    if (lastRealTime == 0.0f) lastRealTime = now;
    DeltaTime = now - lastRealTime;
    lastRealTime = now;
}

// Restarting the clock keeps time from before the change out of the first fade step.
void HUDAnimController::VisibilityChanged() { lastRealTime = Now(); }

void HUDAnimController::FadeStep() {
    UpdateDeltaTime();
    // With fadeSpeed 2 and a 0.1 s step, alpha 0.5 becomes 0.7 when showing and 0.3 when hiding;
    // SetAlpha clamps the ends.
    SetAlpha(Alpha() + (visible ? 1.0f : -1.0f) * DeltaTime * fadeSpeed);
}

void HUDAnimController::OnFrame() { FadeStep(); }

} // namespace QVStandardExt::HUD
