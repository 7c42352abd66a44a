#pragma once
// A HUD panel that slides its parts in one after another from outside the screen and out
// again, fading its alpha as well. A change of visibility in the middle of a slide stops
// it and starts the other from where the parts are.
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "inhouse/SlidingPanelHUD.h"

namespace QVStandardExt::HUD {

class AnimatedPanelHUD : public SlidingPanelHUD {
public:
    std::vector<engine::Ref<engine::RectTransform>> children;
    engine::Event<> BeforeShow;
    engine::Event<> AfterShow;

    AnimatedPanelHUD() : SlidingPanelHUD(EntryPosition::Up) {}

    engine::Vector2 outPostion();
    void AddChild(engine::RectTransform* child);
    void HideChildren();
    // Every rect of the object's hierarchy, its own included (what an editor reset collects).
    void CollectChildren();

    void OnRectSizeChanged() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;

private:
    engine::Routine ShowRoutine() override;
    engine::Routine HideRoutine() override;
};

} // namespace QVStandardExt::HUD
