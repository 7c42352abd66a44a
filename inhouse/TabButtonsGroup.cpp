/*
 * Keeps a selected index over a row of buttons and disables the selected one. A click arrives at
 * the TabButtonCtrl on the button's object, which finds its position with GetChildIndex, writes
 * the group's index and calls IndexChanged; code gets there through SetIndex. IndexChanged updates
 * the buttons before it raises onIndexChanged, so listeners see them in their new state.
 */
#include "inhouse/TabButtonsGroup.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasButton.h"
#include "engine/canvas/CanvasImage.h"

namespace QVStandardExt::HUD {

void TabButtonsGroup::SetIndex(int value) {
    if (value == index) return;
    index = value;
    IndexChanged();
}

void TabButtonsGroup::IndexChanged() {
    UpdateBtnsState();
    onIndexChanged.Raise(index);
}

void TabButtonsGroup::UpdateBtnsState() {
    // With index 1 of three tabs, buttons 0 and 2 can be pressed; an index of -1 leaves them all
    // pressable.
    for (std::size_t i = 0; i < m_TabChildren.size(); ++i)
        if (auto* b = m_TabChildren[i].get()) b->interactable = static_cast<int>(i) != index;
}

int TabButtonsGroup::GetChildIndex(const engine::CanvasButton* button) const {
    for (std::size_t i = 0; i < m_TabChildren.size(); ++i)
        if (m_TabChildren[i].get() == button) return static_cast<int>(i);
    return -1;
}

bool TabButtonsGroup::isValidIndex(int value) const { return value >= 0 && value < static_cast<int>(m_TabChildren.size()); }

void TabButtonsGroup::GetAllChildren() {
    m_TabChildren.clear();
    for (engine::Transform* child : transform()->children()) {
        auto* button = child->GetComponent<engine::CanvasButton>();
        if (!button) continue;
        // Only children with a button are numbered, so a plain label before the first tab does not
        // shift the indices.
        const int position = static_cast<int>(m_TabChildren.size());
        m_TabChildren.emplace_back(button);
        // Raised before the next line disables the button. A later rebuild with the same selection
        // finds it disabled and does not raise the click again.
        if (button->interactable && position == index) button->onClick.Raise();
        button->interactable = position != index;
        TabButtonCtrl::RegisterClick(this, button);
    }
}

void TabButtonsGroup::InitButtons() {
    for (auto& b : m_TabChildren)
        if (b) TabButtonCtrl::RegisterClick(this, b.get());
    if (StartIndex != index) {
        index = StartIndex;
        IndexChanged();
    }
    UpdateBtnsState();
    // Raised even when the index already equals StartIndex, so listeners get an initial value.
    IndexChanged();
}

TabButtonCtrl* TabButtonCtrl::RegisterClick(TabButtonsGroup* group, engine::CanvasButton* button) {
    if (!button) return nullptr;
    auto* relay = UTILES::GetOrAdd<TabButtonCtrl>(button->gameObject());
    if (!relay) return nullptr;
    relay->button = engine::Ref<engine::CanvasButton>(button);
    relay->tabButtonsGroup = engine::Ref<TabButtonsGroup>(group);
    return relay;
}

void TabButtonCtrl::OnPointerClick(const engine::PointerEvent&) {
    if (!tabButtonsGroup) return;
    const int i = tabButtonsGroup->GetChildIndex(button.get());
    if (i == tabButtonsGroup->index) return;
    tabButtonsGroup->index = i;
    tabButtonsGroup->IndexChanged();
}

void TabButtonCtrl::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(tabButtonsGroup);
    map.Remap(button);
    map.Remap(complete);
}

} // namespace QVStandardExt::HUD
