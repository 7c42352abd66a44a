#pragma once
// A panel that glides along x between two resting places each time it is toggled.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
}
class UIToggle;

class CloseOpenGUI : public engine::Behaviour {
public:
    CloseOpenGUI();
    CloseOpenGUI(const CloseOpenGUI&) = default;

    static constexpr float kArrived = 0.001f;

    engine::Ref<UIToggle> openCloseToggle;
    float speed = 10.0f;
    engine::Ref<engine::GameObject> openPos, closePos;
    bool moving = false;

    void ToggleOpenClose();
    engine::Routine move(engine::Ref<engine::GameObject> target);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
};
