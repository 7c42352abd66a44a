#pragma once
// A HUD element that switches its object on before fading in and off once faded out.
#include "inhouse/HUDAnimController.h"

namespace QVStandardExt::HUD {

class ActiveHUDController : public HUDAnimController {
protected:
    void OnActivated() override;
    void OnFrame() override;
    void VisibilityChanged() override;
};

} // namespace QVStandardExt::HUD
