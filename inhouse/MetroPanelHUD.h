#pragma once
// A HUD panel that slides in whole from one screen edge and out again; with reverseExit
// it enters from and leaves to the opposite edge. Its alpha does not fade.
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "inhouse/SlidingPanelHUD.h"

namespace QVStandardExt::HUD {

class MetroPanelHUD : public SlidingPanelHUD {
public:
    bool reverseExit = false;

    MetroPanelHUD() : SlidingPanelHUD(EntryPosition::Right) {}

    engine::Vector2 outPostion();
    void OnRectSizeChanged() override;

protected:
    void OnFrame() override;

private:
    engine::Routine ShowRoutine() override;
    engine::Routine HideRoutine() override;
};

} // namespace QVStandardExt::HUD
