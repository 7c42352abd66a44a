#include "content/MotionStickHint.h"

#include "car/input/WidgetControls.h"
#include "car/input/motionsStick.h"
#include "engine/GameObject.h"

namespace content {

void MotionStickHint::OnFrame() {
    if (!stick || !shell) return;
    if (hint && hint->activeSelf() != stick->enabled()) hint->SetActive(stick->enabled());
    const bool now = stick->mMouseDown;
    if (now == held) return;
    held = now;
    shell->OnPress(now);
}

void MotionStickHint::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(stick);
    map.Remap(shell);
    map.Remap(hint);
}

} // namespace content
