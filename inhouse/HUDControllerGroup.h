#pragma once
// Shows exactly one of its child HUD elements by index, each stretched over the group.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/canvas/CanvasEvents.h"
#include "inhouse/HUDAnimController.h"

namespace QVStandardExt::HUD {

class HUDControllerGroup : public engine::Behaviour, public engine::RectSizeHandler {
public:
    engine::Ref<engine::RectTransform> m_Rect;
    int index = -1;
    std::vector<engine::Ref<HUDAnimController>> m_HudChildren;

    int Index() const { return index; }
    void SetIndex(int value);
    void IndexChanged();
    void GetAllChildren();
    void SetChildrenLayout();

    void OnRectSizeChanged() override;
    void OnTransformChildrenChanged() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

} // namespace QVStandardExt::HUD
