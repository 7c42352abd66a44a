#pragma once
// Binds a button of the director's screen to its handler: a click calls a plain handler; a
// hold handler (move, rotate, zoom) runs while the mouse, or Return on the selected button,
// is held. The HUD's director button opens and closes the director.
#include "engine/Behaviour.h"

class Director;

class DirectorButton : public engine::Behaviour {
public:
    enum class Action {
        ToggleMode, TogglePlayPause, PauseClicked, PlayStep, ToggleTimeX, ToggleFollow, ToggleLookAt, ToggleLink,
        FocusClicked, BlurClicked, DOFClicked,
        DOFSlider,   // the depth-of-field slider: held, finger drags leave the camera alone
        // Held:
        MoveLeft, MoveRight, MoveUp, MoveDown, RotateLeft, RotateRight, RotateUp, RotateDown, ZoomIn, ZoomOut
    };

    DirectorButton();
    DirectorButton(const DirectorButton&) = default;

    Action action = Action::ToggleMode;

    bool held() const { return held_; }
    bool isHold() const { return action >= Action::MoveLeft; }
    void OnClick();
    void OnPress(bool pressed);

protected:
    void OnFrame() override;
    void OnDeactivated() override;

private:
    void Hold(bool pressed);
    bool held_ = false;
    bool byKey_ = false;
};
