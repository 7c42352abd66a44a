#pragma once
// A HUD panel that slides its parts in one after another from outside the screen and out
// again, fading its alpha as well. A change of visibility in the middle of a slide stops
// it and starts the other from where the parts are.
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/canvas/CanvasEvents.h"
#include "inhouse/HUDAnimController.h"
#include "inhouse/InhouseUITweener.h"

namespace QVStandardExt::HUD {

class AnimatedPanelHUD : public HUDAnimController, public engine::RectSizeHandler {
public:
    enum class EntryPosition { Up = 0, Right = 1, Down = 2, Left = 3 };

    std::vector<engine::Ref<engine::RectTransform>> children;
    float animStepDuration = 0.2f;
    UITweener::Method entryMethod = UITweener::Method::Linear;
    UITweener::Method exitMethod = UITweener::Method::Linear;
    EntryPosition entryPosition = EntryPosition::Up;
    engine::Vector2 _outPostion;
    engine::Event<> BeforeShow;
    engine::Event<> AfterShow;
    engine::RoutineHandle animRoutine;
    float coroutineTimer = 0.0f;

    engine::Vector2 outPostion();
    void AddChild(engine::RectTransform* child);
    void HideChildren();
    // Every rect of the object's hierarchy, its own included (what an editor reset collects).
    void CollectChildren();

    void OnRectSizeChanged() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    // Out position of a screen side for a screen size.
    static engine::Vector2 ScreenOut(int side, float width, float height);

protected:
    void VisibilityChanged() override;
    void OnFrame() override;
    void OnDeactivated() override;

private:
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
};

} // namespace QVStandardExt::HUD
