#pragma once
// The garage photo mode's hide button: hides "GarageIcon" and the photo mode's screen for a
// clean picture and takes it; a tap anywhere brings them back. No orbit, no back key.
#include "race_view/cameras/HideGuiBase.h"

class HideGuiButton1 : public HideGuiBase {
public:
    HideGuiButton1() = default;
    HideGuiButton1(const HideGuiButton1&) = default;

    void OnClick() override;

protected:
    void OnStart() override;
    void OnFrame() override { StepTimers(); }
    void OnDestroyed() override;
};
