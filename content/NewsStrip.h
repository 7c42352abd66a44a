#pragma once
// The garage's news strip under the top menu: the scrolling line, its loading text and the
// area that takes presses.
namespace engine {
class GameObject;
}
class CameraRotate;

namespace content {

void BuildNewsStrip(engine::GameObject* interfaceRoot, CameraRotate* rig);

} // namespace content
