#pragma once
// Touches on this element do not turn the garage's car view: a press or a drag blocks the
// orbit for at least half a second.
#include "engine/Behaviour.h"
#include "engine/Vector2.h"

class CaptureInput : public engine::Behaviour {
public:
    static constexpr float kBlockSeconds = 0.5f;

    CaptureInput();
    CaptureInput(const CaptureInput&) = default;
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

private:
    static void Block();
};
