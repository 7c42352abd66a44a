/*
 * Turns clicks, presses and the Return key into calls on the open Director. Plain actions go
 * straight through OnClick, while held actions from the mouse and the key meet in Hold, which
 * passes on changes only. byKey_ marks a hold that Return began, so that mouse events leave it
 * alone until OnFrame sees the key released or the selection moved.
 */
#include "race_view/cameras/DirectorButton.h"

#include "car/input/RelayGUIInput.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/UIKeyNavigation.h"
#include "race_view/cameras/Director.h"

DirectorButton::DirectorButton() {
    RegisterMessage("OnClick", &DirectorButton::OnClick);
    RegisterMessage("OnPress", &DirectorButton::OnPress);
}

void DirectorButton::OnClick() {
    // Handled before the director is looked up, because this action has to work while no director
    // exists.
    if (action == Action::ToggleMode) {
        if (RelayGUIInput* relay = RelayGUIInput::instance.get()) relay->ToggleDirectorMode();
        return;
    }
    Director* d = Director::instance.get();
    // A held action also receives a click on release. It is dropped here because Hold has already
    // reported both ends.
    if (!d || isHold()) return;
    switch (action) {
    case Action::TogglePlayPause: d->TogglePlayPause(); break;
    case Action::PauseClicked: d->PauseClicked(); break;
    case Action::PlayStep: d->PlayStep(); break;
    case Action::ToggleTimeX: d->ToggleTimeX(); break;
    case Action::ToggleFollow: d->ToggleFollow(); break;
    case Action::ToggleLookAt: d->ToggleLookAt(); break;
    case Action::ToggleLink: d->ToggleLink(); break;
    case Action::FocusClicked: d->FocusClicked(); break;
    case Action::BlurClicked: d->BlurClicked(); break;
    case Action::DOFClicked: d->DOFClicked(); break;
    default: break;
    }
}

void DirectorButton::OnPress(bool pressed) {
    // The slider passes on both edges without held_, so this action never counts as a hold.
    if (action == Action::DOFSlider) {
        if (Director* d = Director::instance.get()) pressed ? d->OnDOFSliderPressed() : d->OnDOFSliderReleased();
        return;
    }
    // The key screen presses and releases at once: Return's hold is read in OnFrame.
    if (!isHold() || byKey_ || engine::Input::GetKeyDown(engine::KeyCode::Return)) return;
    Hold(pressed);
}

void DirectorButton::Hold(bool pressed) {
    // A release without a press, or a repeated press, stops here, so the director sees matched
    // pairs. OnDeactivated relies on this to call Hold(false) unconditionally.
    if (pressed == held_) return;
    // Recorded before the director is looked up, so the button's own state stays right even when
    // there is nobody to tell.
    held_ = pressed;
    Director* d = Director::instance.get();
    if (!d) return;
    switch (action) {
    case Action::MoveLeft: d->moveLeft(pressed); break;
    case Action::MoveRight: d->moveRight(pressed); break;
    case Action::MoveUp: d->moveUp(pressed); break;
    case Action::MoveDown: d->moveDown(pressed); break;
    case Action::RotateLeft: d->rotateLeft(pressed); break;
    case Action::RotateRight: d->rotateRight(pressed); break;
    case Action::RotateUp: d->rotateUp(pressed); break;
    case Action::RotateDown: d->rotateDown(pressed); break;
    case Action::ZoomIn: d->zoomIn(pressed); break;
    case Action::ZoomOut: d->zoomOut(pressed); break;
    default: break;
    }
}

void DirectorButton::OnFrame() {
    if (!isHold()) return;
    const bool selected = engine::UIKeyNavigation::selected() == gameObject();
    // Starts only on the frame Return goes down on the selected button. Selecting the button with
    // the key already down starts nothing.
    if (!byKey_ && selected && engine::Input::GetKeyDown(engine::KeyCode::Return)) {
        byKey_ = true;
        Hold(true);
    } else if (byKey_ && (!engine::Input::GetKey(engine::KeyCode::Return) || !selected)) {
        byKey_ = false;
        Hold(false);
    }
}

// A button hidden in mid-hold gets no more frames to notice the release, so the hold ends here;
// otherwise the camera would keep its input.
void DirectorButton::OnDeactivated() {
    byKey_ = false;
    Hold(false);
}
