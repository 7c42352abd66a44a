#pragma once
// A keyboard shortcut for the button on the same object: the key going down invokes the
// button's click event, interactable or not.
#include "engine/Behaviour.h"
#include "engine/KeyCode.h"
#include "engine/Ref.h"

namespace engine {
class CanvasButton;
}

namespace QVStandardExt::HUD {

class KeyButton : public engine::Behaviour {
public:
    engine::KeyCode key = engine::KeyCode::None;

    engine::CanvasButton* button() const { return button_.get(); }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::CanvasButton> button_;
};

} // namespace QVStandardExt::HUD
