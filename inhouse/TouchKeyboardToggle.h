#pragma once
// Binds a toggle on a settings screen to the touch keyboard switch: it shows the stored
// setting when created (without writing it back) and stores each change.
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class CanvasToggle;
}

namespace QVStandardExt {

class TouchKeyboardToggle : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasToggle> toggle;

    void OnValueChanged(bool value);

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    engine::EventToken listening_;
};

} // namespace QVStandardExt
