/*
 * Activates the page at index, at once when AlphaSpeed is 0 or less, otherwise through a fading
 * routine that IndexChanged restarts. The routine reads index and lastIndex afresh at every step.
 * Only UpdatePagesState moves lastIndex, so during a fade it still names the outgoing page.
 */
#include "inhouse/TabPagesGroup.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"

namespace QVStandardExt::HUD {

void TabPagesGroup::SetIndex(int value) {
    if (value == index) return;
    index = value;
    IndexChanged();
}

void TabPagesGroup::IndexChanged() {
    if (AlphaSpeed <= 0.0f) {
        UpdatePagesState();
        return;
    }
    // Stopped before another starts, or two routines would write the same alphas.
    if (CUpdatePagesState) StopRoutine(CUpdatePagesState);
    CUpdatePagesState = engine::RoutineHandle();
    if (gameObject()->activeInHierarchy()) CUpdatePagesState = StartRoutine(IUpdatePagesState());
    else UpdatePagesState();
}

engine::RectTransform* TabPagesGroup::CurrentPage() const {
    return UTILES::ValidIndex(m_PageChildren, index) ? m_PageChildren[static_cast<std::size_t>(index)].get() : nullptr;
}

void TabPagesGroup::UpdatePagesState() {
    for (std::size_t i = 0; i < m_PageChildren.size(); ++i)
        if (auto* page = m_PageChildren[i].get()) page->gameObject()->SetActive(static_cast<int>(i) == index);
    lastIndex = index;
}

void TabPagesGroup::InitPages() {
    UpdatePagesState();
    IndexChanged();
}

void TabPagesGroup::GetAllChildren() {
    m_PageChildren.clear();
    for (engine::Transform* child : transform()->children())
        if (auto* rt = child->GetComponent<engine::RectTransform>()) m_PageChildren.emplace_back(rt);
}

// At AlphaSpeed 2 and frames of 0.125 s, a goes 0.25, 0.5, 0.75, 1 and the fade takes four steps.
// The clamp makes it end on exactly 1 whatever the frame time.
engine::Routine TabPagesGroup::IUpdatePagesState() {
    float a = 0.0f;
    while (a < 1.0f) {
        a = engine::Mathf::Clamp01(a + engine::Time::deltaTime() * AlphaSpeed);
        for (std::size_t i = 0; i < m_PageChildren.size(); ++i) {
            auto* page = m_PageChildren[i].get();
            if (!page) continue;
            const int n = static_cast<int>(i);
            page->gameObject()->SetActive(n == index || n == lastIndex);
        }
        if (auto* last = UTILES::ValidIndex(m_PageChildren, lastIndex) ? m_PageChildren[static_cast<std::size_t>(lastIndex)].get() : nullptr)
            UTILES::GetOrAdd<engine::CanvasGroup>(last->gameObject())->alpha = 1.0f - a;
        // Written after the outgoing alpha, so when both indices name the same page, as after
        // InitPages, that page fades in.
        if (auto* current = CurrentPage()) UTILES::GetOrAdd<engine::CanvasGroup>(current->gameObject())->alpha = a;
        co_await engine::NextFrame();
    }
    // Cleared before the routine ends, so a later IndexChanged does not try to stop a finished
    // one.
    CUpdatePagesState = engine::RoutineHandle();
    UpdatePagesState();
}

} // namespace QVStandardExt::HUD
