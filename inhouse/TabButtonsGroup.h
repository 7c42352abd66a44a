#pragma once
// A row of tabs from the buttons among the object's direct children: exactly one index is
// selected, the selected tab's button cannot be pressed, and every change of the index is
// announced with the new index. Any index is accepted, also one outside the tabs.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/canvas/CanvasEvents.h"

namespace engine {
class CanvasButton;
class CanvasImage;
}

namespace QVStandardExt::HUD {

class TabButtonsGroup : public engine::Behaviour, public engine::RectSizeHandler {
public:
    using TabButtonEvent = engine::Event<int>;

    int index = -1;
    std::vector<engine::Ref<engine::CanvasButton>> m_TabChildren;
    TabButtonEvent onIndexChanged;
    int StartIndex = 0;

    int Index() const { return index; }
    void SetIndex(int value);
    void IndexChanged();
    void UpdateBtnsState();
    int GetChildIndex(const engine::CanvasButton* button) const;
    bool isValidIndex(int value) const;
    void GetAllChildren();
    void InitButtons();

    void OnRectSizeChanged() override { GetAllChildren(); }
    void OnTransformChildrenChanged() override { GetAllChildren(); }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(m_TabChildren); }

protected:
    void OnStart() override { InitButtons(); }
};

// The relay on a tab button's object that reports its click to the group.
class TabButtonCtrl : public engine::Behaviour, public engine::PointerClickHandler {
public:
    engine::Ref<TabButtonsGroup> tabButtonsGroup;
    engine::Ref<engine::CanvasButton> button;
    engine::Ref<engine::CanvasImage> complete;

    static TabButtonCtrl* RegisterClick(TabButtonsGroup* group, engine::CanvasButton* button);
    void OnPointerClick(const engine::PointerEvent& event) override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

} // namespace QVStandardExt::HUD
