#pragma once
// A back button's behaviour: Escape's way back, taken after the frame's clicks are handed out
// (closing a screen destroys its interface camera, which may still be handing out the click).
#include "engine/Behaviour.h"

namespace content::theme {

class BackAfterClick : public engine::Behaviour {
public:
    BackAfterClick();
    void OnClick() { pending_ = true; }

protected:
    void OnLateFrame() override;

private:
    bool pending_ = false;
};

} // namespace content::theme
