/*
 * Eases a panel along x between two resting places. ToggleOpenClose picks the target from the
 * toggle's state, starts move as a routine and flips the state for the next call, while moving
 * turns further calls away until the glide ends.
 */
#include "ui/CloseOpenGUI.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "ui/UIToggle.h"

CloseOpenGUI::CloseOpenGUI() { RegisterMessage("ToggleOpenClose", &CloseOpenGUI::ToggleOpenClose); }

void CloseOpenGUI::OnActivated() {
    // With the state false, the next toggle heads for closePos.
    if (openCloseToggle) openCloseToggle->SetState(false);
}

void CloseOpenGUI::ToggleOpenClose() {
    if (moving || !openCloseToggle) return;
    const bool open = openCloseToggle->State();
    engine::Ref<engine::GameObject> target = open ? openPos : closePos;
    if (target) StartRoutine(move(target));
    openCloseToggle->SetState(!open);
}

engine::Routine CloseOpenGUI::move(engine::Ref<engine::GameObject> target) {
    moving = true;
    for (;;) {
        // The target can vanish between frames; leaving the loop still clears moving.
        if (!target) break;
        engine::Transform* panel = transform();
        const engine::Vector3 at = panel->position();
        const engine::Vector3 goal = target->transform()->position();
        if (std::fabs(at.x - goal.x) < kArrived) {
            panel->SetPosition(goal);
            break;
        }
        // Covers a share of the remaining gap, 20% at speed 10 and a 0.02 s frame, so the glide
        // slows down and kArrived has to end it.
        panel->SetPosition({at.x + speed * engine::Time::deltaTime() * (goal.x - at.x), at.y, at.z});
        co_await engine::NextFrame();
    }
    moving = false;
}

void CloseOpenGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(openCloseToggle);
    map.Remap(openPos);
    map.Remap(closePos);
}
