#pragma once
// Shows one of its child pages by index, at once or cross-fading at AlphaSpeed per second
// of game time. A page chosen in the middle of a fade is dropped at once: the new fade
// runs from the page shown when the first began.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/canvas/CanvasEvents.h"

namespace engine {
class RectTransform;
}

namespace QVStandardExt::HUD {

class TabPagesGroup : public engine::Behaviour, public engine::RectSizeHandler {
public:
    int index = -1;
    int lastIndex = -1;
    std::vector<engine::Ref<engine::RectTransform>> m_PageChildren;
    float AlphaSpeed = 0.0f;
    engine::RoutineHandle CUpdatePagesState;

    int Index() const { return index; }
    void SetIndex(int value);
    void IndexChanged();
    engine::RectTransform* CurrentPage() const;
    void UpdatePagesState();
    void InitPages();
    void GetAllChildren();

    void OnRectSizeChanged() override { GetAllChildren(); }
    void OnTransformChildrenChanged() override { GetAllChildren(); }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(m_PageChildren); }

protected:
    void OnStart() override { InitPages(); }
    void OnDeactivated() override { CUpdatePagesState = engine::RoutineHandle(); }

private:
    engine::Routine IUpdatePagesState();
};

} // namespace QVStandardExt::HUD
