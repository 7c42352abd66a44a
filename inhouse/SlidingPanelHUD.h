#pragma once
// Base of the HUD panels that slide in from outside one screen edge and out again: a change
// of visibility stops the running slide and starts the other from where the panel is.
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/canvas/CanvasEvents.h"
#include "inhouse/HUDAnimController.h"
#include "inhouse/InhouseUITweener.h"

namespace QVStandardExt::HUD {

class SlidingPanelHUD : public HUDAnimController, public engine::RectSizeHandler {
public:
    enum class EntryPosition { Up = 0, Right = 1, Down = 2, Left = 3 };

    float animStepDuration = 0.2f;
    UITweener::Method entryMethod = UITweener::Method::Linear;
    UITweener::Method exitMethod = UITweener::Method::Linear;
    EntryPosition entryPosition;
    engine::Vector2 _outPostion;
    engine::RoutineHandle animRoutine;
    float coroutineTimer = 0.0f;

    // Out position of a screen side for a screen size.
    static engine::Vector2 ScreenOut(int side, float width, float height);

protected:
    explicit SlidingPanelHUD(EntryPosition side) : entryPosition(side) {}

    // _outPostion, worked out for entryPosition and the screen while it is zero.
    engine::Vector2 SideOut();

    void VisibilityChanged() override;
    void OnDeactivated() override;

    virtual engine::Routine ShowRoutine() = 0;
    virtual engine::Routine HideRoutine() = 0;
};

} // namespace QVStandardExt::HUD
