#pragma once
// "UiTestScene": a screen of the UI toolkit (a panel, a label and a button) that shows the
// headless renderer at work; the placeholder boot scene shows it too.
namespace engine {
class GameObject;
}

namespace content {

void RegisterUiTestScene();
// Builds the screen into the scene being built; returns its root.
engine::GameObject* BuildUiTestScreen();

// Where the screen's parts are on a 1280 x 720 screen, for tests that read pixels.
struct UiTestScreenLayout {
    static constexpr int kPanelX = 640, kPanelY = 360, kPanelW = 600, kPanelH = 400;
    static constexpr int kButtonX = 640, kButtonY = 260, kButtonW = 240, kButtonH = 70;
    static constexpr int kLabelX = 640, kLabelY = 460;
};

} // namespace content
