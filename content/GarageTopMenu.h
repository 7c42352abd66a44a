#pragma once
// The garage's top menu "topButtons" (about, credits, achievements, and the toggle that
// slides the row away), the first-start tutorial "GarageTutorial" over the garage, and the
// one-time hint "DragToOpenHint" beside the shutter's handle.
namespace engine {
class GameObject;
}

namespace content {

// Builds all three; interfaceRoot is the garage interface's root (its camera draws the row).
void BuildGarageTopMenu(engine::GameObject* interfaceRoot);

} // namespace content
