#pragma once
// A HUD panel that slides in whole from one screen edge and out again; with reverseExit
// it enters from and leaves to the opposite edge. Its alpha does not fade.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/canvas/CanvasEvents.h"
#include "inhouse/HUDAnimController.h"
#include "inhouse/InhouseUITweener.h"

namespace QVStandardExt::HUD {

class MetroPanelHUD : public HUDAnimController, public engine::RectSizeHandler {
public:
    enum class EntryPosition { Up = 0, Right = 1, Down = 2, Left = 3 };

    float animStepDuration = 0.2f;
    UITweener::Method entryMethod = UITweener::Method::Linear;
    UITweener::Method exitMethod = UITweener::Method::Linear;
    EntryPosition entryPosition = EntryPosition::Right;
    engine::Vector2 _outPostion;
    bool reverseExit = false;
    engine::RoutineHandle animRoutine;
    float coroutineTimer = 0.0f;

    engine::Vector2 outPostion();
    void OnRectSizeChanged() override;

protected:
    void VisibilityChanged() override;
    void OnFrame() override;
    void OnDeactivated() override;

private:
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
};

} // namespace QVStandardExt::HUD
