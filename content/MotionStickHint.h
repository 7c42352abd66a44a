#pragma once
// Presses the motion stick's outline shell while the stick is held and releases it when the
// stick goes idle, so the outline brightens under the thumb and fades after it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class WidgetControls;
class motionsStick;

namespace content {

class MotionStickHint : public engine::Behaviour {
public:
    engine::Ref<motionsStick> stick;
    engine::Ref<WidgetControls> shell;
    engine::Ref<engine::GameObject> hint;   // shown while the stick is switched on
    bool held = false;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;
};

} // namespace content
