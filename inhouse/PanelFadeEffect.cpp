/*
 * Drives canvas group alpha for panels. PanelFadeEffect moves alpha a step per frame in the
 * direction its flag gives, while PanelAlphaEffect only stores and clamps what callers set. Both
 * find or add their canvas group on first use and keep the reference.
 */
#include "inhouse/PanelFadeEffect.h"

#include <cmath>

#include "core/QVStandardExtUtiles.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"

namespace QVStandardExt::HUD {

float PanelFadeEffect::Duration = 0.5f;

engine::CanvasGroup* PanelFadeEffect::canvasGroup() {
    if (!_canvasGroup) _canvasGroup = UTILES::GetOrAdd<engine::CanvasGroup>(gameObject());
    return _canvasGroup.get();
}

void PanelFadeEffect::RemapReferences(const engine::ReferenceMap& map) { map.Remap(_canvasGroup); }

void PanelFadeEffect::Enabled(bool value) {
    // Both must match: a panel with the flag set but an inactive object still has to be switched
    // on.
    if (value == enabled && value == gameObject()->activeSelf()) return;
    enabled = value;
    if (value) canvasGroup()->SetAlpha(0.0f);
    // Needed for a fade-out too, as the object is switched off only at the end of the fade in
    // OnFrame.
    gameObject()->SetActive(true);
}

void PanelFadeEffect::OnFrame() {
    engine::CanvasGroup* group = canvasGroup();
    // Negative while fading out, so one formula serves both ways: with 0.5 seconds and a frame of
    // 0.1, alpha changes by 0.2 or by -0.2.
    const float d = duration();
    // A zero duration would step by 0/0 at time scale 0: such a fade is immediate.
    if (!(std::fabs(d) > 0.0f) || !std::isfinite(d)) group->SetAlpha(enabled ? 1.0f : 0.0f);
    else group->SetAlpha(group->GetAlpha() + engine::Time::deltaTime() / d);
    if (!enabled && group->GetAlpha() <= 0.0f) gameObject()->SetActive(false);
}

engine::CanvasGroup* PanelAlphaEffect::canvasGroup() {
    if (!m_canvas) m_canvas = UTILES::GetOrAdd<engine::CanvasGroup>(gameObject());
    return m_canvas.get();
}

void PanelAlphaEffect::RemapReferences(const engine::ReferenceMap& map) { map.Remap(m_canvas); }

float PanelAlphaEffect::Alpha() { return canvasGroup()->GetAlpha(); }

void PanelAlphaEffect::SetAlpha(float value) {
    engine::CanvasGroup* group = canvasGroup();
    // NaN fails both comparisons of the clamp and would reach the group unchanged.
    if (std::isnan(value)) return;
    const float clamped = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
    if (clamped != group->GetAlpha()) group->SetAlpha(clamped);
}

// Switching off changes the flag alone; alpha and the object's active state stay as they are.
void PanelAlphaEffect::Enabled(bool value) {
    if (value == enabled) return;
    enabled = value;
    if (value) {
        canvasGroup()->SetAlpha(0.0f);
        gameObject()->SetActive(true);
    }
}

} // namespace QVStandardExt::HUD
