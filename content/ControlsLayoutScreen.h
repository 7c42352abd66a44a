#pragma once
// The controls layout editor screen "ControlsLayout": the player's on-screen controls over a
// dimmed backdrop, a caption and the Save, Reset, Fit touch areas and Back buttons.
namespace content {

void RegisterControlsLayoutScreen();

} // namespace content
