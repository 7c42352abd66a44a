/*
 * Switches between child HUD elements by passing each one whether its position in m_HudChildren
 * equals the index. That list is rebuilt, and its members stretched again, whenever the group's
 * size or its children change.
 */
#include "inhouse/HUDControllerGroup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/canvas/RectTransform.h"

namespace QVStandardExt::HUD {

void HUDControllerGroup::SetIndex(int value) {
    if (value == index) return;
    index = value;
    IndexChanged();
}

void HUDControllerGroup::IndexChanged() {
    // An index that matches no entry, such as the initial -1, asks all listed children to hide.
    for (std::size_t i = 0; i < m_HudChildren.size(); ++i)
        if (HUDAnimController* child = m_HudChildren[i].get()) child->SetVisible(static_cast<int>(i) == index);
}

void HUDControllerGroup::GetAllChildren() {
    m_HudChildren.clear();
    for (engine::Transform* child : transform()->children()) {
        auto* hud = child->GetComponent<HUDAnimController>();
        // Children lacking either component are skipped, so the index counts entries of this list,
        // not the transform's children.
        if (hud && child->GetComponent<engine::RectTransform>()) m_HudChildren.emplace_back(hud);
    }
}

void HUDControllerGroup::SetChildrenLayout() {
    for (auto& child : m_HudChildren) {
        if (!child) continue;
        engine::RectTransform* rt = child->rectTransform();
        if (!rt) continue;
        // Anchors on opposite corners with zero offset and size difference make the child follow
        // the group's rectangle.
        rt->anchorMin = engine::Vector2(0.0f, 0.0f);
        rt->anchorMax = engine::Vector2(1.0f, 1.0f);
        rt->anchoredPosition = engine::Vector2(0.0f, 0.0f);
        rt->sizeDelta = engine::Vector2(0.0f, 0.0f);
    }
}

void HUDControllerGroup::OnRectSizeChanged() {
    GetAllChildren();
    SetChildrenLayout();
}

void HUDControllerGroup::OnTransformChildrenChanged() {
    GetAllChildren();
    SetChildrenLayout();
}

void HUDControllerGroup::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(m_Rect);
    map.Remap(m_HudChildren);
}

} // namespace QVStandardExt::HUD
