#pragma once
// The editor's screenshot: the component behind its camera button, the screenshot view with
// its close button, and the white flash with its click.

namespace engine {
class GameObject;
}

namespace content {

// Builds them under root; shotButton (hidden while the view is up) calls PrepareScreenShot.
void BuildScreenShotView(engine::GameObject* root, engine::GameObject* shotButton);

} // namespace content
